#pragma once
// Base of the game's managers: long-lived game objects the kernel drives after
// the active modes every frame. The game owns them.

#include "engine/kernel/znGameObject.h"

class znManager : public znGameObject
{
};
