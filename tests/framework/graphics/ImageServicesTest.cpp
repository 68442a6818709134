/*
 * Builds the basic image services from channel masks and checks the shifts, bit counts and clamp
 * tables derived from them, then the table that saturates 8-bit sums.
 */
#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/BasicImageServices.h"
#include "framework/graphics/NativeDisplay.h"

namespace Tern
{
namespace
{

TEST(ImageServicesTest, PixelFormatAndClampTablesFollowTheMasks)
{
    struct Case
    {
        int bitCount;
        uint32_t masks[3];
        int shifts[3];
        int bits[3];
    };
    // A mask's shift is the position of its lowest set bit, and its bit count the number of set
    // bits: 0x07E0 gives 5 and 6.
    const Case cases[] = {
        {16, {0xF800u, 0x07E0u, 0x001Fu}, {11, 5, 0}, {5, 6, 5}},
        {16, {0x7C00u, 0x03E0u, 0x001Fu}, {10, 5, 0}, {5, 5, 5}},
        {32, {0xFF0000u, 0xFF00u, 0xFFu}, {16, 8, 0}, {8, 8, 8}},
    };
    for (const Case& c : cases)
    {
        BasicImageServices services(c.bitCount, c.masks[0], c.masks[1], c.masks[2]);
        const NativeDisplay* display = services.GetNativeDisplay();
        EXPECT_EQ(display->mRedShift, c.shifts[0]);
        EXPECT_EQ(display->mGreenShift, c.shifts[1]);
        EXPECT_EQ(display->mBlueShift, c.shifts[2]);
        EXPECT_EQ(display->mRedBitCount, c.bits[0]);
        EXPECT_EQ(display->mGreenBitCount, c.bits[1]);
        EXPECT_EQ(display->mBlueBitCount, c.bits[2]);
        const int* tables[3] = {services.GetRedClampTable(), services.GetGreenClampTable(),
                                services.GetBlueClampTable()};
        for (int channel = 0; channel < 3; ++channel)
        {
            // 2 * max + 1 entries, entry i = min(i, max).
            const int max = (1 << c.bits[channel]) - 1;
            // The sum of two channel values is at most 2 * max, so the table can end there: with 5
            // bits max is 31 and entry 62 still gives 31.
            EXPECT_EQ(tables[channel][max - 1], max - 1);
            EXPECT_EQ(tables[channel][max], max);
            EXPECT_EQ(tables[channel][2 * max], max);
        }
    }
    BasicImageServices services;
    const uint8_t* saturation = services.GetSaturationTable();
    EXPECT_EQ(saturation[254], 254);
    EXPECT_EQ(saturation[255], 255);
    // 511 is beyond the largest sum of two bytes, 510, and still yields 255.
    EXPECT_EQ(saturation[511], 255);
    EXPECT_EQ(ImageServices::DefaultSaturationTable()[300], 255);
}

} // namespace
} // namespace Tern
