#pragma once
// The bits of a memory image as the shared writers take a destination: its
// bounds and its rows of 32-bit pixels, like a locked surface's.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/Rect.h"

namespace Tern
{

class MemoryImageRows
{
public:
    MemoryImageRows(uint32_t* bits, int width, int height) : mBits(bits), mWidth(width), mHeight(height) {}

    Rect GetBounds() const { return Rect(0, 0, mWidth, mHeight); }

    template <typename Pixel> Pixel* Row(int y) const
    {
        static_assert(sizeof(Pixel) == 4, "memory images hold 32-bit pixels");
        return mBits + size_t(y) * size_t(mWidth);
    }

private:
    uint32_t* const mBits;
    const int mWidth;
    const int mHeight;
};

} // namespace Tern
