#pragma once

#include <cstdint>

#include "framework/graphics/Rect.h"

namespace Tern
{

// One glyph of a font layer.
class CharData
{
public:
    Rect mImageRect; // in the layer image's pixels
    int mOffsetX;
    int mOffsetY;
    int8_t mKerningOffsets[256]; // indexed by the character that follows
    int mWidth;                  // the advance
    int mOrder;                  // added to the layer's base order when drawing

    CharData();
};

} // namespace Tern
