// The renderer on the software device: its start, its frames, its error
// path and the textures of the images.

#include <gtest/gtest.h>
#include <thread>

#include "framework/display/TextureUpload.h"
#include "platform/ddraw/PixelFormats.h"
#include "platform/win32/Registry.h"
#include "tests/framework/display/D3DInterfaceTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace RendererTest
{
namespace
{

using Platform::DDrawCall;
using Platform::GetDDrawHardware;
using Tern::D3DInterface;
using Tern::ImageTextures;
using Tern::MemoryImage;

class RendererStart : public RendererFixture
{
};

TEST_F(RendererStart, TextureLimitsAndFormatsComeFromTheDevice)
{
    struct Case
    {
        const char* what;
        DWORD minimum, maximum, aspect;
        bool alphaPalette;
        int expectedMin, expectedMax, expectedAspect;
        uint32_t expectedFormats;
    };
    const uint32_t all = Tern::TextureFormat_A8R8G8B8 | Tern::TextureFormat_A4R4G4B4 |
                         Tern::TextureFormat_R5G6B5 | Tern::TextureFormat_Palette8;
    // A maximum of 2048 is cut to 1024, and an aspect of 0 becomes 0x10000. A maximum of 0
    // replaces all three limits with 64, 64 and 1, whatever minimum and aspect came with it. A
    // minimum of 0 becomes 1. Without alpha in palettes Palette8 is struck from the formats, while
    // the others stay.
    const Case cases[] = {
        {"the device's own caps", 1, 2048, 0, true, 1, 1024, 0x10000, all},
        {"no limits given", 8, 0, 4, true, 64, 64, 1, all},
        {"a minimum of 0", 0, 256, 8, true, 1, 256, 8, all},
        {"palettes without alpha", 1, 1024, 2, false, 1, 1024, 2,
         all & ~uint32_t(Tern::TextureFormat_Palette8)},
    };
    for (const Case& c : cases)
    {
        D3DDEVICEDESC7 caps = Platform::DDrawHardware::MakeDefaultDeviceCaps();
        caps.dwMinTextureWidth = caps.dwMinTextureHeight = c.minimum;
        caps.dwMaxTextureWidth = caps.dwMaxTextureHeight = c.maximum;
        caps.dwMaxTextureAspectRatio = c.aspect;
        if (!c.alphaPalette)
        {
            caps.dpcTriCaps.dwTextureCaps &= ~D3DPTEXTURECAPS_ALPHAPALETTE;
        }
        // Set before the start, which reads the caps once to fill the global limits checked below.
        GetDDrawHardware().SetDeviceCaps(caps);
        StartIn3D();
        EXPECT_EQ(Tern::gMinTextureWidth, c.expectedMin) << c.what;
        EXPECT_EQ(Tern::gMinTextureHeight, c.expectedMin) << c.what;
        EXPECT_EQ(Tern::gMaxTextureWidth, c.expectedMax) << c.what;
        EXPECT_EQ(Tern::gMaxTextureHeight, c.expectedMax) << c.what;
        EXPECT_EQ(Tern::gMaxTextureAspectRatio, c.expectedAspect) << c.what;
        EXPECT_EQ(Tern::gTextureFormats, c.expectedFormats) << c.what;
        DestroyDisplay();
    }
}

TEST_F(RendererStart, AFailedStepStopsTheStartWithItsText)
{
    struct Case
    {
        DDrawCall call;
        HRESULT result;
        const char* text;
    };
    // Some result codes share one value, so the text may carry another name than the constant:
    // DDERR_OUTOFMEMORY equals E_OUTOFMEMORY, and DDERR_GENERIC equals DSERR_GENERIC. The failed
    // caps query has no step name, so its text begins with the colon.
    const Case cases[] = {
        {DDrawCall::CreateDevice, DDERR_OUTOFMEMORY, "CreateDevice IID_IDirect3DHALDevice: E_OUTOFMEMORY"},
        {DDrawCall::GetCaps, DDERR_GENERIC, ": DSERR_GENERIC"},
    };
    for (const Case& c : cases)
    {
        // Queued before the start, so the first matching call made during it fails.
        GetDDrawHardware().QueueFailure(c.call, c.result);
        Platform::GetDDrawHardware().SetForcedDepth(32);
        Display().mIs3D = true;
        EXPECT_EQ(Tern::DDInterface::RESULT_3D_FAIL, InitWindowed()) << c.text;
        EXPECT_EQ(std::string("3D init error: ") + c.text, Display().mErrorText);
        // What the application then does: up again without 3D.
        Display().mIs3D = false;
        EXPECT_EQ(Tern::DDInterface::RESULT_OK, InitWindowed()) << c.text;
        DestroyDisplay();
    }
}

TEST_F(RendererStart, StartingTwiceAndCleaningUpLeavesNoObject)
{
    StartIn3D();
    MemoryImage* image = MakeImage(8, 8, Opaque);
    // Textures are made by the first draw, so without this blit the second start would have
    // nothing to drop.
    Screen()->Blit(image, 0, 0, Tern::Rect(0, 0, 8, 8), Tern::Color::White, Tern::DrawMode::Normal);
    ASSERT_NE(nullptr, image->mImageTextures);
    // Starts again with no cleanup in between. The old device must be released on the way, or the
    // live count below would be 2.
    ASSERT_EQ(Tern::DDInterface::RESULT_OK, InitWindowed());
    // The textures of the first device went with it.
    EXPECT_EQ(nullptr, image->mImageTextures);
    EXPECT_TRUE(D3D().mImages.empty());
    EXPECT_EQ(1, GetDDrawHardware().GetLiveObjects().devices);
    D3D().Cleanup();
    EXPECT_EQ(0, GetDDrawHardware().GetLiveObjects().devices);
    EXPECT_EQ(0, GetDDrawHardware().GetLiveObjects().direct3Ds);
}

class RendererFrame : public RendererFixture
{
};

TEST_F(RendererFrame, OneSceneAndOneSetOfStatesPerFrame)
{
    StartIn3D();
    StartLog();
    // The first fill opens the frame: it sets the target, begins the scene and sets the stage
    // states. The second finds the scene open, so each count stays at what one opening needs.
    Screen()->FillRect(Tern::Rect(0, 0, 4, 4), Tern::Color(255, 0, 0), Tern::DrawMode::Normal);
    Screen()->FillRect(Tern::Rect(4, 0, 4, 4), Tern::Color(0, 255, 0), Tern::DrawMode::Normal);
    EXPECT_EQ(1, CountCalls(DDrawCall::SetRenderTarget));
    EXPECT_EQ(1, CountCalls(DDrawCall::BeginScene));
    EXPECT_EQ(6, CountCalls(DDrawCall::SetTextureStageState));
    EXPECT_TRUE(D3D().mInScene);
    D3D().EndFrame();
    EXPECT_EQ(1, CountCalls(DDrawCall::EndScene));
    D3D().EndFrame();
    EXPECT_EQ(1, CountCalls(DDrawCall::EndScene)) << "no scene, nothing to end";
    // The rectangles meet between x = 3 and x = 4; the two pixels show neither a gap nor an
    // overlap at the seam.
    EXPECT_EQ(0xFFFF0000u, Pixel(3, 3));
    EXPECT_EQ(0xFF00FF00u, Pixel(4, 3));
}

TEST_F(RendererFrame, ARefusedRenderTargetDrawsNothingAndRecordsNoText)
{
    StartIn3D();
    // One failure is queued, so the first fill meets it when it opens the frame and the second
    // fill finds the target accepted.
    GetDDrawHardware().QueueFailure(DDrawCall::SetRenderTarget, DDERR_SURFACELOST);
    Screen()->FillRect(Tern::Rect(0, 0, 4, 4), Tern::Color(255, 0, 0), Tern::DrawMode::Normal);
    EXPECT_TRUE(Tern::gD3DRenderTargetFailed);
    // A lost target is treated more mildly than a failed draw: that one leaves a text, and the
    // next redraw then gives up 3D.
    EXPECT_TRUE(Tern::gD3DErrorText.empty());
    EXPECT_EQ(0xFF000000u, Pixel(1, 1));
    // The next frame's target is taken again.
    Screen()->FillRect(Tern::Rect(0, 0, 4, 4), Tern::Color(255, 0, 0), Tern::DrawMode::Normal);
    EXPECT_FALSE(Tern::gD3DRenderTargetFailed);
    EXPECT_EQ(0xFFFF0000u, Pixel(1, 1));
}

TEST_F(RendererFrame, NothingIsDrawnWhileMinimisedOrAfterTheRelease)
{
    StartIn3D();
    mApp->mMinimized = true;
    Screen()->FillRect(Tern::Rect(0, 0, 4, 4), Tern::Color(255, 0, 0), Tern::DrawMode::Normal);
    mApp->mMinimized = false;
    // The fill must not even open a scene while the application is minimised, since nothing here
    // would end it.
    EXPECT_FALSE(D3D().mInScene);
    EXPECT_EQ(0xFF000000u, Pixel(1, 1));
    // The full-screen shutdown releases the device before the loop ends.
    D3D().Cleanup();
    // With the device gone the fill must return quietly, neither using the released objects nor
    // recording an error.
    Screen()->FillRect(Tern::Rect(0, 0, 4, 4), Tern::Color(255, 0, 0), Tern::DrawMode::Normal);
    EXPECT_EQ(0xFF000000u, Pixel(1, 1));
    EXPECT_TRUE(Tern::gD3DErrorText.empty());
}

TEST_F(RendererFrame, AFailedDrawTurns3DOffAtTheNextRedraw)
{
    StartIn3D();
    MemoryImage* image = MakeImage(8, 8, Opaque);
    GetDDrawHardware().QueueFailure(DDrawCall::DrawPrimitive, DDERR_SURFACELOST);
    Screen()->Blit(image, 0, 0, Tern::Rect(0, 0, 8, 8), Tern::Color(255, 255, 255, 128),
                   Tern::DrawMode::Normal);
    // The failure shows in two steps: the draw leaves its text, and the next Redraw returns false
    // with mIs3D switched off.
    EXPECT_EQ("DrawPrimitive (Tri) 1: DDERR_SURFACELOST", Tern::gD3DErrorText);
    EXPECT_FALSE(Display().Redraw(nullptr));
    EXPECT_FALSE(Display().mIs3D);
}

TEST_F(RendererFrame, TheErrorTextGoesToTheRegistry)
{
    TempDir store;
    // Keeps the registry values written here in a temporary directory. Declared after `store`, it
    // is undone before the directory goes.
    ScopedEnv storeEnv("KESTROVA_REGISTRY", store.Str().c_str());
    mApp->mRegistryKey = "KestrovaRendererTest";
    // CheckDXError is static and takes no application, so the test first makes sure that the
    // global one is its own.
    ASSERT_EQ(Tern::gAppBase, mApp.get());
    // The result is true for a failure, the reverse of many Windows calls; DD_OK below gives
    // false.
    EXPECT_TRUE(D3DInterface::CheckDXError(DDERR_SURFACELOST, "Lock Texture"));
    char stored[64] = {};
    DWORD type = 0;
    // Goes in as the size of the buffer, so the read knows how much it may write.
    DWORD length = sizeof(stored);
    ASSERT_TRUE(
        mApp->RegistryRead("Test3D\\RuntimeError", &type, reinterpret_cast<uint8_t*>(stored), &length));
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_STREQ("Lock Texture: DDERR_SURFACELOST", stored);
    EXPECT_FALSE(D3DInterface::CheckDXError(DD_OK, "Texture Unlock"));
    EXPECT_EQ("Lock Texture: DDERR_SURFACELOST", Tern::gD3DErrorText) << "success changes nothing";
    mApp->mRegistryKey.clear();
}

class RendererTextures : public RendererFixture
{
protected:
    // The image's textures, made by a draw.
    const ImageTextures* Draw(MemoryImage* image)
    {
        Screen()->Blit(image, 0, 0, Tern::Rect(0, 0, image->mWidth, image->mHeight), Tern::Color::White,
                       Tern::DrawMode::Normal);
        return image->mImageTextures;
    }
};

TEST_F(RendererTextures, TheFormatFollowsThePictureTheFlagsAndTheDevice)
{
    // The three pictures differ in alpha alone as far as the format goes: all opaque, one column
    // half transparent, one column wholly transparent.
    const auto opaque = [](int x, int y) { return Opaque(x, y); };
    const auto translucent = [](int x, int) { return x == 0 ? 0x80FF0000u : 0xFF00FF00u; };
    const auto keyed = [](int x, int) { return x == 0 ? 0x00000000u : 0xFF00FF00u; };
    struct Case
    {
        const char* what;
        std::function<uint32_t(int, int)> pixels;
        uint32_t flags;
        bool palettise;
        bool without8888;
        int depth;
        uint32_t expected;
        int memory;
    };
    // The memory is counted for one 64 x 64 texture: 2 bytes a texel for the 16-bit formats, 4 for
    // 8888. Palette8 takes 1 byte a texel plus 1024 bytes for 256 palette entries of 4 bytes, 5120
    // in all.
    const Case cases[] = {
        {"opaque", opaque, 0, false, false, 16, Tern::TextureFormat_R5G6B5, 64 * 64 * 2},
        {"opaque, kept in 8888", opaque, Tern::TextureFlag_Keep8888, false, false, 16,
         Tern::TextureFormat_A8R8G8B8, 64 * 64 * 4},
        {"opaque on a 32-bit target", opaque, 0, false, false, 32, Tern::TextureFormat_A8R8G8B8, 64 * 64 * 4},
        {"translucent", translucent, 0, false, false, 32, Tern::TextureFormat_A8R8G8B8, 64 * 64 * 4},
        {"keyed", keyed, 0, false, false, 32, Tern::TextureFormat_A8R8G8B8, 64 * 64 * 4},
        {"translucent, 4444 preferred", translucent, Tern::TextureFlag_Prefer4444, false, false, 32,
         Tern::TextureFormat_A4R4G4B4, 64 * 64 * 2},
        {"translucent, no 8888", translucent, 0, false, true, 32, Tern::TextureFormat_A4R4G4B4, 64 * 64 * 2},
        {"palettised", translucent, 0, true, false, 32, Tern::TextureFormat_Palette8, 1024 + 64 * 64},
    };
    for (const Case& c : cases)
    {
        if (c.without8888)
        {
            // Has to come before the start, which asks the device for its formats. The defaults
            // are put back at the end of every round, because the hardware object outlives the
            // display.
            GetDDrawHardware().SetTextureFormats(
                {Platform::MakeFormatA4R4G4B4(), Platform::MakeFormatR5G6B5()});
        }
        StartIn3D(c.depth);
        MemoryImage* image = MakeImage(64, 64, c.pixels, c.flags);
        if (c.palettise)
        {
            ASSERT_TRUE(image->Palletize()) << c.what;
        }
        const ImageTextures* textures = Draw(image);
        ASSERT_NE(nullptr, textures) << c.what;
        EXPECT_EQ(c.expected, textures->mFormat) << c.what;
        EXPECT_EQ(c.memory, textures->mTextureMemory) << c.what;
        Tern::TextureMemory memory;
        ASSERT_TRUE(D3D().GetTextureMemory(image, &memory));
        EXPECT_EQ(Tern::TextureFormatName(c.expected), memory.mFormat) << c.what;
        // The images go before the display, so the next round starts with none from the old
        // device.
        mImages.clear();
        DestroyDisplay();
        GetDDrawHardware().SetTextureFormats(Platform::DDrawHardware::MakeDefaultTextureFormats());
    }
}

TEST_F(RendererTextures, LayoutsCutImagesIntoPiecesTheDeviceTakes)
{
    struct Case
    {
        int width, height;
        uint32_t flags;
        int columns, rows;
        int piece[2], lastColumn[2], lastRow[2], corner[2];
        float extentU, extentV;
    };
    // 800 is three pieces of 256 and a rest of 32; 600 is nine of 64 and a rest of 24, rounded up
    // to 32. The extents count in whole pieces: 800 / 256 = 3.125 and 600 / 64 = 9.375. A 10 x 10
    // picture with Pieces64 still gets a 64 x 64 piece, of which 10 / 64 is used. A width of 0
    // gives no columns, though the row is still counted.
    const Case cases[] = {
        {800, 600, 0, 4, 10, {256, 64}, {32, 64}, {256, 32}, {32, 32}, 3.125f, 9.375f},
        {300, 64, 0, 2, 1, {256, 64}, {64, 64}, {256, 64}, {64, 64}, 300.0f / 256.0f, 1.0f},
        {10,
         10,
         Tern::TextureFlag_Pieces64,
         1,
         1,
         {64, 64},
         {64, 64},
         {64, 64},
         {64, 64},
         10.0f / 64,
         10.0f / 64},
        {0, 50, 0, 0, 1, {}, {}, {}, {}, 0.0f, 50.0f / 64},
    };
    StartIn3D();
    // Overrides what the start took from the device, so the layouts rest on these limits alone.
    Tern::gMinTextureWidth = Tern::gMinTextureHeight = 1;
    Tern::gMaxTextureWidth = Tern::gMaxTextureHeight = 1024;
    Tern::gMaxTextureAspectRatio = 8;
    for (const Case& c : cases)
    {
        // The layout needs only the size and the flags, so the image gets no pixels.
        MemoryImage image(mApp.get());
        image.mWidth = c.width;
        image.mHeight = c.height;
        image.mTextureFlags = c.flags;
        ImageTextures textures;
        textures.CreateLayout(&image);
        ASSERT_EQ(c.columns, textures.mColumns) << c.width << "x" << c.height;
        ASSERT_EQ(c.rows, textures.mRows) << c.width << "x" << c.height;
        ASSERT_EQ(size_t(c.columns * c.rows), textures.mPieces.size());
        EXPECT_FLOAT_EQ(c.extentU, textures.mExtentU);
        EXPECT_FLOAT_EQ(c.extentV, textures.mExtentV);
        // Without columns there is no last piece; going on would index the list with -1.
        if (textures.mPieces.empty())
        {
            continue;
        }
        const auto size = [&](int column, int row)
        {
            // Pieces are stored row by row, so the first row fills the indices 0 to columns - 1.
            const Tern::TexturePiece& p = textures.mPieces[size_t(row * c.columns + column)];
            return std::make_pair(p.mWidth, p.mHeight);
        };
        const int lastColumn = c.columns - 1;
        const int lastRow = c.rows - 1;
        // With a single row or column some of these pieces coincide, and the corner check below
        // covers the last one.
        if (c.columns > 1 && c.rows > 1)
        {
            EXPECT_EQ(std::make_pair(c.piece[0], c.piece[1]), size(0, 0));
            EXPECT_EQ(std::make_pair(c.lastColumn[0], c.lastColumn[1]), size(lastColumn, 0));
            EXPECT_EQ(std::make_pair(c.lastRow[0], c.lastRow[1]), size(0, lastRow));
        }
        EXPECT_EQ(std::make_pair(c.corner[0], c.corner[1]), size(lastColumn, lastRow));
        EXPECT_EQ(c.piece[0], textures.mPieceWidth);
    }
}

TEST_F(RendererTextures, ChangedPixelsAreUploadedAgainIntoTheSameTextures)
{
    StartIn3D(16);
    // 0xF8 has its top five bits set, so it fits 565 fully and reads back as 0xFF.
    MemoryImage* image = MakeImage(4, 4, [](int, int) { return 0xFF0000F8u; });
    const ImageTextures* textures = Draw(image);
    ASSERT_NE(nullptr, textures);
    IDirectDrawSurface7* const first = textures->mPieces[0].mTexture;
    EXPECT_EQ(0xFF0000FFu, Pixel(1, 1));
    // Index 5 in a picture 4 wide is the pixel (1, 1): 1 * 4 + 1.
    image->GetBits()[5] = 0xFFF80000u;
    image->MarkBitsChanged();
    StartLog();
    Draw(image);
    // The surface must be the same object: changed pixels are written into it, and no new texture
    // is created.
    EXPECT_EQ(first, textures->mPieces[0].mTexture);
    EXPECT_EQ(0, CountCalls(DDrawCall::CreateSurface));
    EXPECT_EQ(0xFFFF0000u, Pixel(1, 1));
    // Unchanged, nothing is uploaded.
    StartLog();
    Draw(image);
    EXPECT_EQ(0, CountCalls(DDrawCall::Lock));
}

// An opaque picture keeps all 8 bits a channel where the target shows them,
// as the 2D path draws it; on 16 bits its 565 texels cost nothing.
TEST_F(RendererTextures, OpaquePicturesKeepTheTargetsPrecision)
{
    // On 16 bits 0x1E becomes 3 of 31 and reads back as 0x18, 0x3C becomes 15 of 63 and returns
    // unchanged, and 0xA0 becomes 20 of 31 and reads back as 0xA5, its top bits repeated below.
    const struct
    {
        int depth;
        uint32_t expected;
    } cases[] = {
        {32, 0xFF1E3CA0u},
        {16, 0xFF183CA5u},
    };
    for (const auto& c : cases)
    {
        StartIn3D(c.depth);
        MemoryImage* image = MakeImage(8, 8, [](int, int) { return 0xFF1E3CA0u; });
        Draw(image);
        EXPECT_EQ(c.expected, Pixel(3, 3)) << c.depth;
        mImages.clear();
        DestroyDisplay();
    }
}

TEST_F(RendererTextures, DiscardedPicturesComeBackFromTheTexturesInTheirFormat)
{
    struct Case
    {
        const char* what;
        uint32_t pixel;
        uint32_t flags;
        bool palettise;
        int depth;
        uint32_t readBack;
    };
    // Reading back from 565 fills the lost low bits with zeros: 0x5F is stored as 11 and returns
    // as 11 * 8 = 0x58, where a screen pixel would repeat the top bits. From 4444 the colours
    // return as 0x10, 0x30 and 0x50, and the alpha of 0x80 as 0xFF.
    const Case cases[] = {
        {"8888", 0x80123456u, 0, false, 32, 0x80123456u},
        {"565", 0xFF12375Fu, 0, false, 16, 0xFF103458u},
        {"opaque on a 32-bit target", 0xFF12375Fu, 0, false, 32, 0xFF12375Fu},
        {"4444", 0x80123456u, Tern::TextureFlag_Prefer4444, false, 32, 0xFF103050u},
        {"Palette8", 0x80123456u, 0, true, 32, 0x80123456u},
    };
    for (const Case& c : cases)
    {
        StartIn3D(c.depth);
        MemoryImage* image = MakeImage(
            70, 3, [&](int, int) { return c.pixel; }, c.flags);
        if (c.palettise)
        {
            ASSERT_TRUE(image->Palletize());
        }
        // Lets the next draw drop the image's own pixels once the textures hold them; from then on
        // the textures are the sole copy.
        image->mDiscardRequested = true;
        Draw(image);
        EXPECT_EQ(nullptr, image->mBits) << c.what;
        EXPECT_EQ(nullptr, image->mColorTable) << c.what;
        // This call rebuilds the dropped pixels from the textures, so the device must still be up
        // here.
        const uint32_t* bits = image->GetBits();
        ASSERT_NE(nullptr, bits);
        EXPECT_EQ(c.readBack, bits[0]) << c.what;
        EXPECT_EQ(c.readBack, bits[70 * 3 - 1]) << c.what;
        mImages.clear();
        DestroyDisplay();
    }
}

TEST_F(RendererTextures, TexturesThatFailedKeepThePictureInTheImage)
{
    struct Case
    {
        const char* what;
        DDrawCall call;
        int skip;
        bool recordsText;
    };
    // A skip of 1 lets the first piece through and refuses the second, leaving the set half made.
    // A refused texture is silent, while a failed lock records a text.
    const Case cases[] = {
        {"the second piece is refused", DDrawCall::CreateTexture, 1, false},
        {"an upload cannot lock", DDrawCall::Lock, 0, true},
    };
    for (const Case& c : cases)
    {
        StartIn3D(16);
        // Two pieces of 64 x 64 when the device takes no more.
        Tern::gMaxTextureWidth = Tern::gMaxTextureHeight = 64;
        MemoryImage* image = MakeImage(100, 20, [](int, int) { return 0xFF204080u; });
        image->mDiscardRequested = true;
        GetDDrawHardware().QueueFailure(c.call, DDERR_OUTOFVIDEOMEMORY, 1, c.skip);
        Draw(image);
        // The discard was asked for but must wait: with a piece missing or not filled, dropping
        // the pixels would lose the picture.
        EXPECT_NE(nullptr, image->mBits) << c.what;
        EXPECT_FALSE(D3D().TexturesHoldPicture(image)) << c.what;
        EXPECT_EQ(c.recordsText, !Tern::gD3DErrorText.empty()) << c.what;
        // The last pixel of the first row belongs to the second piece, since the first ends at
        // column 63.
        EXPECT_EQ(0xFF204080u, image->GetBits()[99]) << c.what;
        Tern::gD3DErrorText.clear();
        // The next draw tries again, and then the textures hold it.
        Draw(image);
        EXPECT_TRUE(D3D().TexturesHoldPicture(image)) << c.what;
        // Drawn through R5G6B5 onto 565, read back by replication.
        EXPECT_EQ(0xFF214184u, Pixel(99, 19)) << c.what;
        mImages.clear();
        DestroyDisplay();
    }
}

TEST_F(RendererTextures, APieceNeverMadeIsNotReadBack)
{
    StartIn3D();
    MemoryImage* image = MakeImage(8, 8, Opaque);
    ImageTextures* textures = const_cast<ImageTextures*>(Draw(image));
    ASSERT_NE(nullptr, textures);
    // Released before the pointer is cleared, so the surface does not leak and the later cleanup
    // does not release it twice.
    textures->mPieces[0].mTexture->Release();
    textures->mPieces[0].mTexture = nullptr;
    // The copy must report failure instead of reading through the null texture.
    EXPECT_FALSE(D3D().CopyTexturesToBits(image));
}

TEST_F(RendererTextures, AnImageWithoutPixelsDrawsNothing)
{
    StartIn3D();
    MemoryImage* empty = MakeImage(0, 0, Opaque);
    // The triangle is well formed and on screen, so the empty image is the one reason for it not
    // to be drawn.
    const Tern::TexturedVertex triangle[3] = {{0, 0, 0, 0, 0}, {10, 0, 1, 0, 0}, {0, 10, 0, 1, 0}};
    StartLog();
    Screen()->Blit(empty, 0, 0, Tern::Rect(0, 0, 5, 5), Tern::Color::White, Tern::DrawMode::Normal);
    Screen()->BlitTriangles(empty, triangle, 1, Tern::Rect(0, 0, 640, 480), Tern::Color::White,
                            Tern::DrawMode::Normal, 0, 0, false);
    EXPECT_EQ(0, CountCalls(DDrawCall::DrawPrimitive));
    EXPECT_EQ(0xFF000000u, Pixel(1, 1));
}

TEST_F(RendererTextures, ImagesLeaveTheRendererWhenTheyDie)
{
    StartIn3D();
    // Taken after the start, so the display's own surfaces are in the count and the image adds
    // exactly one for its single piece.
    const int surfaces = GetDDrawHardware().GetLiveObjects().surfaces;
    MemoryImage* image = MakeImage(8, 8, Opaque);
    Draw(image);
    EXPECT_EQ(1u, D3D().mImages.count(image));
    EXPECT_EQ(surfaces + 1, GetDDrawHardware().GetLiveObjects().surfaces);
    // Destroys the image, which has to take itself off the renderer's set; a pointer left there
    // would dangle.
    mImages.clear();
    EXPECT_TRUE(D3D().mImages.empty());
    // The device still holds the last texture set, as Direct3D does.
    D3D().Cleanup();
    EXPECT_EQ(surfaces, GetDDrawHardware().GetLiveObjects().surfaces);
}

TEST_F(RendererTextures, AnotherThreadMayDestroyImagesWhileTheScreenIsDrawn)
{
    StartIn3D();
    std::vector<std::unique_ptr<MemoryImage>> doomed;
    for (int i = 0; i < 20; ++i)
    {
        doomed.push_back(std::make_unique<MemoryImage>(mApp.get()));
        doomed.back()->SetBits(std::vector<uint32_t>(16 * 16, 0xFF00FF00u).data(), 16, 16);
        // Drawn so that the renderer knows every image; destroying one then has to change the
        // renderer's set, not just free memory.
        Draw(doomed.back().get());
    }
    MemoryImage* kept = MakeImage(16, 16, Opaque);
    // The vector belongs to this thread until the join, and the main thread must not touch it
    // meanwhile. Both threads work on the renderer's set of images at once, one removing while the
    // other draws.
    std::thread loader([&] { doomed.clear(); });
    for (int i = 0; i < 50; ++i)
    {
        Draw(kept);
    }
    loader.join();
    // Counted after the join, when all 20 doomed images are gone and the one still drawn remains.
    EXPECT_EQ(1u, D3D().mImages.size());
    EXPECT_EQ(1u, D3D().mImages.count(kept));
}

} // namespace
} // namespace RendererTest
