#pragma once

#include <cstdint>
#include <vector>

namespace Tern
{

// The display's pixel format and the tables derived from it. 16-bit pixels
// are built and read only through these masks, bit counts and shifts, so 565
// and 555 differ only in values.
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

    // Saturation tables, 2 * max + 1 entries each, entry i = min(i, max);
    // null until the first SetPixelFormat.
    int32_t* mRedClampTable;
    int32_t* mGreenClampTable;
    int32_t* mBlueClampTable;
    // An 8-bit channel value scaled into the display's bits in place.
    int32_t mRedChannelTable[256];
    int32_t mGreenChannelTable[256];
    int32_t mBlueChannelTable[256];

    NativeDisplay();
    virtual ~NativeDisplay();

    NativeDisplay(const NativeDisplay&) = delete;
    NativeDisplay& operator=(const NativeDisplay&) = delete;

    // Takes the masks, derives each shift (lowest set bit) and bit count
    // (lowest to highest set bit), and builds the clamp and channel tables.
    // An empty mask gives shift and count 0.
    void SetPixelFormat(int bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

private:
    std::vector<int32_t> mClampStorage[3];
};

} // namespace Tern
