/*
 * Checks how a memory image registers with its services, keeps its alpha flags current and stores
 * its pixels in alternative forms. The pixels can live in a plain buffer, a palette, a native
 * premultiplied copy or display textures, and reading them rebuilds the plain buffer from what is
 * left. The tests force one form at a time with DiscardBits and then read a pixel back.
 * FakeImageServices plays the display: it records registrations, chooses the native format and
 * supplies the texture read-back. Order matters in the discard tests, since any read restores the
 * buffer.
 */
#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/Quantize8Bit.h"
#include "tests/framework/graphics/FakeImageServices.h"
#include "tests/framework/graphics/ImageTestUtil.h"

namespace Tern
{
namespace
{

TEST(MemoryImageLifeTest, EveryImageRegistersWithItsOwnServicesAndLeavesWithItsTextures)
{
    FakeImageServices services;
    FakeImageServices other;
    {
        MemoryImage image(&services);
        EXPECT_TRUE(services.HasImage(&image));
        EXPECT_FALSE(other.HasImage(&image));
        // A copy registers for itself with the services of the image it was made from, which gives
        // two entries and later two removals.
        MemoryImage copy(image);
        EXPECT_TRUE(services.HasImage(&copy));
        EXPECT_EQ(services.GetImageCount(), 2u);
    }
    EXPECT_EQ(services.GetImageCount(), 0u);
    EXPECT_EQ(services.mRemoveCount, 2);
    // Removal asks the display to drop each image's textures.
    EXPECT_EQ(services.mTexturesRemoved.size(), 2u);
    EXPECT_EQ(other.mAddCount, 0);
}

TEST(MemoryImageLifeTest, CreateBlankYieldsZeroPixelsWithSentinelAndBothFlags)
{
    FakeImageServices services;
    MemoryImage image(&services);
    // No buffer exists until the pixels are asked for, yet both flags are already set. A scan of
    // six zero pixels would report transparency only.
    image.CreateBlank(3, 2);
    EXPECT_EQ(image.mBits, nullptr);
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);
    const uint32_t* bits = image.GetBits();
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(bits[i], 0u);
    }
    // Three by two pixels fill indices 0 to 5, so the sentinel is the word at index 6.
    EXPECT_EQ(bits[6], MemoryImage::kSentinel);
}

TEST(MemoryImageLifeTest, SetBitsAcceptsTheImagesOwnPixels)
{
    FakeImageServices services;
    MemoryImage image(&services);
    FillImage(image, 4, 4, 0xFF445566u);
    // Keep the top half: the source is the buffer being replaced.
    image.SetBits(image.GetBits(), 4, 2);
    EXPECT_EQ(image.mHeight, 2);
    EXPECT_EQ(PixelAt(image, 3, 1), 0xFF445566u);
    EXPECT_TRUE(SentinelIntact(image));
}

TEST(MemoryImageScanTest, FlagsFollowThePictureUnlessForced)
{
    FakeImageServices services;
    struct Case
    {
        std::vector<uint32_t> pixels;
        bool hasTrans;
        bool hasAlpha;
    };
    // An alpha of 0 sets mHasTrans and one from 1 to 254 sets mHasAlpha, independently of each
    // other. 0xFE therefore counts as partial alpha, while a clear pixel does not, whatever its
    // colour bits hold.
    const Case cases[] = {
        {{0xFF000000u, 0xFFFFFFFFu}, false, false},
        {{0xFF000000u, 0x00FFFFFFu}, true, false},
        {{0xFE000000u, 0xFFFFFFFFu}, false, true},
        {{0x01000000u, 0x00000000u}, true, true},
    };
    for (const Case& c : cases)
    {
        MemoryImage image(&services);
        image.SetBits(c.pixels.data(), 2, 1);
        EXPECT_EQ(image.mHasTrans, c.hasTrans);
        EXPECT_EQ(image.mHasAlpha, c.hasAlpha);
    }

    // An image without pixels reports transparency after a scan but no partial alpha.
    MemoryImage empty(&services);
    empty.mScanNeeded = true;
    empty.ScanAlpha();
    EXPECT_TRUE(empty.mHasTrans);
    EXPECT_FALSE(empty.mHasAlpha);

    MemoryImage forced(&services);
    FillImage(forced, 4, 4, 0xFFFFFFFFu);
    // From here the flags are fixed by the caller. The clear and the translucent fill would
    // otherwise have set them again.
    forced.SetForcedAlphaFlags(false, false);
    forced.ClearRect(Rect(0, 0, 2, 2));
    forced.FillRect(Rect(2, 2, 2, 2), Color(0, 0, 0, 100), DrawMode::Normal);
    forced.ClearBits();
    forced.ScanAlpha();
    EXPECT_FALSE(forced.mHasTrans);
    EXPECT_FALSE(forced.mHasAlpha);
    // The request for a scan is still standing, which shows that ScanAlpha left early instead of
    // scanning and happening to find the same flags.
    EXPECT_TRUE(forced.mScanNeeded);
}

TEST(MemoryImageScanTest, ClearingAnOpaquePictureSendsTheNextBlitDownTheExactPath)
{
    FakeImageServices services;
    MemoryImage source(&services);
    FillImage(source, 1, 1, 0x80FF0000u);

    // The first pass clears with ClearRect, the second with ClearBits. Both have to update what
    // the image knows about its transparency.
    for (int viaClearBits = 0; viaClearBits < 2; ++viaClearBits)
    {
        MemoryImage dest(&services);
        FillImage(dest, 2, 1, 0xFFFFFFFFu);
        // The destination must start out as known opaque, or the blit would take the exact path
        // without the clear having done anything.
        ASSERT_FALSE(dest.mHasTrans);
        if (viaClearBits)
        {
            dest.ClearBits();
        }
        else
        {
            dest.ClearRect(Rect(0, 0, 2, 1));
        }
        dest.Blit(&source, 0, 0, Rect(0, 0, 1, 1), Color::White, DrawMode::Normal);
        // Over transparent black: alpha 128, red 254. The opaque fast path
        // would have made it opaque.
        EXPECT_EQ(PixelAt(dest, 0, 0), 0x80FE0000u) << viaClearBits;
        // The blit covers column 0 only, so this pixel shows the result of the clear itself.
        EXPECT_EQ(PixelAt(dest, 1, 0), 0u);
    }
}

TEST(MemoryImageNativeTest, NativeAlphaPremultipliesIntoTheDisplayFormat)
{
    struct Case
    {
        FakeImageServices::Format format;
        uint32_t pixel;
        uint32_t native;
    };
    // Colour is multiplied by alpha, packed into the display format and stored under the unchanged
    // alpha byte. Half-transparent red becomes 128, which is 0x800000 in 888 and, as 128 >> 3 = 16
    // in the top five bits, 0x8000 in 565. Full green fills the six middle bits of 565, 0x07E0. A
    // clear pixel loses its colour entirely.
    const Case cases[] = {
        {FakeImageServices::Format565, 0xFFFFFFFFu, 0xFF00FFFFu},
        {FakeImageServices::Format555, 0xFFFFFFFFu, 0xFF007FFFu},
        {FakeImageServices::Format888, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {FakeImageServices::Format888, 0x80FF0000u, 0x80800000u},
        {FakeImageServices::Format565, 0x80FF0000u, 0x80008000u},
        {FakeImageServices::Format888, 0x00FFFFFFu, 0x00000000u},
        {FakeImageServices::Format565, 0xFF00FF00u, 0xFF0007E0u},
    };
    for (const Case& c : cases)
    {
        FakeImageServices services(c.format);
        MemoryImage image(&services);
        FillImage(image, 1, 1, c.pixel);
        const uint32_t* native = image.GetNativeAlpha(services.GetNativeDisplay());
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(native[0], c.native) << std::hex << c.pixel << " format " << c.format;
    }
}

TEST(MemoryImageNativeTest, DiscardKeepsTheNativeFormAndGetBitsUndoesIt)
{
    struct Case
    {
        FakeImageServices::Format format;
        uint32_t pixel;
        uint32_t back;
    };
    // Undoing the premultiplication turns 128 at alpha 128 into 254, not 255. In 565 the dropped
    // low bits come back as zero, so white returns as 0xF8, 0xFC, 0xF8. Opaque 888 pixels survive
    // exactly.
    const Case cases[] = {
        // The round trip is lossy by design.
        {FakeImageServices::Format888, 0x80FF0000u, 0x80FE0000u},
        {FakeImageServices::Format888, 0xFF123456u, 0xFF123456u},
        {FakeImageServices::Format565, 0xFFFFFFFFu, 0xFFF8FCF8u},
    };
    for (const Case& c : cases)
    {
        FakeImageServices services(c.format);
        MemoryImage image(&services);
        FillImage(image, 2, 2, c.pixel);
        EXPECT_FALSE(image.DiscardBits());
        EXPECT_TRUE(image.mDiscardRequested);
        // These two checks must precede PixelAt, whose read rebuilds the plain buffer from the
        // native data.
        EXPECT_EQ(image.mBits, nullptr);
        ASSERT_NE(image.mNativeAlphaData, nullptr);
        EXPECT_EQ(PixelAt(image, 1, 1), c.back) << std::hex << c.pixel;
        EXPECT_TRUE(SentinelIntact(image));
    }
}

TEST(MemoryImageNativeTest, ThreeDimensionalDataIsTheLastSourceOfPixels)
{
    FakeImageServices services;
    services.mIs3D = true;
    MemoryImage image(&services);
    FillImage(image, 2, 1, 0xFF112233u);

    // Without textures a discard in 3D keeps the pixels.
    image.DiscardBits();
    ASSERT_NE(image.mBits, nullptr);

    // With textures they become the only copy and are read back from them.
    int marker = 0;
    image.mImageTextures = reinterpret_cast<ImageTextures*>(&marker);
    image.DiscardBits();
    EXPECT_EQ(image.mBits, nullptr);
    // The callback writes straight into mBits, so the image must have allocated the buffer before
    // asking for the copy.
    services.mCopyTextures = [](MemoryImage* target)
    {
        target->mBits[0] = 0xFFABCDEFu;
        target->mBits[1] = 0xFF000001u;
        return true;
    };
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFFABCDEFu);

    // A failed read-back gives a zeroed picture, never stale memory.
    image.DiscardBits();
    services.mCopyTextures = [](MemoryImage*) { return false; };
    EXPECT_EQ(PixelAt(image, 1, 0), 0u);
    // The marker is taken away before the image is destroyed, so that teardown does not meet a
    // pointer to an int.
    image.mImageTextures = nullptr;
}

TEST(MemoryImageNativeTest, TexturesThatDoNotHoldThePictureNeverReplaceIt)
{
    // A record whose textures failed to be made or filled, in 3D and in 2D.
    for (bool is3D : {true, false})
    {
        FakeImageServices services;
        services.mIs3D = is3D;
        // The texture record exists, but the display says that it does not hold the picture. A
        // non-null mImageTextures alone is therefore no reason to drop the pixels.
        services.mTexturesHoldPicture = false;
        MemoryImage image(&services);
        FillImage(image, 2, 1, 0xFF112233u);
        // Palettising leaves the picture as indices plus a colour table. Both are needed to
        // rebuild it, so the discard has to keep the table.
        ASSERT_TRUE(image.Palletize());
        int marker = 0;
        image.mImageTextures = reinterpret_cast<ImageTextures*>(&marker);
        image.DiscardBits();
        EXPECT_NE(image.mColorTable, nullptr) << is3D;
        // Reaching the callback at all is the failure, since the pixels must come from the
        // palette.
        services.mCopyTextures = [](MemoryImage*)
        {
            ADD_FAILURE() << "read back from textures that do not hold the picture";
            return false;
        };
        EXPECT_EQ(PixelAt(image, 1, 0), 0xFF112233u) << is3D;
        image.mImageTextures = nullptr;
    }
}

} // namespace
} // namespace Tern
