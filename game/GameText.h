#pragma once
// A text of the game's text list; one the list does not hold reads as empty.

#include "engine/resource/znResourceId.h"

const char* GameText(znResourceId id);
