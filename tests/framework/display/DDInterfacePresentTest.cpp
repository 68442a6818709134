/*
 * Presents frames through Redraw and checks what reached the primary surface, both by the logged
 * DirectDraw calls and by the pixels the memory presenter received. A typical test starts the
 * display, fills the draw surface with a pattern, and clears and enables the call log around one
 * Redraw. The vertical sync tests script the beam with queued scan lines or a handler, and the
 * handlers advance a fake clock so that time limits are reached without real waiting.
 */
#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/Rect.h"
#include "platform/ddraw/VirtualScreen.h"
#include "tests/framework/display/DDInterfaceTestSupport.h"

namespace
{

using DisplayTest::DisplayFixture;
using DisplayTest::Pattern;
using Platform::DDrawCall;
using Platform::DDrawCallRecord;
using Tern::DDInterface;

class DisplayPresent : public DisplayFixture
{
protected:
    // The Blt calls of the last frame onto the primary.
    std::vector<DDrawCallRecord> PrimaryBlts()
    {
        // The log holds what was recorded since the last ClearCallLog, so a test clears it before
        // Redraw to get a single frame.
        std::vector<DDrawCallRecord> blts;
        for (const DDrawCallRecord& record : mHardware->GetCallLog())
        {
            if (record.call == DDrawCall::Blt && record.surface == Display().mPrimarySurface)
            {
                blts.push_back(record);
            }
        }
        return blts;
    }

    // Both fields matter: Redraw watches the beam when mWaitForVSync is set and mSoftVSyncWait is
    // not. With both set it does not wait here at all.
    void WaitForVSync()
    {
        mApp->mWaitForVSync = true;
        mApp->mSoftVSyncWait = false;
    }
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(DisplayPresent, AFrameLandsAtTheClientOriginInOneBlit)
{
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed(100, 50));
    DrawBackground();
    const DDPIXELFORMAT format = DisplayFormat();

    // Waiting asked for but paced by the clock, and the other way round:
    // neither waits.
    const bool waitSettings[2][2] = {{false, false}, {true, true}};
    for (const auto& setting : waitSettings)
    {
        mApp->mWaitForVSync = setting[0];
        mApp->mSoftVSyncWait = setting[1];
        mHardware->ClearCallLog();
        mHardware->SetCallLogging(true);
        const int shown = mPresenter.GetPresentCount();
        ASSERT_TRUE(Display().Redraw(nullptr));
        mHardware->SetCallLogging(false);

        EXPECT_EQ(1, mHardware->CountCalls(DDrawCall::Blt)) << "no cursor picture: the frame blit only";
        EXPECT_EQ(0, mHardware->CountCalls(DDrawCall::GetScanLine));
        EXPECT_EQ(0, mHardware->CountCalls(DDrawCall::WaitForVerticalBlank));
        const std::vector<DDrawCallRecord> blts = PrimaryBlts();
        ASSERT_EQ(1u, blts.size());
        // The 640 x 480 window starts at (100, 50), so right is 100 + 640 = 740 and bottom is 50 +
        // 480 = 530, both exclusive.
        EXPECT_TRUE(SameRect(RECT{100, 50, 740, 530}, blts[0].destRect));
        EXPECT_TRUE(SameRect(RECT{0, 0, 640, 480}, blts[0].sourceRect));
        EXPECT_EQ(static_cast<DWORD>(DDBLT_WAIT), blts[0].flags);

        ASSERT_EQ(shown + 1, mPresenter.GetPresentCount());
        const Platform::PresentFrame& frame = mPresenter.GetFrame();
        EXPECT_EQ(100, frame.screenX);
        EXPECT_EQ(50, frame.screenY);
        ASSERT_EQ(640, frame.width);
        for (const POINT p : {POINT{0, 0}, POINT{639, 0}, POINT{313, 217}, POINT{639, 479}})
        {
            EXPECT_EQ(Pattern(p.x, p.y, format), mPresenter.GetPixel(p.x, p.y)) << p.x << "," << p.y;
        }
    }
}

TEST_F(DisplayPresent, AWindowPartlyOffTheDesktopStillPresents)
{
    // The desktop is 1024 x 768.
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed(-200, 500));
    DrawBackground();
    const DDPIXELFORMAT format = DisplayFormat();
    ASSERT_TRUE(Display().Redraw(nullptr));

    const Platform::PresentFrame& frame = mPresenter.GetFrame();
    EXPECT_EQ(-200, frame.screenX);
    // Frame pixels count from the window's corner: x 200 falls on desktop column -200 + 200 = 0,
    // and y 267 on row 500 + 267 = 767, the last one. One step further left or down is off the
    // desktop and reads 0.
    EXPECT_EQ(Pattern(200, 0, format), mPresenter.GetPixel(200, 0));
    EXPECT_EQ(Pattern(639, 267, format), mPresenter.GetPixel(639, 267));
    EXPECT_EQ(0u, mPresenter.GetPixel(199, 0)) << "left of the desktop";
    EXPECT_EQ(0u, mPresenter.GetPixel(300, 268)) << "below the desktop";
}

TEST_F(DisplayPresent, NothingIsPresentedBeforeInitAndAFailedBlitIsReported)
{
    MakeWindow(0, 0);
    mHardware->SetCallLogging(true);
    // Before Init, Redraw returns false without one DirectDraw call and without an error text.
    EXPECT_FALSE(Display().Redraw(nullptr));
    EXPECT_TRUE(mHardware->GetCallLog().empty());
    EXPECT_TRUE(Display().mErrorText.empty());

    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    // Queued after Init, so the frame's own blit takes it.
    mHardware->QueueFailure(DDrawCall::Blt, DDERR_SURFACELOST);
    EXPECT_FALSE(Display().Redraw(nullptr));
    EXPECT_EQ("Redraw Windowed: DDERR_SURFACELOST", Display().mErrorText);
    EXPECT_FALSE(Display().mPresenting.load());
}

TEST_F(DisplayPresent, ThreeFailedScanLineWaitsSwitchToTheVerticalBlank)
{
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    WaitForVSync();
    // The scan line is not supported: every first poll fails.
    for (int frame = 1; frame <= 5; ++frame)
    {
        SCOPED_TRACE(frame);
        mHardware->ClearCallLog();
        mHardware->SetCallLogging(true);
        ASSERT_TRUE(Display().Redraw(nullptr));
        mHardware->SetCallLogging(false);
        // Frames 1 to 3 poll once, fail and fall back to WaitForVerticalBlank. From frame 4 on,
        // the count of 3 sends Redraw straight to that wait, so the count grows no further.
        EXPECT_EQ(frame <= 3 ? 1 : 0, mHardware->CountCalls(DDrawCall::GetScanLine));
        EXPECT_EQ(1, mHardware->CountCalls(DDrawCall::WaitForVerticalBlank));
        EXPECT_EQ(1u, PrimaryBlts().size());
        EXPECT_EQ(frame < 3 ? frame : 3, Display().mScanWaitFailures);
    }
}

TEST_F(DisplayPresent, ABeamThatNeverCrossesTheSplitCountsOneFailureAfter200Ms)
{
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed(100, 50));
    WaitForVSync();
    int polls = 0;
    // Always below the split (50 + 240), 30 ms a poll.
    mHardware->SetScanLineHandler(
        [&](DWORD* line)
        {
            ++polls;
            mClock.Advance(30);
            *line = 600;
            return DD_OK;
        });
    const DWORD start = mClock.Milliseconds();
    ASSERT_TRUE(Display().Redraw(nullptr));
    // Six polls make 180 ms, still under the limit; the seventh makes 210 and ends the wait.
    // Redraw succeeds all the same.
    EXPECT_EQ(7, polls);
    EXPECT_GE(mClock.Milliseconds() - start, 200u);
    EXPECT_EQ(1, Display().mScanWaitFailures);
}

TEST_F(DisplayPresent, ASplitFrameCopiesTheAreaInTwoHalvesAndResetsTheFailures)
{
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed(100, 50));
    DrawBackground();
    const DDPIXELFORMAT format = DisplayFormat();
    WaitForVSync();
    // Still below the limit of three, so the scan line is polled; a split that works has to bring
    // the count back to 0.
    Display().mScanWaitFailures = 2;

    // Above the split, then past it; then a new frame starts.
    struct SplitCase
    {
        const char* name;
        bool secondWaitFails;
    };
    for (const SplitCase c : {SplitCase{"new frame seen", false}, SplitCase{"second wait fails", true}})
    {
        SCOPED_TRACE(c.name);
        mHardware->QueueScanLine(DD_OK, 10);
        mHardware->QueueScanLine(DDERR_VERTICALBLANKINPROGRESS, 0);
        if (c.secondWaitFails)
        {
            // Failing polls are repeated; the clock bounds the wait.
            mHardware->SetScanLineHandler(
                [&](DWORD*)
                {
                    mClock.Advance(50);
                    return DDERR_GENERIC;
                });
        }
        else
        {
            mHardware->QueueScanLine(DDERR_GENERIC, 0);
            mHardware->QueueScanLine(DD_OK, 5);
        }
        mHardware->ClearCallLog();
        mHardware->SetCallLogging(true);
        Tern::Rect area(10, 100, 200, 300);
        ASSERT_TRUE(Display().Redraw(&area));
        mHardware->SetCallLogging(false);
        mHardware->SetScanLineHandler(nullptr);

        // Stays 0 in the second case too: a second wait that runs out of time is not counted as a
        // failure.
        EXPECT_EQ(0, Display().mScanWaitFailures);
        EXPECT_EQ(0, mHardware->CountCalls(DDrawCall::WaitForVerticalBlank));
        const std::vector<DDrawCallRecord> blts = PrimaryBlts();
        ASSERT_EQ(2u, blts.size());
        // Split at half the display's height (240) below the area's top.
        EXPECT_TRUE(SameRect(RECT{110, 150, 310, 390}, blts[0].destRect));
        // The area is given as x, y, width and height, so it spans rows 100 to 400. The split is
        // at 100 + 240 = 340, which leaves 240 rows for the first blit and 60 for the second.
        EXPECT_TRUE(SameRect(RECT{10, 100, 210, 340}, blts[0].sourceRect));
        EXPECT_TRUE(SameRect(RECT{110, 390, 310, 450}, blts[1].destRect));
        EXPECT_TRUE(SameRect(RECT{10, 340, 210, 400}, blts[1].sourceRect));
        EXPECT_EQ(Pattern(10, 339, format), mPresenter.GetPixel(10, 339));
        EXPECT_EQ(Pattern(209, 340, format), mPresenter.GetPixel(209, 340));
    }
}

TEST_F(DisplayPresent, FullScreenFlipsWithTheCursorAndAPopupGetsAPlainBlit)
{
    MakeWindow(0, 0);
    ASSERT_EQ(DDInterface::RESULT_OK, Display().Init(mWindow, false));
    DrawBackground();
    const DDPIXELFORMAT format = DisplayFormat();
    const uint32_t red = 0xFFF80000u;
    Display().SetCursorImage(MakeCursorPicture(red));
    Display().mCursorX = 300;
    Display().mCursorY = 200;

    mHardware->ClearCallLog();
    mHardware->SetCallLogging(true);
    ASSERT_TRUE(Display().Redraw(nullptr));
    mHardware->SetCallLogging(false);
    EXPECT_EQ(1, mHardware->CountCalls(DDrawCall::Flip));
    EXPECT_TRUE(Display().mCursorAreaSaved);
    EXPECT_TRUE(mPresenter.GetFrame().fullScreen);
    // The 16 x 16 picture has its mouse point at (8, 8), so a cursor at (300, 200) puts its opaque
    // corner at (292, 192). The point (300, 201) is picture pixel (8, 9), which is transparent, so
    // the background shows.
    EXPECT_EQ(DisplayTest::ToNative(red, format), mPresenter.GetPixel(292, 192));
    EXPECT_EQ(Pattern(300, 201, format), mPresenter.GetPixel(300, 201));

    mApp->mSystemPopupShown = true;
    mHardware->ClearCallLog();
    mHardware->SetCallLogging(true);
    ASSERT_TRUE(Display().Redraw(nullptr));
    mHardware->SetCallLogging(false);
    // While a system popup is shown, the frame is copied onto the primary instead of flipped.
    EXPECT_EQ(0, mHardware->CountCalls(DDrawCall::Flip));
    EXPECT_EQ(1u, PrimaryBlts().size());
    EXPECT_FALSE(Display().mCursorAreaSaved) << "no cursor went out with the frame";
}

} // namespace
