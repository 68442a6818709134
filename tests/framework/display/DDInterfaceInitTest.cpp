/*
 * Starts, restarts and shuts down the display on a simulated DirectDraw and checks what is left
 * behind: format tables, refresh rate, error texts, live object counts and the 3D test's verdict.
 * A test first sets up the hardware, the application's flags or the entry points, then calls Init
 * on the fixture's display, which is made on first use. The window, application and hardware
 * outlive DestroyDisplay, so a loop gets a fresh display per case while the application's flags
 * carry over. A failure is queued just before the step meant to take it.
 */
#include <gtest/gtest.h>

#include "framework/display/D3DTester.h"
#include "framework/display/DXErrorName.h"
#include "framework/graphics/DDImage.h"
#include "platform/ddraw/DirectDrawEntryPoints.h"
#include "tests/framework/display/DDInterfaceTestSupport.h"

namespace
{

using DisplayTest::DisplayFixture;
using Tern::DDInterface;

class DisplayInit : public DisplayFixture
{
};

struct FormatCase
{
    int depth;
    uint32_t masks[3];
    int shifts[3];
    int bitCounts[3];
    // Channel table entries 255 and 128 of red, and 255 of green.
    int32_t red255;
    // 128 tells scaling from a plain shift: 128 * 31 / 255 is 15 when cut to a whole number, and
    // 15 << 11 is 0x7800, whereas 128 >> 3 would give 16 and 0x8000. With 8 bits the value stays
    // 128, hence 0x800000.
    int32_t red128;
    int32_t green255;
};

TEST_F(DisplayInit, PixelFormatFieldsAndTablesFollowTheDesktop)
{
    const FormatCase cases[] = {
        {16, {0xF800, 0x07E0, 0x001F}, {11, 5, 0}, {5, 6, 5}, 0xF800, 0x7800, 0x7E0},
        {15, {0x7C00, 0x03E0, 0x001F}, {10, 5, 0}, {5, 5, 5}, 0x7C00, 0x3C00, 0x3E0},
        {32, {0xFF0000, 0xFF00, 0xFF}, {16, 8, 0}, {8, 8, 8}, 0xFF0000, 0x800000, 0xFF00},
    };
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.depth);
        mHardware->SetForcedDepth(c.depth);
        ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
        DDInterface& display = Display();

        // A 15-bit desktop also reports 16, since its pixels take two bytes; the masks and bit
        // counts tell 5-5-5 from 5-6-5.
        EXPECT_EQ(c.depth == 32 ? 32 : 16, display.mBitCount);
        const uint32_t masks[3] = {display.mRedMask, display.mGreenMask, display.mBlueMask};
        const int shifts[3] = {display.mRedShift, display.mGreenShift, display.mBlueShift};
        const int bitCounts[3] = {display.mRedBitCount, display.mGreenBitCount, display.mBlueBitCount};
        const int32_t* const clamps[3] = {display.mRedClampTable, display.mGreenClampTable,
                                          display.mBlueClampTable};
        for (int channel = 0; channel < 3; ++channel)
        {
            SCOPED_TRACE(channel);
            EXPECT_EQ(c.masks[channel], masks[channel]);
            EXPECT_EQ(c.shifts[channel], shifts[channel]);
            EXPECT_EQ(c.bitCounts[channel], bitCounts[channel]);
            // 2 * max + 1 entries that saturate at max.
            const int32_t max = (1 << c.bitCounts[channel]) - 1;
            ASSERT_NE(nullptr, clamps[channel]);
            // For a 5-bit channel max is 31: index 30 gives 30, 31 gives 31, and the last index,
            // 62, still gives 31. Two full channel values can thus be added and looked up without
            // a range check.
            EXPECT_EQ(max - 1, clamps[channel][max - 1]);
            EXPECT_EQ(max, clamps[channel][max]);
            EXPECT_EQ(max, clamps[channel][2 * max]);
        }
        EXPECT_EQ(c.red255, display.mRedChannelTable[255]);
        EXPECT_EQ(c.red128, display.mRedChannelTable[128]);
        EXPECT_EQ(c.green255, display.mGreenChannelTable[255]);
        EXPECT_EQ(0, display.mBlueChannelTable[0]);
        if (c.depth == 32)
        {
            EXPECT_EQ(255, display.mRedClampTable[300]);
        }
        DestroyDisplay();
    }
}

TEST_F(DisplayInit, RefreshRateIsClampedAndAnUnknownRateMarksVSyncBroken)
{
    // A reported monitor frequency and what Init makes of it. The rate is held within 60 to 100,
    // and frameMs is 1000 / rate cut to a whole number: 1000 / 75 gives 13. A reported value
    // outside that range marks VSync broken just as a failed query does, so 59 and 120 count but
    // 100 does not.
    struct RefreshCase
    {
        int reported; // -2: the query fails
        uint32_t rate;
        int32_t frameMs;
        bool broken;
    };
    const RefreshCase cases[] = {
        {0, 60, 16, true},   {-2, 60, 16, true}, {120, 100, 10, true},
        {75, 75, 13, false}, {59, 60, 16, true}, {100, 100, 10, false},
    };
    for (const RefreshCase& c : cases)
    {
        SCOPED_TRACE(c.reported);
        // The flag lives in the application, which outlasts the display, so a true left by one
        // case would spoil the next.
        mApp->mVSyncBroken = false;
        if (c.reported == -2)
        {
            mHardware->QueueFailure(Platform::DDrawCall::GetMonitorFrequency, DDERR_UNSUPPORTED);
        }
        else
        {
            mHardware->SetMonitorFrequency(c.reported);
        }
        ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
        EXPECT_EQ(c.rate, Display().mRefreshRate);
        EXPECT_EQ(c.frameMs, Display().mFrameMilliseconds.load());
        EXPECT_EQ(c.broken, mApp->mVSyncBroken);
        DestroyDisplay();
    }
}

TEST_F(DisplayInit, DesktopThatIsNeither16Nor32BitsIsRefusedWithoutErrorText)
{
    for (const int depth : {8, 24})
    {
        SCOPED_TRACE(depth);
        mHardware->SetForcedDepth(depth);
        // Seeded so that the check below can tell a text left alone from one that was cleared:
        // this refusal is told by the result code alone.
        Display().mErrorText = "earlier";
        EXPECT_EQ(DDInterface::RESULT_INVALID_COLORDEPTH, InitWindowed());
        EXPECT_EQ(nullptr, Display().mPrimarySurface);
        EXPECT_EQ("earlier", Display().mErrorText);
        EXPECT_FALSE(Display().mInitialized);
        EXPECT_FALSE(Display().Redraw(nullptr));
        // The cursor thread may still call in; it only records the position.
        Display().MoveCursor(12, 34);
        EXPECT_EQ(12, Display().mCursorX.load());
        DestroyDisplay();
        EXPECT_EQ(0, mHardware->GetLiveObjects().surfaces);
    }
}

// One display object goes through three failed starts and then a good one, so a failed Init must
// leave it fit for another try. Failed starts are not counted, which is why mInitCount ends at 1.
TEST_F(DisplayInit, FullScreenFailuresNameTheStepAndTheCode)
{
    MakeWindow(0, 0);
    {
        // A 24-bit mode is set, but the display refuses to work in it.
        mApp->mFullScreenDepth = 24;
        EXPECT_EQ(DDInterface::RESULT_SURFACE_FAIL, Display().Init(mWindow, false));
        EXPECT_EQ("CreateSurface FullScreen Primary: DDERR_INVALIDPIXELFORMAT", Display().mErrorText);
        // Back to a usable depth for the start at the end, which has to succeed.
        mApp->mFullScreenDepth = 16;
    }
    {
        mHardware->QueueFailure(Platform::DDrawCall::SetDisplayMode, DDERR_UNSUPPORTEDMODE);
        EXPECT_EQ(DDInterface::RESULT_DISPCHANGE_FAIL, Display().Init(mWindow, false));
        EXPECT_EQ("SetDisplayMode FullScreen: DDERR_UNSUPPORTEDMODE", Display().mErrorText);
    }
    {
        // Down first: the clean-up's own call would take the failure.
        Display().Cleanup();
        mHardware->QueueFailure(Platform::DDrawCall::SetCooperativeLevel, DDERR_NOEXCLUSIVEMODE);
        EXPECT_EQ(DDInterface::RESULT_EXCLUSIVE_FAIL, Display().Init(mWindow, false));
        EXPECT_EQ("SetCooperativeLevel FullScreen: DDERR_NOEXCLUSIVEMODE", Display().mErrorText);
    }
    ASSERT_EQ(DDInterface::RESULT_OK, Display().Init(mWindow, false));
    EXPECT_EQ(16, Display().mBitCount);
    EXPECT_NE(nullptr, Display().mBackSurface);
    EXPECT_EQ(1, Display().mInitCount);
}

TEST_F(DisplayInit, RepeatedInitAndCleanupLeaveNoDirectDrawObjects)
{
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    Tern::DDImage* const firstScreen = Display().GetScreenImage();
    ASSERT_NE(nullptr, firstScreen);
    EXPECT_EQ(Display().mDrawSurface, firstScreen->mSurface);
    // Init on a running display replaces what the first start made, with no Cleanup needed in
    // between. If the first start's images stayed registered, the count below would exceed three.
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    EXPECT_EQ(2, Display().mInitCount);
    // The screen and the two cursor areas are the display's live images.
    EXPECT_EQ(3u, Display().mDDImages.size());

    // A surface whose format cannot be checked is given back, not handed out.
    DDSURFACEDESC2 desc = {};
    desc.dwSize = DDSURFACEDESC2_DESIGN_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 8;
    desc.dwHeight = 8;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    // Counted before the call. CreateSurface has a new surface in hand when the query of its
    // format fails, so it must release it, set the out pointer to null and return the query's
    // error.
    const int surfaces = mHardware->GetLiveObjects().surfaces;
    mHardware->QueueFailure(Platform::DDrawCall::GetSurfaceDesc, DDERR_SURFACELOST);
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(DDERR_SURFACELOST, Display().CreateSurface(&desc, &surface, nullptr));
    EXPECT_EQ(nullptr, surface);
    EXPECT_EQ(surfaces, mHardware->GetLiveObjects().surfaces);

    Display().Cleanup();
    EXPECT_FALSE(Display().mInitialized);
    EXPECT_EQ(nullptr, Display().GetScreenImage());
    EXPECT_TRUE(Display().mDDImages.empty());
    const Platform::DDrawLiveObjects live = mHardware->GetLiveObjects();
    EXPECT_EQ(0, live.surfaces);
    EXPECT_EQ(0, live.clippers);
    EXPECT_EQ(0, live.directDraws);

    // With nothing to make it with, a surface is refused, not dereferenced.
    surface = reinterpret_cast<IDirectDrawSurface*>(&desc);
    // The out pointer starts as a non-null value that is no surface, so the null check proves that
    // CreateSurface writes to it even when it refuses.
    EXPECT_TRUE(FAILED(Display().CreateSurface(&desc, &surface, nullptr)));
    EXPECT_EQ(nullptr, surface);
    EXPECT_FALSE(Display().Redraw(nullptr));

    // Up again after the clean-up, and the destructor releases it all.
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    DestroyDisplay();
    EXPECT_EQ(0, mHardware->GetLiveObjects().surfaces);
}

// Returns another code than CreateExFails, so the error text shows which of the two entry points
// was reported.
HRESULT CreateFails(GUID*, IDirectDraw** directDraw, IUnknown*)
{
    *directDraw = nullptr;
    return DDERR_NODIRECTDRAWHW;
}

HRESULT CreateExFails(GUID*, LPVOID* directDraw, REFIID, IUnknown*)
{
    *directDraw = nullptr;
    return DDERR_OUTOFVIDEOMEMORY;
}

TEST_F(DisplayInit, MissingOrFailingEntryPointsGiveCreateFailureAfterThe3DTest)
{
    // A pair of entry points, where null means the function is missing, and the outcome of Init.
    // Without createEx the display can still work through the old interface, and mDirectDraw7
    // stays null. A missing old entry gives the same text as one that fails with
    // DDERR_NODIRECTDRAWHW.
    struct EntryCase
    {
        const char* name;
        LPDIRECTDRAWCREATE create;
        LPDIRECTDRAWCREATEEX createEx;
        DDInterface::Result result;
        const char* errorText;
    };
    const EntryCase cases[] = {
        {"only the old entry", DirectDrawCreate, nullptr, DDInterface::RESULT_OK, ""},
        {"none", nullptr, nullptr, DDInterface::RESULT_DD_CREATE_FAIL,
         "DirectDrawCreate: DDERR_NODIRECTDRAWHW"},
        {"old entry fails", CreateFails, nullptr, DDInterface::RESULT_DD_CREATE_FAIL,
         "DirectDrawCreate: DDERR_NODIRECTDRAWHW"},
        {"new entry fails", DirectDrawCreate, CreateExFails, DDInterface::RESULT_DD_CREATE_FAIL,
         "DirectDrawCreateEx: DDERR_OUTOFVIDEOMEMORY"},
    };
    mApp->mForce3DTest = true;
    for (const EntryCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Has to be in place before the round's first Display() call, which makes the display, and
        // stays until DestroyDisplay has run.
        Platform::ScopedDirectDrawEntryPoints entries({c.create, c.createEx});
        EXPECT_EQ(c.result, InitWindowed());
        EXPECT_EQ(c.errorText, Display().mErrorText);
        EXPECT_EQ(nullptr, Display().mDirectDraw7);
        if (c.result == DDInterface::RESULT_OK)
        {
            // Surfaces come through the old interface.
            EXPECT_NE(nullptr, Display().mDrawSurface);
            EXPECT_NE(nullptr, Display().GetScreenImage());
        }
        else if (c.createEx == nullptr)
        {
            EXPECT_NE(nullptr, Display().mD3DTester) << "the 3D test runs before the failure is reported";
        }
        DestroyDisplay();
    }
}

// Four stages without Direct3D: a start that demands 3D, a start in 2D, an automatic test on a new
// display, and one more display that finds the verdict stored. The fixture's own registry makes
// sure that the first verdict is a fresh one.
TEST_F(DisplayInit, ThreeDWithoutADeviceFailsInitAndIsNeverSwitchedOnByTheTest)
{
    // A machine without Direct3D; the stored choice asks for 3D: the display
    // reports why it cannot.
    mHardware->SetDirect3DAvailable(false);
    const std::string kNoDirect3D =
        "DXError - QueryInterface IID_IDirect3D7: " + Tern::DXErrorName(E_NOINTERFACE);
    Display().mIs3D = true;
    EXPECT_EQ(DDInterface::RESULT_3D_FAIL, InitWindowed());
    // E_NOINTERFACE and DirectSound's DSERR_NOINTERFACE are the same value, which is why a
    // Direct3D failure carries a DS name here.
    EXPECT_EQ("3D init error: QueryInterface IID_IDirect3D7: DSERR_NOINTERFACE", Display().mErrorText);
    // The 2D part is already up when 3D fails: the screen image exists, yet the display does not
    // count as initialized and Redraw refuses.
    EXPECT_FALSE(Display().mInitialized);
    EXPECT_NE(nullptr, Display().GetScreenImage());
    EXPECT_FALSE(Display().Redraw(nullptr));

    // What the application then does: 3D off and up again.
    Display().mIs3D = false;
    EXPECT_EQ(DDInterface::RESULT_OK, InitWindowed());

    // Automatic 3D runs the test once; its verdict keeps 3D off.
    DestroyDisplay();
    mApp->mAutoSwitch3D = true;
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    const Tern::D3DTester* const tester = Display().mD3DTester;
    ASSERT_NE(nullptr, tester);
    EXPECT_EQ(kNoDirect3D, tester->mFailureReason);
    EXPECT_FALSE(Display().mIs3D);
    EXPECT_EQ(1, mApp->mFirstRunHooks) << "a verdict reached afresh";
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    EXPECT_EQ(tester, Display().mD3DTester) << "the test runs once per display";
    EXPECT_EQ(1, mApp->mFirstRunHooks);

    // The next display takes the stored verdict: not a first run.
    DestroyDisplay();
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    ASSERT_NE(nullptr, Display().mD3DTester);
    EXPECT_EQ(kNoDirect3D, Display().mD3DTester->mFailureReason);
    EXPECT_FALSE(Display().mD3DTester->mFirstRun);
    EXPECT_EQ(1, mApp->mFirstRunHooks);
}

// Starting in 3D twice over, with the 3D test run, and cleaning up leaves
// nothing of DirectDraw or Direct3D alive.
TEST_F(DisplayInit, ThreeDStartsAndTheTestLeaveNoObjectAfterCleanup)
{
    mApp->mForce3DTest = true;
    Display().mIs3D = true;
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    ASSERT_NE(nullptr, Display().mD3DTester);
    EXPECT_EQ("", Display().mD3DTester->mFailureReason);
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    EXPECT_TRUE(Display().mIs3D);
    // Two starts and a test have used Direct3D by now, so a count of 1 shows that neither the
    // tester's device nor the one of the first start was kept.
    EXPECT_EQ(1, mHardware->GetLiveObjects().devices);
    Display().Cleanup();
    const Platform::DDrawLiveObjects live = mHardware->GetLiveObjects();
    EXPECT_EQ(0, live.directDraws);
    EXPECT_EQ(0, live.surfaces);
    EXPECT_EQ(0, live.direct3Ds);
    EXPECT_EQ(0, live.devices);
}

// The drawing mode shows in three places that must agree: mDrawInVideoMemory, the surface behind
// the screen image (back surface or draw surface) and that image's mNoSoftwareAccess.
TEST_F(DisplayInit, VideoMemoryDrawingIsRefusedUnder3DAndWithoutVideoMemory)
{
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    DDInterface& display = Display();

    display.SetDrawInVideoMemory(true);
    EXPECT_TRUE(display.mDrawInVideoMemory);
    ASSERT_NE(nullptr, display.mBackSurface);
    EXPECT_EQ(display.mBackSurface, display.GetScreenImage()->mSurface);
    EXPECT_TRUE(display.GetScreenImage()->mNoSoftwareAccess);

    display.mIs3D = true;
    // Under 3D this does more than ignore the request: it takes back the mode switched on above,
    // so the screen image returns to the draw surface and allows software access again.
    display.SetDrawInVideoMemory(true);
    EXPECT_FALSE(display.mDrawInVideoMemory);
    EXPECT_EQ(display.mDrawSurface, display.GetScreenImage()->mSurface);
    EXPECT_FALSE(display.GetScreenImage()->mNoSoftwareAccess);
    display.mIs3D = false;

    // Room for the desktop's primary but not for the window-sized back
    // surface: drawing stays in system memory.
    display.Cleanup();
    // The 1024 x 768 primary at 4 bytes a pixel takes 3145728 bytes, which leaves 4096; a 640 x
    // 480 back surface would need 1228800. Init then clears mDrawInVideoMemory but still succeeds.
    mHardware->SetVideoMemory(1024 * 768 * 4 + 4096);
    display.mDrawInVideoMemory = true;
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    EXPECT_FALSE(display.mDrawInVideoMemory);
    EXPECT_EQ(display.mDrawSurface, display.GetScreenImage()->mSurface);
}

TEST_F(DisplayInit, ErrorTextsAndResultNames)
{
    struct ErrorCase
    {
        HRESULT code;
        const char* text;
    };
    const ErrorCase errors[] = {
        {static_cast<HRESULT>(0x887601C2u), "Lock: DDERR_SURFACELOST"},
        {static_cast<HRESULT>(0x80004003u), "Lock: 80004003"},
    };
    for (const ErrorCase& c : errors)
    {
        EXPECT_TRUE(Display().CheckDXError(c.code, "Lock"));
        EXPECT_EQ(c.text, Display().mErrorText);
    }
    EXPECT_FALSE(Display().CheckDXError(DD_OK, "Blt"));
    // S_FALSE is 1 and not negative, hence a success code; comparing with DD_OK alone would report
    // it as an error.
    EXPECT_FALSE(Display().CheckDXError(S_FALSE, "Blt"));
    EXPECT_EQ("Lock: 80004003", Display().mErrorText) << "a success leaves the last failure";

    const char* const names[] = {"RESULT_OK",
                                 "RESULT_FAIL",
                                 "RESULT_DD_CREATE_FAIL",
                                 "RESULT_SURFACE_FAIL",
                                 "RESULT_EXCLUSIVE_FAIL",
                                 "RESULT_DISPCHANGE_FAIL",
                                 "RESULT_INVALID_COLORDEPTH"};
    // The position in names is the numeric value, so this also pins the order of the first seven
    // results.
    for (int code = 0; code < 7; ++code)
    {
        EXPECT_EQ(names[code], DDInterface::GetResultName(code));
    }
    EXPECT_EQ("RESULT_UNKNOWN", DDInterface::GetResultName(DDInterface::RESULT_3D_FAIL));
    EXPECT_EQ("RESULT_UNKNOWN", DDInterface::GetResultName(-1));
}

TEST_F(DisplayInit, TheApplicationsImageServicesFollowTheRunningDisplay)
{
    // Differs from the 32 bits of the format used without a display, so the bit count tells which
    // of the two GetNativeDisplay returned.
    mHardware->SetForcedDepth(16);
    Tern::ImageServices& services = *mApp;
    DDInterface& display = Display();
    EXPECT_EQ(&display.mCritSect, &services.GetDisplayLock());
    // Not started yet: the images keep the format they had without a display.
    EXPECT_NE(static_cast<const Tern::NativeDisplay*>(&display), services.GetNativeDisplay());
    EXPECT_EQ(32, services.GetNativeDisplay()->mBitCount);

    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    EXPECT_EQ(static_cast<const Tern::NativeDisplay*>(&display), services.GetNativeDisplay());
    EXPECT_EQ(display.mRedClampTable, services.GetRedClampTable());
    EXPECT_EQ(display.mGreenClampTable, services.GetGreenClampTable());
    EXPECT_EQ(display.mBlueClampTable, services.GetBlueClampTable());
    EXPECT_FALSE(services.Is3DAccelerated());

    // The shell's cursor choice reaches the display.
    Tern::MemoryImage* const picture = MakeCursorPicture(0xFFFFFFFFu);
    mApp->mCustomCursorsEnabled = true;
    mApp->mMouseIn = true;
    mApp->mCursorImages[Tern::CURSOR_ARROW] = picture;
    mApp->SetCursorId(Tern::CURSOR_ARROW);
    EXPECT_EQ(picture, display.mCursorImage);
    // The fixture owns the picture and frees it first in TearDown, before the display and the
    // application. Clearing the entry and choosing a cursor without a picture leaves neither of
    // them pointing at it.
    mApp->mCursorImages[Tern::CURSOR_ARROW] = nullptr;
    mApp->SetCursorId(Tern::CURSOR_POINTER);
    EXPECT_EQ(nullptr, display.mCursorImage);
}

} // namespace
