/*
 * Starts a layer with a white multiplier, a zero added colour, no image, no point-size bounds and
 * no scaling by point size.
 */
#include "framework/graphics/FontLayer.h"

namespace Tern
{

FontLayer::FontLayer(FontData* fontData)
    : mFontData(fontData), mColorMult(Color::White), mColorAdd(0, 0, 0, 0), mImage(nullptr),
      mDrawMode(kGraphicsDrawMode), mOffsetX(0), mOffsetY(0), mSpacing(0), mMinPointSize(kNoBound),
      mMaxPointSize(kNoBound), mPointSize(0), mAscent(0), mAscentPadding(0), mHeight(0),
      mLineSpacingOffset(0), mBaseOrder(0)
{
}

} // namespace Tern
