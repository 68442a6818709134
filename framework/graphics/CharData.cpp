/*
 * Starts a glyph at all zeros; the kerning array would otherwise be indeterminate.
 */
#include "framework/graphics/CharData.h"

#include <cstring>

namespace Tern
{

CharData::CharData() : mImageRect(0, 0, 0, 0), mOffsetX(0), mOffsetY(0), mWidth(0), mOrder(0)
{
    std::memset(mKerningOffsets, 0, sizeof(mKerningOffsets));
}

} // namespace Tern
