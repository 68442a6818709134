#pragma once

#include <cstdint>

namespace Tern
{

// The display's pixel format. 16-bit pixels are built and read only through
// these masks, bit counts and shifts, so 565 and 555 differ only in values.
class NativeDisplay
{
public:
    int mBitCount;
    uint32_t mRedMask;
    uint32_t mGreenMask;
    uint32_t mBlueMask;
    int mRedBitCount;
    int mGreenBitCount;
    int mBlueBitCount;
    int mRedShift;
    int mGreenShift;
    int mBlueShift;

    NativeDisplay();
    virtual ~NativeDisplay();

    // Takes the masks and derives each shift (lowest set bit) and bit count
    // (lowest to highest set bit). An empty mask gives shift and count 0.
    void SetPixelFormat(int bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
};

} // namespace Tern
