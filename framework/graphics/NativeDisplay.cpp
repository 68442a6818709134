/*
 * Turns a display's three channel masks into shifts, bit counts and lookup tables. SetPixelFormat
 * drives it all: the masks give the shifts and counts, the counts size the saturation tables, and
 * the masks again fill the 256-entry channel tables. Until it is called, the format is all zero.
 */
#include "framework/graphics/NativeDisplay.h"

#include <cstring>

namespace Tern
{

namespace
{

// Scans from both ends for the outermost set bits: 0x07E0 has its lowest at 5 and highest at 10,
// so shift 5 and count 6.
void DescribeMask(uint32_t mask, int& shift, int& bitCount)
{
    shift = 0;
    bitCount = 0;
    // Without a set bit the scans below would never stop properly.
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

// Channels wider than 16 bits saturate at 16 bits: the table would not fit.
int32_t* BuildClampTable(int bitCount, std::vector<int32_t>& table)
{
    const int bits = bitCount < 0 ? 0 : (bitCount > 16 ? 16 : bitCount);
    const int32_t max = (int32_t(1) << bits) - 1;
    // Sized for the sum of two full channels: 5 bits give max 31 and 63 entries, so 31 + 31 = 62
    // is the last index.
    table.resize(static_cast<size_t>(2 * max + 1));
    for (int32_t i = 0; i <= 2 * max; ++i)
    {
        table[static_cast<size_t>(i)] = i < max ? i : max;
    }
    return table.data();
}

// The product needs 64 bits: a mask in the top byte times 255 does not fit
// in 32.
void BuildChannelTable(int32_t* table, uint32_t mask)
{
    for (uint32_t i = 0; i < 256; ++i)
    {
        // For mask 0xF800, 128 gives 31868 (0x7C7C), which the mask trims to 0x7800.
        const uint64_t scaled = (static_cast<uint64_t>(i) * mask) / 255u;
        table[i] = static_cast<int32_t>(static_cast<uint32_t>(scaled) & mask);
    }
}

} // namespace

NativeDisplay::NativeDisplay()
    : mBitCount(0), mRedMask(0), mGreenMask(0), mBlueMask(0), mRedBitCount(0), mGreenBitCount(0),
      mBlueBitCount(0), mRedShift(0), mGreenShift(0), mBlueShift(0), mRedClampTable(nullptr),
      mGreenClampTable(nullptr), mBlueClampTable(nullptr)
{
    std::memset(mRedChannelTable, 0, sizeof(mRedChannelTable));
    std::memset(mGreenChannelTable, 0, sizeof(mGreenChannelTable));
    std::memset(mBlueChannelTable, 0, sizeof(mBlueChannelTable));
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
    // Needs the bit counts found above. Resizing the storage can move it, so clamp pointers copied
    // before this call must not be kept.
    mRedClampTable = BuildClampTable(mRedBitCount, mClampStorage[0]);
    mGreenClampTable = BuildClampTable(mGreenBitCount, mClampStorage[1]);
    mBlueClampTable = BuildClampTable(mBlueBitCount, mClampStorage[2]);
    BuildChannelTable(mRedChannelTable, redMask);
    BuildChannelTable(mGreenChannelTable, greenMask);
    BuildChannelTable(mBlueChannelTable, blueMask);
}

} // namespace Tern
