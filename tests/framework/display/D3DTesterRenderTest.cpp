// The render tests of the 3D test: the read-back of the render target, and
// the scenes drawn by the device.

#include <cstring>
#include <gtest/gtest.h>

#include "tests/framework/display/D3DTesterTestSupport.h"

namespace
{

using TesterTest::TesterFixture;

// Works on a target filled by hand, so that CopyPrimary can be tested alone, with no device and no
// scene drawn. The surface is handed to mTester, and the surface count in the fixture's TearDown
// covers its release.
class D3DTesterRender : public TesterFixture
{
protected:
    // A 100 x 100 render target of this format holding `pixel` everywhere.
    void MakeTarget(const DDPIXELFORMAT& format, uint32_t pixel)
    {
        mTester->mPrimarySurface = TesterTest::MakeSurface(mDD, 100, 100, format);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(nullptr, mTester->mPrimarySurface);
        DDSURFACEDESC2 locked = {};
        locked.dwSize = sizeof(locked);
        ASSERT_EQ(DD_OK, mTester->mPrimarySurface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
        // 2 for the 16-bit formats, 4 for 32 bits, and 3 and 1 for the depths that are refused.
        const size_t bytes = format.dwRGBBitCount / 8;
        for (int y = 0; y < 100; ++y)
        {
            for (int x = 0; x < 100; ++x)
            {
                // Rows are lPitch bytes apart, which may be more than 100 * bytes. Only the low
                // bytes of `pixel` are copied: 0x780F goes in as 0F 78.
                memcpy(static_cast<uint8_t*>(locked.lpSurface) + size_t(y) * size_t(locked.lPitch) +
                           size_t(x) * bytes,
                       &pixel, bytes);
            }
        }
        mTester->mPrimarySurface->Unlock(nullptr);
        mTester->mResultImage.Create(100, 100);
    }
};

// Each channel is moved to its byte by its mask's highest bit; the low bits
// of a narrow channel stay 0.
TEST_F(D3DTesterRender, TheTargetReadsBackAs32BitPixelsOfAnyMasks)
{
    struct Case
    {
        const char* name;
        DDPIXELFORMAT format;
        uint32_t pixel;
        uint32_t read;
    };
    // In the first row red 0x7800 has its mask's top bit at 15 and moves up to bit 23, giving
    // 0x78; blue 0x0F has it at 4 and moves to bit 7, again 0x78. A full 565 pixel gives F8, FC
    // and F8, since green has six bits. In the BGR row the masks trade places, so 0x56 ends up as
    // red.
    const Case cases[] = {
        {"565", {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0}, 0x780F, 0xFF780078},
        {"565 full", {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0}, 0xFFFF, 0xFFF8FCF8},
        {"555", {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0x7C00, 0x03E0, 0x001F, 0}, 0x7FFF, 0xFFF8F8F8},
        {"888", {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0}, 0x00123456, 0xFF123456},
        {"BGR", {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0}, 0x00123456, 0xFF563412},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mTester = std::make_unique<Tern::D3DTester>();
        MakeTarget(c.format, c.pixel);
        mTester->CopyPrimary();
        // The first and the last pixel together show that the whole image was walked with the
        // right pitch and pixel size.
        EXPECT_EQ(c.read, mTester->mResultImage.mBits[0]);
        EXPECT_EQ(c.read, mTester->mResultImage.mBits[100 * 100 - 1]);
    }
    // On 565 the alpha blend's 0x780F is near enough to 0x7F007F.
    EXPECT_EQ(98, Tern::ColorDistanceSq(0xFF780078, 0x7F007F));
}

TEST_F(D3DTesterRender, TargetsOfOtherDepthsCannotBeReadAndAreLeftUnlocked)
{
    struct Case
    {
        DDPIXELFORMAT format;
        const char* message;
    };
    const Case cases[] = {
        {{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0}, "Can't test 24-bit mode."},
        {{sizeof(DDPIXELFORMAT), DDPF_RGB | DDPF_PALETTEINDEXED8, 0, 8, 0, 0, 0, 0}, "Invalid Color Depth"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        mTester = std::make_unique<Tern::D3DTester>();
        // The content doesn't matter here, as the refusal depends on the depth alone.
        MakeTarget(c.format, 0);
        try
        {
            mTester->CopyPrimary();
            // Reached only when CopyPrimary returns instead of throwing.
            ADD_FAILURE() << "read";
        }
        catch (const Tern::D3DTester::TestException& error)
        {
            EXPECT_STREQ(c.message, error.what());
        }
        // The exception leaves CopyPrimary between its lock and its normal end. A surface still
        // locked would refuse this second Lock, so DD_OK shows that the throwing path unlocked it.
        DDSURFACEDESC2 locked = {};
        locked.dwSize = sizeof(locked);
        EXPECT_EQ(DD_OK, mTester->mPrimarySurface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
        mTester->mPrimarySurface->Unlock(nullptr);
    }
}

TEST(D3DTesterBits, TheHighestBitIsSoughtDownToBitOne)
{
    // Masks 0 and 1 both give 0, because the search stops at bit 1 and falls back to 0. The other
    // rows give the true position, such as 15 for 0xF800 and 31 for the top bit.
    const std::pair<uint32_t, int32_t> cases[] = {
        {0, 0}, {1, 0}, {2, 1}, {0xF800, 15}, {0x80000000u, 31}, {0x001F, 4},
    };
    for (const auto& [mask, bit] : cases)
    {
        EXPECT_EQ(bit, Tern::GetHighestBit(mask)) << mask;
    }
}

} // namespace
