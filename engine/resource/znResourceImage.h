#pragma once
// The image holder kept in the resource table.

#include "engine/resource/znImage.h"

class znResourceImage : public znImage
{
};
