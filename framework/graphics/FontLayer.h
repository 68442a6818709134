#pragma once

#include <string>
#include <vector>

#include "framework/graphics/CharData.h"
#include "framework/graphics/Color.h"

namespace Tern
{

class FontData;
class Image;

// One named layer of a font descriptor: glyphs cut from one image, with the
// layer's colours, offsets, orders and the point sizes and tags it applies
// to. A copy shares the image.
class FontLayer
{
public:
    enum
    {
        kNoBound = -1,
        kGraphicsDrawMode = -1
    };

    FontData* mFontData;
    std::vector<std::string> mRequiredTags; // upper case
    std::vector<std::string> mExcludedTags; // upper case
    CharData mCharData[256];
    Color mColorMult;
    Color mColorAdd;
    Image* mImage; // owned by the font data's image map, or by the font's maker
    int mDrawMode; // kGraphicsDrawMode, or a DrawMode value
    int mOffsetX;
    int mOffsetY;
    int mSpacing; // between two characters, not after the last
    int mMinPointSize;
    int mMaxPointSize;
    int mPointSize; // the glyphs were drawn at; 0 = not scaled by point size
    int mAscent;
    int mAscentPadding;
    int mHeight; // the tallest glyph rectangle with its y offset
    int mLineSpacingOffset;
    int mBaseOrder;

    explicit FontLayer(FontData* fontData);
};

} // namespace Tern
