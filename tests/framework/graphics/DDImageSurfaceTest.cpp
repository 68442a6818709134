#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "tests/framework/graphics/DDImageTestDisplay.h"

namespace
{

using DDImageTest::CopyBits;
using DDImageTest::DDImageTestDisplay;
using DDImageTest::GetSourceKey;
using DDImageTest::ReadSurface;

struct FormatCase
{
    const char* name;
    int depth;
    std::vector<uint32_t> surface;  // the raw pixels GenerateSurface writes
    std::vector<uint32_t> readBack; // what GetBits makes of them
};

const std::vector<uint32_t> kOpaquePicture = {0xFFFFFFFF, 0xFF123456, 0xFF000000, 0xFF808080};

// The low bits of each channel are dropped on the way in and come back as
// zeros (a 5-bit 31 reads back as 248), with alpha 255.
const FormatCase kFormats[] = {
    {"565", 16, {0xFFFF, 0x11AA, 0x0000, 0x8410}, {0xFFF8FCF8, 0xFF103450, 0xFF000000, 0xFF808080}},
    {"555", 15, {0x7FFF, 0x08CA, 0x0000, 0x4210}, {0xFFF8F8F8, 0xFF103050, 0xFF000000, 0xFF808080}},
    {"888", 32, {0xFFFFFF, 0x123456, 0x000000, 0x808080}, {0xFFFFFFFF, 0xFF123456, 0xFF000000, 0xFF808080}},
};

TEST(DDImageSurfaceTest, GenerateAndReadBackRoundTripInEveryFormat)
{
    for (const FormatCase& c : kFormats)
    {
        SCOPED_TRACE(c.name);
        DDImageTestDisplay display(c.depth);
        Tern::DDImage image(display.Get());
        image.SetBits(kOpaquePicture.data(), 2, 2);

        ASSERT_TRUE(image.GenerateSurface());
        ASSERT_NE(image.mSurface, nullptr);
        EXPECT_EQ(ReadSurface(image.mSurface), c.surface);
        uint32_t key = 0;
        EXPECT_FALSE(GetSourceKey(image.mSurface, key)) << "an opaque picture needs no key";
        // The memory copies stay until someone drops them.
        ASSERT_NE(image.mBits, nullptr);

        image.DropMemoryCopies();
        ASSERT_EQ(image.mBits, nullptr);
        EXPECT_EQ(CopyBits(image), c.readBack);
        EXPECT_EQ(image.mBits[4], Tern::MemoryImage::kSentinel);
    }
}

struct KeyCase
{
    const char* name;
    int depth;
    bool keyFromCorner;
    std::vector<uint32_t> picture;
    uint32_t key;
    std::vector<uint32_t> surface;
};

const KeyCase kKeys[] = {
    // The first transparent pixel's colour, when no opaque pixel shows it.
    {"565 free candidate", 16, false, {0x00000000, 0xFFFFFFFF}, 0x0000, {0x0000, 0xFFFF}},
    // Opaque black and blue 1 take 0 and 1: the lowest free value is 2.
    {"565 taken candidate",
     16,
     false,
     {0x00000000, 0xFF000000, 0xFF000008},
     0x0002,
     {0x0002, 0x0000, 0x0001}},
    {"888 free candidate", 32, false, {0x00FF00FF, 0xFFFFFFFF}, 0xFF00FF, {0xFF00FF, 0xFFFFFF}},
    {"888 taken candidate", 32, false, {0x00000000, 0xFF000000, 0xFF000001}, 0x000002, {0x02, 0x00, 0x01}},
    // The corner's colour is the key; a transparent pixel of another colour
    // keeps its colour and stays visible.
    {"565 corner", 16, true, {0xFFFF00FF, 0x00FFFFFF, 0xFF00FF00}, 0xF81F, {0xF81F, 0xFFFF, 0x07E0}},
    {"888 corner", 32, true, {0xFFFF00FF, 0x00FFFFFF, 0xFF00FF00}, 0xFF00FF, {0xFF00FF, 0xFFFFFF, 0x00FF00}},
};

TEST(DDImageSurfaceTest, TransparentPicturesGetAColourKeyNoOpaquePixelShows)
{
    for (const KeyCase& c : kKeys)
    {
        SCOPED_TRACE(c.name);
        DDImageTestDisplay display(c.depth);
        Tern::DDImage image(display.Get());
        image.mKeyFromCorner = c.keyFromCorner;
        image.SetBits(c.picture.data(), static_cast<int>(c.picture.size()), 1);
        ASSERT_TRUE(image.mHasTrans);

        ASSERT_TRUE(image.GenerateSurface());
        uint32_t key = 0xDEAD;
        ASSERT_TRUE(GetSourceKey(image.mSurface, key));
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(ReadSurface(image.mSurface), c.surface);

        image.SetColorKeyFromCorner();
        ASSERT_TRUE(GetSourceKey(image.mSurface, key));
        EXPECT_EQ(key, c.key) << "the corner key is the one the surface was made with";

        // Read back, the keyed pixels are transparent as drawn, every other
        // pixel opaque.
        image.DropMemoryCopies();
        const std::vector<uint32_t> back = CopyBits(image);
        ASSERT_EQ(back.size(), c.surface.size());
        for (size_t i = 0; i < back.size(); ++i)
        {
            EXPECT_EQ(back[i] >> 24, c.surface[i] == c.key ? 0u : 255u) << i;
        }
    }
}

TEST(DDImageSurfaceTest, NoFreeKeyValueLeavesThePictureInMemory)
{
    DDImageTestDisplay display(16);
    const int surfacesBefore = display.LiveSurfaces();
    // Every 565 value is shown by an opaque pixel; the last row is clear.
    std::vector<uint32_t> picture(256 * 257, 0u);
    for (uint32_t v = 0; v < 65536; ++v)
    {
        picture[v] = 0xFF000000u | (((v >> 11) << 3) << 16) | ((((v >> 5) & 63) << 2) << 8) | ((v & 31) << 3);
    }
    Tern::DDImage image(display.Get());
    image.SetBits(picture.data(), 256, 257);
    ASSERT_TRUE(image.mHasTrans);

    EXPECT_FALSE(image.GenerateSurface());
    EXPECT_EQ(image.mSurface, nullptr);
    EXPECT_EQ(display.LiveSurfaces(), surfacesBefore);
    EXPECT_EQ(CopyBits(image), picture);
}

TEST(DDImageSurfaceTest, PartialAlphaNeverGetsASurface)
{
    DDImageTestDisplay display(32);
    const uint32_t pixels[] = {0xFFFFFFFF, 0x80FFFFFF};
    Tern::DDImage image(display.Get());
    image.SetBits(pixels, 2, 1);

    EXPECT_FALSE(image.GenerateSurface());
    EXPECT_FALSE(image.LockSurface());
    EXPECT_EQ(image.GetSurface(), nullptr);
    EXPECT_EQ(image.mLockCount, 0);
}

// ---- A failing lock never costs the picture ----

class DDImageLockFailureTest : public ::testing::Test
{
protected:
    DDImageTestDisplay mDisplay{16};
    const std::vector<uint32_t> mPicture = {0xFFF8FCF8, 0xFF103450, 0xFF000000, 0xFF808080};

    void FailLocks(int times)
    {
        mDisplay.Hardware().QueueFailure(Platform::DDrawCall::Lock, DDERR_SURFACEBUSY, times);
    }
};

TEST_F(DDImageLockFailureTest, GenerateSurfaceFailsAndKeepsThePixels)
{
    const int surfacesBefore = mDisplay.LiveSurfaces();
    Tern::DDImage image(mDisplay.Get());
    image.SetBits(mPicture.data(), 2, 2);

    FailLocks(1);
    EXPECT_FALSE(image.GenerateSurface());
    EXPECT_EQ(image.mSurface, nullptr) << "a surface that was never filled must not stand for the picture";
    EXPECT_EQ(mDisplay.LiveSurfaces(), surfacesBefore);
    EXPECT_EQ(CopyBits(image), mPicture);

    // Once locks work again the surface is made as usual.
    EXPECT_TRUE(image.GenerateSurface());
}

TEST_F(DDImageLockFailureTest, ASurfaceHoldingTheOnlyCopyIsKeptWhenItCannotBeRead)
{
    Tern::DDImage image(mDisplay.Get());
    image.SetBits(mPicture.data(), 2, 2);
    ASSERT_TRUE(image.GenerateSurface());
    image.DropMemoryCopies();
    IDirectDrawSurface* const surface = image.mSurface;

    FailLocks(1);
    EXPECT_EQ(image.GetBits(), nullptr);
    EXPECT_EQ(image.mLockCount, 0);

    // Dropping the caches reads back twice (software caches, then the
    // surface release); both fail, so the surface must stay.
    FailLocks(2);
    image.DropAllCaches();
    EXPECT_EQ(image.mSurface, surface);

    // Moving to video memory reads back before and inside the release.
    FailLocks(2);
    image.SetWantVideoMemory(true);
    EXPECT_EQ(image.mSurface, surface);

    EXPECT_EQ(CopyBits(image), mPicture);
}

TEST_F(DDImageLockFailureTest, DroppingMemoryCopiesWithoutASurfaceKeepsThem)
{
    Tern::DDImage image(mDisplay.Get());
    image.SetBits(mPicture.data(), 2, 2);
    image.DropMemoryCopies();
    ASSERT_NE(image.mBits, nullptr);
    EXPECT_EQ(CopyBits(image), mPicture);
}

// ---- Locks nest ----

TEST(DDImageSurfaceTest, LocksNestAndOnlyTheOutermostUnlocks)
{
    DDImageTestDisplay display(32);
    Tern::DDImage image(display.Get());
    const uint32_t pixels[] = {0xFF102030};
    image.SetBits(pixels, 1, 1);

    ASSERT_TRUE(image.LockSurface());
    void* const memory = image.mLockedDesc.lpSurface;
    ASSERT_TRUE(image.LockSurface());
    EXPECT_EQ(image.mLockedDesc.lpSurface, memory);
    EXPECT_TRUE(image.UnlockSurface());

    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    EXPECT_EQ(DDERR_SURFACEBUSY, image.mSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))
        << "still locked";

    EXPECT_TRUE(image.UnlockSurface());
    EXPECT_FALSE(image.UnlockSurface()) << "an unbalanced unlock does nothing";
    EXPECT_EQ(image.mLockCount, 0);
    ASSERT_EQ(DD_OK, image.mSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    image.mSurface->Unlock(nullptr);
}

// ---- Adopted surfaces: the screen and the cursor areas ----

TEST(DDImageAdoptedTest, MemoryDrawsAreWrittenIntoTheAdoptedSurface)
{
    DDImageTestDisplay display(16);
    IDirectDrawSurface* const surface = display.MakeSurface(4, 2);
    Tern::DDImage image(display.Get());
    image.SetSurface(surface);
    image.SetForcedAlphaFlags(false, false);
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 2);

    // The memory-image fill: read back, drawn in memory, marked changed.
    image.MemoryImage::FillRect(Tern::Rect(1, 1, 2, 1), Tern::Color(255, 0, 0, 255), Tern::DrawMode::Normal);
    EXPECT_EQ(image.mSurface, surface);
    EXPECT_TRUE(image.mSurfaceAdopted);
    EXPECT_EQ(image.mBits, nullptr) << "the surface stays the only copy";
    EXPECT_EQ(ReadSurface(surface), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0xF800, 0xF800, 0}));

    // Nor do the cache and load operations give it up.
    image.DropAllCaches();
    image.DropNativeCaches();
    image.DiscardBits();
    EXPECT_FALSE(image.Palletize());
    EXPECT_EQ(image.mSurface, surface);
    surface->Release();
}

TEST(DDImageAdoptedTest, AdoptingASurfaceReleasesThePreviousOne)
{
    DDImageTestDisplay display(32);
    IDirectDrawSurface* const first = display.MakeSurface(2, 2);
    IDirectDrawSurface* const second = display.MakeSurface(3, 1);
    {
        Tern::DDImage image(display.Get());
        image.SetSurface(first);
        EXPECT_EQ(first->AddRef(), 3u);
        first->Release();

        image.SetSurface(second);
        EXPECT_EQ(first->AddRef(), 2u) << "the image let go of the first surface";
        first->Release();
        EXPECT_EQ(image.GetWidth(), 3);
        EXPECT_EQ(image.GetHeight(), 1);
    }
    EXPECT_EQ(second->AddRef(), 2u) << "the destructor let go of the second";
    second->Release();
    first->Release();
    second->Release();
}

// ---- Moving between memory and surface ----

TEST(DDImageFormsTest, ChangingThePixelsDropsAGeneratedSurface)
{
    DDImageTestDisplay display(32);
    const int surfacesBefore = display.LiveSurfaces();
    const uint32_t pixels[] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    Tern::DDImage image(display.Get());
    image.SetBits(pixels, 2, 2);
    ASSERT_TRUE(image.GenerateSurface());

    image.SetBits(pixels, 2, 2);
    EXPECT_EQ(image.mSurface, nullptr);

    // CreateBlank keeps a surface of the same size and lets go of one of the old size.
    ASSERT_TRUE(image.GenerateSurface());
    image.CreateBlank(2, 2);
    EXPECT_NE(image.mSurface, nullptr);
    image.CreateBlank(5, 3);
    EXPECT_EQ(image.mSurface, nullptr);
    EXPECT_EQ(display.LiveSurfaces(), surfacesBefore);
    EXPECT_EQ(CopyBits(image), std::vector<uint32_t>(15, 0u));
}

TEST(DDImageFormsTest, DiscardedPicturesLiveInTheSurfaceAndComeBack)
{
    DDImageTestDisplay display(32);
    const std::vector<uint32_t> picture = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    Tern::DDImage image(display.Get());
    image.SetBits(picture.data(), 2, 2);
    image.mWantSurface = true;

    EXPECT_FALSE(image.DiscardBits());
    ASSERT_NE(image.mSurface, nullptr);
    EXPECT_EQ(image.mBits, nullptr);

    // A copy takes the picture, not the surface.
    Tern::DDImage copy(image);
    EXPECT_EQ(copy.mSurface, nullptr);
    EXPECT_EQ(CopyBits(copy), picture);
    EXPECT_EQ(image.mBits, nullptr) << "the source keeps the surface as its only copy";

    // Moving to video memory reads the picture back and lets the surface go.
    image.SetWantVideoMemory(true);
    EXPECT_EQ(image.mSurface, nullptr);
    EXPECT_EQ(CopyBits(image), picture);
    ASSERT_TRUE(image.GenerateSurface());
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(DD_OK, image.mSurface->GetSurfaceDesc(&desc));
    EXPECT_NE(desc.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY, 0u);

    // A palettised picture is in memory again, so the surface goes.
    EXPECT_TRUE(image.Palletize());
    EXPECT_EQ(image.mSurface, nullptr);
    EXPECT_EQ(CopyBits(image), picture);
}

TEST(DDImageFormsTest, ImagesJoinAndLeaveTheDisplaySet)
{
    DDImageTestDisplay display(32);
    const int surfacesBefore = display.LiveSurfaces();
    // The started display holds its own images (the cursor areas).
    const Tern::DDImageSet imagesBefore = display.Get()->mDDImages;
    {
        Tern::DDImage image(display.Get());
        const uint32_t pixels[] = {0xFFFFFFFF};
        image.SetBits(pixels, 1, 1);
        ASSERT_TRUE(image.GenerateSurface());
        EXPECT_EQ(display.Get()->mDDImages.count(&image), 1u);
        EXPECT_EQ(display.LiveSurfaces(), surfacesBefore + 1);
    }
    EXPECT_EQ(display.Get()->mDDImages, imagesBefore);
    EXPECT_EQ(display.LiveSurfaces(), surfacesBefore);
}

} // namespace

// A picture whose only copy is a surface that cannot be locked reads as no
// pixels at all: every draw that takes it as its source, or as a memory
// destination, must draw nothing rather than read through a null pointer.
TEST_F(DDImageLockFailureTest, AnUnreadablePictureDrawsNothingAnywhere)
{
    Tern::DDImage source(mDisplay.Get());
    source.SetBits(mPicture.data(), 2, 2);
    ASSERT_TRUE(source.GenerateSurface());
    source.DropMemoryCopies();

    Tern::MemoryImage dest(mDisplay.Get()->mApp);
    dest.CreateBlank(4, 4);
    const std::vector<uint32_t> before = CopyBits(dest);

    const Tern::Rect all(0, 0, 2, 2);
    const Tern::Rect clip(0, 0, 4, 4);
    const Tern::Color tint(255, 0, 0, 128);
    struct Case
    {
        const char* name;
        void (*draw)(Tern::MemoryImage&, Tern::DDImage&, const Tern::Rect&, const Tern::Rect&,
                     const Tern::Color&);
    };
    const Case cases[] = {
        {"blit", [](Tern::MemoryImage& d, Tern::DDImage& s, const Tern::Rect& r, const Tern::Rect&,
                    const Tern::Color&) { d.Blit(&s, 1, 1, r, Tern::Color::White, Tern::DrawMode::Normal); }},
        {"tinted blit", [](Tern::MemoryImage& d, Tern::DDImage& s, const Tern::Rect& r, const Tern::Rect&,
                           const Tern::Color& c) { d.Blit(&s, 1, 1, r, c, Tern::DrawMode::Normal); }},
        {"additive blit", [](Tern::MemoryImage& d, Tern::DDImage& s, const Tern::Rect& r, const Tern::Rect&,
                             const Tern::Color& c) { d.Blit(&s, 1, 1, r, c, Tern::DrawMode::Additive); }},
        {"rotated", [](Tern::MemoryImage& d, Tern::DDImage& s, const Tern::Rect& r, const Tern::Rect& k,
                       const Tern::Color&)
         { d.BlitRotated(&s, 1, 1, r, k, Tern::Color::White, Tern::DrawMode::Normal, 0.5, 1, 1); }},
        {"fast stretch", [](Tern::MemoryImage& d, Tern::DDImage& s, const Tern::Rect& r, const Tern::Rect& k,
                            const Tern::Color&)
         { d.BlitStretched(&s, k, r, k, Tern::Color::White, Tern::DrawMode::Normal, true); }},
        {"smooth stretch", [](Tern::MemoryImage& d, Tern::DDImage& s, const Tern::Rect& r,
                              const Tern::Rect& k, const Tern::Color&)
         { d.BlitStretched(&s, k, r, k, Tern::Color::White, Tern::DrawMode::Normal, false); }},
    };
    for (const Case& c : cases)
    {
        FailLocks(1000);
        c.draw(dest, source, all, clip, tint);
        HRESULT ignored;
        while (mDisplay.Hardware().TakeFailure(Platform::DDrawCall::Lock, &ignored))
        {
        }
        EXPECT_EQ(CopyBits(dest), before) << c.name;
    }
    EXPECT_EQ(CopyBits(source), mPicture);
}
