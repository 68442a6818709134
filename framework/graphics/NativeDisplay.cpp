#include "framework/graphics/NativeDisplay.h"

namespace Tern
{

namespace
{

void DescribeMask(uint32_t mask, int& shift, int& bitCount)
{
    shift = 0;
    bitCount = 0;
    if (mask == 0)
    {
        return;
    }
    int low = 0;
    while (((mask >> low) & 1u) == 0)
    {
        ++low;
    }
    int high = 31;
    while (((mask >> high) & 1u) == 0)
    {
        --high;
    }
    shift = low;
    bitCount = high - low + 1;
}

} // namespace

NativeDisplay::NativeDisplay()
    : mBitCount(0), mRedMask(0), mGreenMask(0), mBlueMask(0), mRedBitCount(0), mGreenBitCount(0),
      mBlueBitCount(0), mRedShift(0), mGreenShift(0), mBlueShift(0)
{
}

NativeDisplay::~NativeDisplay() {}

void NativeDisplay::SetPixelFormat(int bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    mBitCount = bitCount;
    mRedMask = redMask;
    mGreenMask = greenMask;
    mBlueMask = blueMask;
    DescribeMask(redMask, mRedShift, mRedBitCount);
    DescribeMask(greenMask, mGreenShift, mGreenBitCount);
    DescribeMask(blueMask, mBlueShift, mBlueBitCount);
}

} // namespace Tern
