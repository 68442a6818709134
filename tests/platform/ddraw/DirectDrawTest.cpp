/*
 * Drives the DirectDraw object itself: creation through the entry points, cooperative levels,
 * display modes, primary and flip-chain surfaces, video memory, timing calls, clippers and
 * palettes. The tests script a simulated display hardware with a desktop size, a forced depth or
 * queued results, call the public interfaces and compare result codes and descriptions. The
 * hardware also counts live objects, which is how the ownership tests see that a last reference is
 * gone. Order matters throughout: a primary needs a cooperative level first, and a display mode or
 * flip chain needs the exclusive full-screen level.
 */
#include <gtest/gtest.h>
#include <vector>

#include "platform/ddraw/DirectDrawEntryPoints.h"
#include "tests/platform/ddraw/DDrawTestSupport.h"
#include "tests/support/ScopedEnv.h"

namespace
{

using DDrawTest::DDrawFixture;
using DDrawTest::OffscreenDesc;
using DDrawTest::ReadPixel;
using DDrawTest::Ref;

class DirectDraw : public DDrawFixture
{
};

// Queued below as a vertical blank result, where it can be told from both DD_OK and the unscripted
// DDERR_UNSUPPORTED.
constexpr HRESULT kStillDrawing = MakeDDHResult(540);

// Gives only the capabilities: size and pixel format of a primary come from the desktop or the
// display mode, never from the caller here.
DDSURFACEDESC2 PrimaryDesc()
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    return desc;
}

// Extends the primary to one front and one back buffer. The count is announced in dwFlags, and the
// flags are added with |= to keep DDSD_CAPS.
DDSURFACEDESC2 FlipChainDesc()
{
    DDSURFACEDESC2 desc = PrimaryDesc();
    desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    return desc;
}

DDSURFACEDESC2 Describe(IDirectDrawSurface7* surface)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void.
    EXPECT_EQ(DD_OK, surface->GetSurfaceDesc(&desc));
    return desc;
}

// Takes the place of DirectDrawCreate. It must match that function's signature, as it is called
// through LPDIRECTDRAWCREATE, and it leaves the out pointer alone.
HRESULT FailingCreate(GUID*, IDirectDraw**, IUnknown*)
{
    return DDERR_NODIRECTDRAWHW;
}

TEST(DirectDrawEntryPoints, EntriesCanBeTakenAwayOrReplacedAndComeBack)
{
    // Scoped hardware instead of the fixture, so that no DirectDraw object exists beforehand and
    // the counts below start at zero.
    const Platform::ScopedDDrawHardware hardware;
    ASSERT_NE(nullptr, Platform::GetDirectDrawProc("DirectDrawCreate"));
    ASSERT_NE(nullptr, Platform::GetDirectDrawProc("DirectDrawCreateEx"));
    // A name that is not offered and a null name both give null, as a failed lookup in a library
    // would.
    EXPECT_EQ(nullptr, Platform::GetDirectDrawProc("DirectDrawEnumerateA"));
    EXPECT_EQ(nullptr, Platform::GetDirectDrawProc(nullptr));
    {
        // Replaces the first entry and takes the second away. The inner block sets its lifetime:
        // at the closing brace the library's own entries return.
        const Platform::ScopedDirectDrawEntryPoints noEx({FailingCreate, nullptr});
        EXPECT_EQ(nullptr, Platform::GetDirectDrawProc("DirectDrawCreateEx"));
        const auto create =
            reinterpret_cast<LPDIRECTDRAWCREATE>(Platform::GetDirectDrawProc("DirectDrawCreate"));
        ASSERT_NE(nullptr, create);
        IDirectDraw* directDraw = nullptr;
        EXPECT_EQ(DDERR_NODIRECTDRAWHW, create(nullptr, &directDraw, nullptr));
    }
    // Back to the library's own: a working object through the name lookup.
    const auto create = reinterpret_cast<LPDIRECTDRAWCREATE>(Platform::GetDirectDrawProc("DirectDrawCreate"));
    Ref<IDirectDraw> directDraw;
    ASSERT_EQ(DD_OK, create(nullptr, directDraw.Out(), nullptr));
    EXPECT_EQ(1, Platform::GetDDrawHardware().GetLiveObjects().directDraws);
    directDraw.Reset();
    EXPECT_EQ(0, Platform::GetDDrawHardware().GetLiveObjects().directDraws);
}

TEST(DirectDrawEntryPoints, BadArgumentsFailWithoutAnObject)
{
    const Platform::ScopedDDrawHardware hardware;
    // Starts as a non-null dummy, so that the null checked below proves the failing call cleared
    // it.
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(DDERR_INVALIDPARAMS, DirectDrawCreateEx(nullptr, &object, IID_IDirectDrawSurface7, nullptr));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(DDERR_INVALIDPARAMS, DirectDrawCreateEx(nullptr, nullptr, IID_IDirectDraw7, nullptr));
    EXPECT_EQ(DDERR_INVALIDPARAMS, DirectDrawCreate(nullptr, nullptr, nullptr));
    IDirectDraw* directDraw = nullptr;
    // A non-null outer object must be refused before it is used: this pointer leads to a null and
    // not to a real interface, so a call through it would crash.
    EXPECT_EQ(CLASS_E_NOAGGREGATION,
              DirectDrawCreate(nullptr, &directDraw, reinterpret_cast<IUnknown*>(&object)));
    EXPECT_EQ(nullptr, directDraw);
    EXPECT_EQ(0, Platform::GetDDrawHardware().GetLiveObjects().directDraws);
}

TEST_F(DirectDraw, BothInterfacesShareOneObjectAndOneCount)
{
    Ref<IDirectDraw> old;
    ASSERT_EQ(DD_OK, mDirectDraw->QueryInterface(IID_IDirectDraw, reinterpret_cast<void**>(old.Out())));
    Ref<IDirectDraw7> again;
    ASSERT_EQ(DD_OK, old->QueryInterface(IID_IDirectDraw7, reinterpret_cast<void**>(again.Out())));
    // Going to the old interface and back must give the very same pointer, not a second wrapper.
    EXPECT_EQ(mDirectDraw, again.Get());
    void* none = nullptr;
    EXPECT_EQ(E_NOINTERFACE, old->QueryInterface(IID_IDirectDrawSurface, &none));
    EXPECT_EQ(nullptr, none);

    // The test gives up the fixture's reference itself and clears the pointer, so the released
    // object is not reached through it again. With the newer interface gone too, the old one alone
    // must keep the object alive.
    mDirectDraw->Release();
    mDirectDraw = nullptr;
    again.Reset();
    EXPECT_EQ(1, Platform::GetDDrawHardware().GetLiveObjects().directDraws);
    old.Reset();
    EXPECT_EQ(0, Platform::GetDDrawHardware().GetLiveObjects().directDraws);
}

// The forced depth and the reported bit count are separate because 15 is reported as 16 bits, with
// 555 masks.
struct DesktopDepthCase
{
    int forced;
    DWORD bitCount;
    DWORD red;
    DWORD green;
    DWORD blue;
};

TEST_F(DirectDraw, WindowedPrimaryHasTheDesktopsSizeAndDepth)
{
    // A forced depth of 0 means none and leaves the 32-bit desktop. At 8 bits the colour masks are
    // zero, since those pixels are palette indices.
    const DesktopDepthCase cases[] = {
        {0, 32, 0xFF0000, 0xFF00, 0xFF},  {32, 32, 0xFF0000, 0xFF00, 0xFF}, {16, 16, 0xF800, 0x07E0, 0x001F},
        {15, 16, 0x7C00, 0x03E0, 0x001F}, {24, 24, 0xFF0000, 0xFF00, 0xFF}, {8, 8, 0, 0, 0},
    };
    // The variable can force a depth as well, so it is cleared to keep the developer's environment
    // out of the result.
    const ScopedEnv noForce("KESTROVA_DISPLAY_BPP", nullptr);
    mHardware->SetDesktopSize(640, 400);
    for (const DesktopDepthCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "forced depth " << c.forced);
        mHardware->SetForcedDepth(c.forced);
        // Declared inside the loop so that it is released before the next round: a second primary
        // would be refused while this one lives.
        Ref<IDirectDrawSurface7> primary;
        DDSURFACEDESC2 desc = PrimaryDesc();
        ASSERT_EQ(DD_OK, mDirectDraw->CreateSurface(&desc, primary.Out(), nullptr));
        const DDSURFACEDESC2 got = Describe(primary.Get());
        EXPECT_EQ(640u, got.dwWidth);
        EXPECT_EQ(400u, got.dwHeight);
        EXPECT_EQ(c.bitCount, got.ddpfPixelFormat.dwRGBBitCount);
        EXPECT_EQ(c.red, got.ddpfPixelFormat.dwRBitMask);
        EXPECT_EQ(c.green, got.ddpfPixelFormat.dwGBitMask);
        EXPECT_EQ(c.blue, got.ddpfPixelFormat.dwBBitMask);
        EXPECT_NE(0u, got.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE);
    }
}

TEST_F(DirectDraw, EnvironmentForcesA16BitDisplayAndModes)
{
    const struct
    {
        const char* value;
        // The red mask is enough to tell the results apart: 565, 555 or 8 bits per colour. Text
        // that is no depth counts as no forcing.
        DWORD redMask;
    } cases[] = {{"16", 0xF800}, {"15", 0x7C00}, {"32", 0xFF0000}, {"bogus", 0xFF0000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // Set after the hardware exists and changed per case, so the variable has to be read at
        // the time of the call and not once at start-up.
        const ScopedEnv depth("KESTROVA_DISPLAY_BPP", c.value);
        EXPECT_EQ(c.redMask, mHardware->GetDesktopFormat().dwRBitMask);
        DDPIXELFORMAT mode = {};
        ASSERT_TRUE(mHardware->GetModeFormat(32, mode));
        EXPECT_EQ(c.redMask, mode.dwRBitMask) << "a 32-bit mode follows the forced depth too";
    }
}

TEST_F(DirectDraw, PrimaryNeedsACooperativeLevelAndExistsOnce)
{
    // A second object without a cooperative level, while the fixture's already has one, as its
    // primary below succeeds.
    Ref<IDirectDraw7> fresh;
    ASSERT_EQ(DD_OK,
              DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(fresh.Out()), IID_IDirectDraw7, nullptr));
    DDSURFACEDESC2 desc = PrimaryDesc();
    Ref<IDirectDrawSurface7> primary;
    EXPECT_EQ(DDERR_NOCOOPERATIVELEVELSET, fresh->CreateSurface(&desc, primary.Out(), nullptr));
    EXPECT_EQ(nullptr, primary.Get());

    ASSERT_EQ(DD_OK, mDirectDraw->CreateSurface(&desc, primary.Out(), nullptr));
    Ref<IDirectDrawSurface7> second;
    EXPECT_EQ(DDERR_PRIMARYSURFACEALREADYEXISTS, mDirectDraw->CreateSurface(&desc, second.Out(), nullptr));
    EXPECT_EQ(nullptr, second.Get());
    // The limit is on living primaries: once the first is released, a new one is allowed.
    primary.Reset();
    EXPECT_EQ(DD_OK, mDirectDraw->CreateSurface(&desc, second.Out(), nullptr));

    // A flip chain needs full screen.
    second.Reset();
    DDSURFACEDESC2 chain = FlipChainDesc();
    EXPECT_EQ(DDERR_NOEXCLUSIVEMODE, mDirectDraw->CreateSurface(&chain, second.Out(), nullptr));
}

// Without DirectDrawCreateEx the display works through the original
// interfaces only, with the older, shorter description.
TEST(DirectDrawOriginal, OldInterfaceMakesTheSameSurfaces)
{
    const Platform::ScopedDDrawHardware hardware;
    // Gives the desktop its size: the 200 expected of the primary's width comes from here.
    const Platform::ScopedMemoryPresenter presenter(200, 100);
    const ScopedEnv noForce("KESTROVA_DISPLAY_BPP", nullptr);
    Ref<IDirectDraw> directDraw;
    ASSERT_EQ(DD_OK, DirectDrawCreate(nullptr, directDraw.Out(), nullptr));
    ASSERT_EQ(DD_OK, directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL));

    // Both accepted sizes of the older description must create the same surface.
    for (const DWORD size : {DDSURFACEDESC_DESIGN_SIZE, DWORD(sizeof(DDSURFACEDESC))})
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = size;
        // DDSD_CKSRCBLT sets the source colour key at creation, without a SetColorKey call; the
        // read-back checks that it arrived.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_CKSRCBLT;
        desc.dwWidth = 5;
        desc.dwHeight = 3;
        desc.ddpfPixelFormat = Platform::MakeFormatX1R5G5B5();
        desc.ddckCKSrcBlt = {0x1F, 0x1F};
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        Ref<IDirectDrawSurface> surface;
        ASSERT_EQ(DD_OK, directDraw->CreateSurface(&desc, surface.Out(), nullptr));
        DDSURFACEDESC got = {};
        got.dwSize = sizeof(got);
        ASSERT_EQ(DD_OK, surface->GetSurfaceDesc(&got));
        EXPECT_EQ(5u, got.dwWidth);
        EXPECT_EQ(3u, got.dwHeight);
        EXPECT_EQ(0x7C00u, got.ddpfPixelFormat.dwRBitMask);
        EXPECT_EQ(0x1Fu, got.ddckCKSrcBlt.dwColorSpaceLowValue);
    }

    DDSURFACEDESC primaryDesc = {};
    primaryDesc.dwSize = sizeof(primaryDesc);
    primaryDesc.dwFlags = DDSD_CAPS;
    primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    Ref<IDirectDrawSurface> primary;
    ASSERT_EQ(DD_OK, directDraw->CreateSurface(&primaryDesc, primary.Out(), nullptr));
    DDSURFACEDESC got = {};
    got.dwSize = sizeof(got);
    ASSERT_EQ(DD_OK, primary->GetSurfaceDesc(&got));
    EXPECT_EQ(200u, got.dwWidth);
    EXPECT_EQ(32u, got.ddpfPixelFormat.dwRGBBitCount);

    // The primary is still alive, so this also shows that the structure size is checked before the
    // rule of a single primary.
    DDSURFACEDESC bad = primaryDesc;
    bad.dwSize = sizeof(DDSURFACEDESC2);
    Ref<IDirectDrawSurface> refused;
    EXPECT_EQ(DDERR_INVALIDPARAMS, directDraw->CreateSurface(&bad, refused.Out(), nullptr));
}

TEST_F(DirectDraw, CooperativeLevelAndModeRefuseWhatTheyCannotDo)
{
    // A made-up handle: the test needs a non-null value, not a real window.
    HWND const window = reinterpret_cast<HWND>(0x10);
    EXPECT_EQ(DDERR_NOEXCLUSIVEMODE, mDirectDraw->SetDisplayMode(800, 600, 16, 0, 0));
    // Exclusive is accepted only together with full screen, with a window and without
    // DDSCL_NORMAL; the three calls break one of these rules each.
    EXPECT_EQ(DDERR_INVALIDPARAMS, mDirectDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE));
    EXPECT_EQ(DDERR_INVALIDPARAMS,
              mDirectDraw->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    EXPECT_EQ(DDERR_INVALIDPARAMS,
              mDirectDraw->SetCooperativeLevel(window, DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    // From here on the level is right, so the refusals below are about the mode. An unknown depth
    // and an impossible size have different codes.
    ASSERT_EQ(DD_OK, mDirectDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    EXPECT_EQ(DDERR_UNSUPPORTEDMODE, mDirectDraw->SetDisplayMode(800, 600, 12, 0, 0));
    EXPECT_EQ(DDERR_INVALIDMODE, mDirectDraw->SetDisplayMode(0, 600, 16, 0, 0));
    EXPECT_EQ(DDERR_INVALIDMODE, mDirectDraw->SetDisplayMode(800, 100000, 16, 0, 0));
}

// The bit count tells 24 from 32, whose red masks are equal; the mask shows that 16 means 565 here
// and that 8 has no masks.
struct ModeCase
{
    DWORD bitCount;
    DWORD reportedBits;
    DWORD redMask;
};

TEST_F(DirectDraw, FullScreenPrimaryTakesTheModeAskedForWithoutTouchingTheDesktop)
{
    const ModeCase cases[] = {{16, 16, 0xF800}, {32, 32, 0xFF0000}, {24, 24, 0xFF0000}, {8, 8, 0}};
    const ScopedEnv noForce("KESTROVA_DISPLAY_BPP", nullptr);
    HWND const window = reinterpret_cast<HWND>(0x10);
    ASSERT_EQ(DD_OK, mDirectDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits");
        // The mode may be changed again and again at the same level; the chain of the previous
        // round is already released by then.
        ASSERT_EQ(DD_OK, mDirectDraw->SetDisplayMode(800, 600, c.bitCount, 0, 0));
        Ref<IDirectDrawSurface7> primary;
        DDSURFACEDESC2 desc = FlipChainDesc();
        ASSERT_EQ(DD_OK, mDirectDraw->CreateSurface(&desc, primary.Out(), nullptr));
        const DDSURFACEDESC2 got = Describe(primary.Get());
        EXPECT_EQ(800u, got.dwWidth);
        EXPECT_EQ(600u, got.dwHeight);
        EXPECT_EQ(c.reportedBits, got.ddpfPixelFormat.dwRGBBitCount);
        EXPECT_EQ(c.redMask, got.ddpfPixelFormat.dwRBitMask);
        EXPECT_EQ(1u, got.dwBackBufferCount);
    }
    // The last mode set was 8 bits, yet the desktop still reports 32: a mode belongs to the
    // DirectDraw object and does not alter the desktop.
    EXPECT_EQ(32u, mHardware->GetDesktopFormat().dwRGBBitCount);
}

TEST_F(DirectDraw, FlipChainSwapsPicturesAndGDISurfaceComesBackInFront)
{
    HWND const window = reinterpret_cast<HWND>(0x10);
    ASSERT_EQ(DD_OK, mDirectDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    ASSERT_EQ(DD_OK, mDirectDraw->SetDisplayMode(64, 48, 32, 0, 0));
    Ref<IDirectDrawSurface7> front;
    DDSURFACEDESC2 desc = FlipChainDesc();
    ASSERT_EQ(DD_OK, mDirectDraw->CreateSurface(&desc, front.Out(), nullptr));
    DDSCAPS2 caps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    Ref<IDirectDrawSurface7> back;
    ASSERT_EQ(DD_OK, front->GetAttachedSurface(&caps, back.Out()));
    Ref<IDirectDrawSurface7> backAgain;
    ASSERT_EQ(DD_OK, front->GetAttachedSurface(&caps, backAgain.Out()));
    // The same interface is handed out each time, with a reference added. The extra one is dropped
    // right away, or it would keep the back buffer alive past the final count.
    EXPECT_EQ(back.Get(), backAgain.Get());
    backAgain.Reset();
    DDSCAPS2 other = {DDSCAPS_TEXTURE, 0, 0, 0};
    Ref<IDirectDrawSurface7> none;
    EXPECT_EQ(DDERR_NOTFOUND, front->GetAttachedSurface(&other, none.Out()));
    // Only the front of the chain can be flipped.
    EXPECT_EQ(DDERR_NOTFLIPPABLE, back->Flip(nullptr, DDFLIP_WAIT));

    DDrawTest::FillSolid(front.Get(), 0x111111);
    DDrawTest::FillSolid(back.Get(), 0x222222);
    // A flip exchanges the pictures behind the two interfaces: front stays the same pointer but
    // now reads 0x222222.
    ASSERT_EQ(DD_OK, front->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_EQ(0x222222u, ReadPixel(front.Get(), 5, 5));
    EXPECT_EQ(0x111111u, ReadPixel(back.Get(), 5, 5));

    // A locked buffer cannot flip.
    DDSURFACEDESC2 locked = {};
    locked.dwSize = sizeof(locked);
    ASSERT_EQ(DD_OK, back->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
    EXPECT_EQ(DDERR_SURFACEBUSY, front->Flip(nullptr, DDFLIP_WAIT));
    ASSERT_EQ(DD_OK, back->Unlock(nullptr));

    // After one flip the first picture is at the back; this call brings it forward again. It is no
    // plain flip, as the repeated call shows.
    ASSERT_EQ(DD_OK, mDirectDraw->FlipToGDISurface());
    EXPECT_EQ(0x111111u, ReadPixel(front.Get(), 5, 5));
    ASSERT_EQ(DD_OK, mDirectDraw->FlipToGDISurface());
    EXPECT_EQ(0x111111u, ReadPixel(front.Get(), 5, 5)) << "already in front: nothing moves";

    // The chain goes away in either order.
    front.Reset();
    // The back buffer has its own reference and outlives the front together with its picture.
    EXPECT_EQ(1, mHardware->GetLiveObjects().surfaces);
    EXPECT_EQ(0x222222u, ReadPixel(back.Get(), 5, 5));
    back.Reset();
    EXPECT_EQ(0, mHardware->GetLiveObjects().surfaces);
}

TEST_F(DirectDraw, OffscreenSurfacesTakeTheDisplayFormatUnlessGivenOne)
{
    const ScopedEnv noForce("KESTROVA_DISPLAY_BPP", nullptr);
    Ref<IDirectDrawSurface7> plain(MakeSurface(OffscreenDesc(8, 8)));
    EXPECT_EQ(32u, Describe(plain.Get()).ddpfPixelFormat.dwRGBBitCount);

    HWND const window = reinterpret_cast<HWND>(0x10);
    ASSERT_EQ(DD_OK, mDirectDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    // The display format now comes from the mode, so a surface made without a format changes from
    // 32 bits to 565.
    ASSERT_EQ(DD_OK, mDirectDraw->SetDisplayMode(800, 600, 16, 0, 0));
    Ref<IDirectDrawSurface7> inMode(MakeSurface(OffscreenDesc(8, 8)));
    EXPECT_EQ(0xF800u, Describe(inMode.Get()).ddpfPixelFormat.dwRBitMask);

    Ref<IDirectDrawSurface7> given(MakeSurface(OffscreenDesc(8, 8, Platform::MakeFormatA4R4G4B4())));
    EXPECT_EQ(0xF000u, Describe(given.Get()).ddpfPixelFormat.dwRGBAlphaBitMask);

    DDPIXELFORMAT odd = Platform::MakeFormatR5G6B5();
    // The masks are those of a valid 565 format; the bit count of 12 alone makes it unacceptable.
    odd.dwRGBBitCount = 12;
    DDSURFACEDESC2 desc = OffscreenDesc(8, 8, odd);
    Ref<IDirectDrawSurface7> refused;
    EXPECT_EQ(DDERR_INVALIDPIXELFORMAT, mDirectDraw->CreateSurface(&desc, refused.Out(), nullptr));
    DDSURFACEDESC2 noSize = OffscreenDesc(8, 8);
    // The height is still 8 in the structure. Without its flag it does not count, and the size is
    // incomplete.
    noSize.dwFlags &= ~DDSD_HEIGHT;
    EXPECT_EQ(DDERR_INVALIDPARAMS, mDirectDraw->CreateSurface(&noSize, refused.Out(), nullptr));
    DDSURFACEDESC2 huge = OffscreenDesc(100000, 8);
    EXPECT_EQ(DDERR_TOOBIGSIZE, mDirectDraw->CreateSurface(&huge, refused.Out(), nullptr));
    DDSURFACEDESC2 wrapped = OffscreenDesc(8, 8);
    // As a signed 32-bit number this is -2147483648. It is expected to fail as an invalid size,
    // unlike 100000, which is valid but too big.
    wrapped.dwWidth = 0x80000000u;
    EXPECT_EQ(DDERR_INVALIDPARAMS, mDirectDraw->CreateSurface(&wrapped, refused.Out(), nullptr));
    EXPECT_EQ(nullptr, refused.Get());
}

TEST_F(DirectDraw, VideoMemoryIsABudgetThatSurfacesGiveBack)
{
    DDSCAPS2 caps = {DDSCAPS_VIDEOMEMORY, 0, 0, 0};
    DWORD total = 0;
    DWORD free = 0;
    ASSERT_EQ(DD_OK, mDirectDraw->GetAvailableVidMem(&caps, &total, &free));
    EXPECT_EQ(64u * 1024u * 1024u, total);
    EXPECT_EQ(total, free);

    // 16384 bytes, exactly one 64 x 64 surface at 4 bytes per pixel, so that nothing is left for
    // even a 4 x 4 one.
    mHardware->SetVideoMemory(64 * 64 * 4);
    Ref<IDirectDrawSurface7> fits(MakeSurface(OffscreenDesc(64, 64, DDSCAPS_VIDEOMEMORY)));
    ASSERT_NE(nullptr, fits.Get());
    ASSERT_EQ(DD_OK, mDirectDraw->GetAvailableVidMem(&caps, &total, &free));
    EXPECT_EQ(0u, free);

    // Video memory is demanded by name here, so there is no fallback and the creation fails.
    DDSURFACEDESC2 more = OffscreenDesc(4, 4, DDSCAPS_VIDEOMEMORY);
    Ref<IDirectDrawSurface7> refused;
    EXPECT_EQ(DDERR_OUTOFVIDEOMEMORY, mDirectDraw->CreateSurface(&more, refused.Out(), nullptr));
    // Memory not named falls back to system memory.
    DDSURFACEDESC2 anywhere = OffscreenDesc(4, 4, 0);
    Ref<IDirectDrawSurface7> placed;
    ASSERT_EQ(DD_OK, mDirectDraw->CreateSurface(&anywhere, placed.Out(), nullptr));
    EXPECT_NE(0u, Describe(placed.Get()).ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);

    fits.Reset();
    ASSERT_EQ(DD_OK, mDirectDraw->GetAvailableVidMem(&caps, &total, &free));
    // The placed surface is still alive; in system memory it takes nothing from the budget.
    EXPECT_EQ(total, free);
}

TEST_F(DirectDraw, MonitorFrequencyIsScriptedOrAskedOfThePresenter)
{
    DWORD hertz = 1;
    ASSERT_EQ(DD_OK, mDirectDraw->GetMonitorFrequency(&hertz));
    EXPECT_EQ(60u, hertz) << "the memory presenter's monitor";
    // A scripted 0 is an answer of its own, returned with DD_OK, and does not send the question
    // back to the presenter.
    mHardware->SetMonitorFrequency(0);
    ASSERT_EQ(DD_OK, mDirectDraw->GetMonitorFrequency(&hertz));
    EXPECT_EQ(0u, hertz) << "unknown";
    mHardware->SetMonitorFrequency(120);
    ASSERT_EQ(DD_OK, mDirectDraw->GetMonitorFrequency(&hertz));
    EXPECT_EQ(120u, hertz);
    // A queued failure goes before the scripted value and is used up by one call.
    mHardware->QueueFailure(Platform::DDrawCall::GetMonitorFrequency, DDERR_UNSUPPORTED);
    EXPECT_EQ(DDERR_UNSUPPORTED, mDirectDraw->GetMonitorFrequency(&hertz));
    EXPECT_EQ(DDERR_INVALIDPARAMS, mDirectDraw->GetMonitorFrequency(nullptr));
}

TEST_F(DirectDraw, ScanLineAndVerticalBlankAreUnsupportedUntilScripted)
{
    DWORD line = 7;
    EXPECT_EQ(DDERR_UNSUPPORTED, mDirectDraw->GetScanLine(&line));
    EXPECT_EQ(DDERR_UNSUPPORTED, mDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr));

    // Queued results are served first, in order, although a handler is set as well; only then is
    // the handler asked. It counts its calls, hence 400 and then 401.
    mHardware->QueueScanLine(DD_OK, 100);
    mHardware->QueueScanLine(DDERR_VERTICALBLANKINPROGRESS, 0);
    int handled = 0;
    mHardware->SetScanLineHandler(
        [&handled](DWORD* scan)
        {
            *scan = 400 + static_cast<DWORD>(handled++);
            return DD_OK;
        });
    const struct
    {
        HRESULT result;
        DWORD line;
    } expected[] = {{DD_OK, 100}, {DDERR_VERTICALBLANKINPROGRESS, 0}, {DD_OK, 400}, {DD_OK, 401}};
    for (const auto& e : expected)
    {
        // The line is checked in the failing case too: a queued error still delivers the value
        // queued with it.
        EXPECT_EQ(e.result, mDirectDraw->GetScanLine(&line));
        EXPECT_EQ(e.line, line);
    }

    // The same scheme for the vertical blank: the queued result is given once, then the standing
    // one applies.
    mHardware->QueueVerticalBlank(kStillDrawing);
    mHardware->SetVerticalBlankResult(DD_OK);
    EXPECT_EQ(kStillDrawing, mDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr));
    EXPECT_EQ(DD_OK, mDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr));
}

TEST_F(DirectDraw, QueuedFailuresHitTheNextCallsOfTheirKindOnly)
{
    mHardware->SetCallLogging(true);
    // The count of 2 covers the next two surface creations. The frequency call between them passes
    // and does not use up a failure.
    mHardware->QueueFailure(Platform::DDrawCall::CreateSurface, DDERR_OUTOFMEMORY, 2);
    DDSURFACEDESC2 desc = OffscreenDesc(4, 4);
    Ref<IDirectDrawSurface7> surface;
    EXPECT_EQ(DDERR_OUTOFMEMORY, mDirectDraw->CreateSurface(&desc, surface.Out(), nullptr));
    EXPECT_EQ(nullptr, surface.Get());
    DWORD hertz = 0;
    EXPECT_EQ(DD_OK, mDirectDraw->GetMonitorFrequency(&hertz));
    EXPECT_EQ(DDERR_OUTOFMEMORY, mDirectDraw->CreateSurface(&desc, surface.Out(), nullptr));
    EXPECT_EQ(DD_OK, mDirectDraw->CreateSurface(&desc, surface.Out(), nullptr));

    const std::vector<Platform::DDrawCallRecord> log = mHardware->GetCallLog();
    // Refused calls are logged like successful ones: three creations and one frequency call.
    // ASSERT guards the indexing that follows.
    ASSERT_EQ(4u, log.size());
    EXPECT_EQ(Platform::DDrawCall::CreateSurface, log[0].call);
    EXPECT_EQ(DDERR_OUTOFMEMORY, log[0].result);
    EXPECT_EQ(Platform::DDrawCall::GetMonitorFrequency, log[1].call);
    EXPECT_EQ(DD_OK, log[3].result);
    EXPECT_STREQ("CreateSurface", Platform::GetDDrawCallName(log[3].call));
}

TEST_F(DirectDraw, ClippersAndPalettesLiveAsLongAsTheirHolders)
{
    Ref<IDirectDrawSurface7> primary;
    DDSURFACEDESC2 desc = PrimaryDesc();
    ASSERT_EQ(DD_OK, mDirectDraw->CreateSurface(&desc, primary.Out(), nullptr));
    Ref<IDirectDrawClipper> clipper;
    ASSERT_EQ(DD_OK, mDirectDraw->CreateClipper(0, clipper.Out(), nullptr));
    ASSERT_EQ(DD_OK, clipper->SetHWnd(0, reinterpret_cast<HWND>(0x20)));
    ASSERT_EQ(DD_OK, primary->SetClipper(clipper.Get()));
    // Drops the test's reference only; the clipper must live on until the primary goes.
    clipper.Reset();
    EXPECT_EQ(1, mHardware->GetLiveObjects().clippers) << "the primary keeps its own reference";
    primary.Reset();
    EXPECT_EQ(0, mHardware->GetLiveObjects().clippers);

    PALETTEENTRY entries[256] = {};
    entries[3] = {10, 20, 30, 0};
    Ref<IDirectDrawPalette> palette;
    EXPECT_EQ(DDERR_UNSUPPORTED, mDirectDraw->CreatePalette(0, entries, palette.Out(), nullptr));
    ASSERT_EQ(DD_OK,
              mDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, palette.Out(), nullptr));
    PALETTEENTRY read[2] = {};
    // Reads two entries from index 2 on, so read[1] is entry 3. From 255 the second one would be
    // index 256, past the end, and the call is refused.
    ASSERT_EQ(DD_OK, palette->GetEntries(0, 2, 2, read));
    EXPECT_EQ(20, read[1].peGreen);
    EXPECT_EQ(DDERR_INVALIDPARAMS, palette->GetEntries(0, 255, 2, read));

    Ref<IDirectDrawSurface7> indexed(MakeSurface(OffscreenDesc(4, 4, Platform::MakeFormatPalette8())));
    Ref<IDirectDrawSurface7> rgb(MakeSurface(OffscreenDesc(4, 4)));
    // Only a surface with palette indices takes a palette. The refusal must not keep a reference
    // either, or the last count would not reach zero while rgb is alive.
    EXPECT_EQ(DDERR_NOTPALETTIZED, rgb->SetPalette(palette.Get()));
    ASSERT_EQ(DD_OK, indexed->SetPalette(palette.Get()));
    palette.Reset();
    EXPECT_EQ(1, mHardware->GetLiveObjects().palettes);
    indexed.Reset();
    EXPECT_EQ(0, mHardware->GetLiveObjects().palettes);
}

} // namespace
