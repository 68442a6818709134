/*
 * Fills small pictures with rectangles or stripes, measures how far they are from what is
 * expected, and reads back what they leave in a texture. The colour and stripe measurements look
 * only at the area passed to them, so several cases put a differing pixel just inside or just
 * outside it. These tests work in plain memory; the upload test needs a DirectDraw object and a
 * texture, which it locks once to dirty it and again to read the result. Each test builds its own
 * pictures and shares no state with the others.
 */
#include "framework/display/D3DTestImage.h"

#include <cstring>
#include <gtest/gtest.h>

#include "framework/display/D3DTester.h"
#include "platform/ddraw/DDrawHardware.h"
#include "tests/framework/display/D3DTesterTestSupport.h"

namespace
{

using Tern::D3DTestImage;

// The blend tests accept up to 16 a channel on all three, or one channel a
// little further off.
TEST(D3DTestImage, UniformAreasAreJudgedWithinTheTolerance)
{
    struct Case
    {
        const char* name;
        uint32_t pixel;
        int32_t distance;
        int32_t badCount;
    };
    // The distance is the sum of the squared channel differences. 0x8F - 0x7F is 16, so red and
    // blue give 256 + 256 = 512, which is accepted; 0xA0 - 0x7F is 33, and 1089 makes all 10 x 10
    // compared pixels bad.
    const Case cases[] = {
        {"exact", 0xFF7F007F, 0, 0},
        {"red and blue off by 16", 0xFF8F008F, 512, 0},
        {"red off by 17", 0xFF90007F, 289, 0},
        {"red off by 33", 0xFFA0007F, 1089, 100},
        {"alpha is not compared", 0x007F007F, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.distance, Tern::ColorDistanceSq(c.pixel, 0x7F007F));
        D3DTestImage image(100, 100);
        image.FillRect(0, 0, 100, 100, c.pixel);
        int32_t badCount = -1;
        // True means only that the compared pixels equal one another, so a picture of one wrong
        // colour passes here too and only the count tells it apart.
        EXPECT_TRUE(image.CheckUniformColor(0x7F007F, badCount, 10, 10));
        EXPECT_EQ(c.badCount, badCount);
    }

    // Within tolerance but uneven: not uniform, nothing bad; outside the
    // compared corner nothing counts.
    D3DTestImage image(100, 100);
    image.FillRect(0, 0, 100, 100, 0xFF7F007F);
    // (9, 9) is the last pixel of the compared corner and is off by 1 in red. The white area below
    // starts at column 10, the first one outside.
    image.FillRect(9, 9, 1, 1, 0xFF80007F);
    image.FillRect(10, 0, 90, 100, 0xFFFFFFFF);
    int32_t badCount = -1;
    EXPECT_FALSE(image.CheckUniformColor(0x7F007F, badCount, 10, 10));
    EXPECT_EQ(0, badCount);
}

TEST(D3DTestImage, StripesAreCountedFromTheAreasOwnFirstColumn)
{
    D3DTestImage image(64, 64);
    image.MakeVerticalStripes();
    EXPECT_EQ(0xFF000000u, image.mBits[0]);
    EXPECT_EQ(0xFFFFFFFFu, image.mBits[1]);
    EXPECT_EQ(0xFFFFFFFFu, image.mBits[64 * 63 + 63]);
    EXPECT_EQ(0, image.CountStripeErrors(62, 62, 0, 0));
    // The count expects black in the area's first column, but column 1 of the picture is white.
    EXPECT_EQ(62 * 62, image.CountStripeErrors(62, 62, 1, 0)) << "shifted by one column, every pixel is off";
    image.FillRect(5, 7, 1, 3, 0xFF808080);
    EXPECT_EQ(3, image.CountStripeErrors(62, 62, 0, 0));
}

TEST(D3DTestImage, SizesBelowOneLeaveTheImageEmpty)
{
    D3DTestImage image(4, 3);
    EXPECT_EQ(4, image.mWidth);
    // Create drops the pixels the image already had, and one bad size resets both: the height of 3
    // is not kept.
    image.Create(0, 3);
    EXPECT_EQ(nullptr, image.mBits);
    EXPECT_EQ(0, image.mWidth);
    EXPECT_EQ(0, image.mHeight);
    image.Create(5, -1);
    EXPECT_EQ(nullptr, image.mBits);
}

// The upload writes the piece into the texture's corner in the texture's own
// format and clears the rest when the piece runs past the image.
TEST(D3DTestImage, PiecesUploadIntoEitherTextureFormat)
{
    const Platform::ScopedDDrawHardware hardware;
    void* object = nullptr;
    ASSERT_EQ(DD_OK, DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr));
    IDirectDraw7* const dd = static_cast<IDirectDraw7*>(object);

    struct Case
    {
        DWORD bits;
        DWORD alpha, red, green, blue;
        uint32_t expected; // the texel of 0x8899AABB
    };
    // The 16-bit format keeps the upper four bits of each channel: 0x88, 0x99, 0xAA and 0xBB
    // become 8, 9, A and B.
    const Case cases[] = {
        {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF, 0x8899AABB},
        {16, 0xF000, 0x0F00, 0x00F0, 0x000F, 0x89AB},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bits);
        // DDPIXELFORMAT takes the alpha mask last, after red, green and blue, while the cases list
        // it first.
        const DDPIXELFORMAT format = {
            sizeof(DDPIXELFORMAT), DDPF_RGB | DDPF_ALPHAPIXELS, 0, c.bits, c.red, c.green, c.blue, c.alpha};
        IDirectDrawSurface7* const texture = TesterTest::MakeSurface(dd, 64, 64, format);
        ASSERT_NE(nullptr, texture);

        // Garbage first, to see what the upload clears.
        DDSURFACEDESC2 locked = {};
        locked.dwSize = sizeof(locked);
        ASSERT_EQ(DD_OK, texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
        memset(locked.lpSurface, 0x5A, size_t(locked.lPitch) * 64);
        texture->Unlock(nullptr);

        D3DTestImage image(70, 66);
        image.FillRect(0, 0, 70, 66, 0xFF000000);
        // The colour covers columns 6 to 69 and rows 2 to 65, so the piece finds it in all of the
        // 70 - 10 = 60 columns and 66 - 10 = 56 rows it shares with the image.
        image.FillRect(6, 2, 64, 64, 0x8899AABB);
        // The piece at (10, 10) runs 4 columns and 8 rows past the image.
        if (c.bits == 32)
        {
            image.CopyToTexture8888(texture, 10, 10, 64, 64);
        }
        else
        {
            image.CopyToTexture4444(texture, 10, 10, 64, 64);
        }

        ASSERT_EQ(DD_OK, texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
        const uint8_t* const base = static_cast<const uint8_t*>(locked.lpSurface);
        const auto texel = [&](int x, int y)
        {
            // A 16-bit texel fills only two of the four bytes, so the others must start at zero.
            uint32_t value = 0;
            memcpy(&value, base + size_t(y) * size_t(locked.lPitch) + size_t(x) * (c.bits / 8), c.bits / 8);
            return value;
        };
        EXPECT_EQ(c.expected, texel(0, 0));
        EXPECT_EQ(c.expected, texel(59, 55)) << "the last pixel the image has";
        EXPECT_EQ(0u, texel(60, 0)) << "past the image's right edge: cleared";
        EXPECT_EQ(0u, texel(0, 56)) << "past the image's bottom: cleared";
        EXPECT_EQ(0u, texel(63, 63));
        texture->Unlock(nullptr);
        texture->Release();
    }
    dd->Release();
}

} // namespace
