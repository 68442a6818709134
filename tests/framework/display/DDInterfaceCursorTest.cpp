/*
 * Checks that the software cursor can move between frames without leaving traces or disturbing the
 * program's own picture. The fixture shows a known background with a one-colour cursor, and after
 * each move the presented frame is compared pixel by pixel with what the background and cursor
 * should give. A move goes through MoveCursor and becomes visible with the next
 * PresentScreenIfChanged on the main thread, while Redraw draws a whole frame with the cursor at
 * its recorded position. Further tests cover moves from a second thread, moves during a present,
 * the state without a picture and the making of the picture's caches.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "platform/ddraw/VirtualScreen.h"
#include "tests/framework/display/DDInterfaceTestSupport.h"

namespace
{

using DisplayTest::DisplayFixture;
using DisplayTest::Pattern;
using DisplayTest::ToNative;
using Tern::DDInterface;

// The low three bits of each channel are clear, so cutting to five or six bits loses nothing: 0x08
// becomes 1, and 0xF8 becomes 31, or 62 in a six-bit green.
constexpr uint32_t kCursorColor = 0xFF08F8F8u; // exact in 565 and 555

class DisplayCursor : public DisplayFixture
{
protected:
    // A windowed display at (left, top) with the background drawn, a cursor
    // picture set and one frame presented with the cursor at (x, y).
    void PresentWithCursorAt(int left, int top, int x, int y)
    {
        // The display must exist before its format can be read, and both checks below convert
        // their expected colours with that format.
        ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed(left, top));
        DrawBackground();
        mFormat = DisplayFormat();
        EXPECT_TRUE(Display().SetCursorImage(MakeCursorPicture(kCursorColor)));
        // The position is written directly and not through MoveCursor, so that the first cursor on
        // the screen is the one Redraw draws.
        Display().mCursorX = x;
        Display().mCursorY = y;
        ASSERT_TRUE(Display().Redraw(nullptr));
    }

    // The window's picture as the presenter shows it holds the background
    // and the cursor at (x, y), nothing else: every pixel on the desktop.
    void ExpectScreenShowsCursorAt(int x, int y)
    {
        const Platform::PresentFrame& frame = mPresenter.GetFrame();
        // Counting stops at five, so that a wholly wrong frame doesn't flood the log.
        int wrong = 0;
        for (int wy = 0; wy < frame.height && wrong < 5; ++wy)
        {
            for (int wx = 0; wx < frame.width && wrong < 5; ++wx)
            {
                // Window pixels outside the 1024 x 768 desktop are skipped. For a frame at 900,
                // 600 these are the columns from 124 and the rows from 168.
                const int sx = frame.screenX + wx;
                const int sy = frame.screenY + wy;
                if (sx < 0 || sy < 0 || sx >= 1024 || sy >= 768)
                {
                    continue;
                }
                const uint32_t expected =
                    CursorCovers(x, y, wx, wy) ? ToNative(kCursorColor, mFormat) : Pattern(wx, wy, mFormat);
                // The unused byte of a 32-bit pixel may hold anything.
                const uint32_t shown = mPresenter.GetPixel(wx, wy) & ColorBits();
                if (shown != expected)
                {
                    ++wrong;
                    ADD_FAILURE() << "pixel " << wx << "," << wy << " is " << std::hex << shown
                                  << ", expected " << expected << " (cursor at " << std::dec << x << "," << y
                                  << ")";
                }
            }
        }
    }

    // The frame drawn by the program never keeps a cursor.
    void ExpectDrawSurfaceClean()
    {
        // The cursor belongs on the screen only. If it got into the draw surface, the next frame
        // would carry it along as part of the background.
        DisplayTest::WithLocked(Display().mDrawSurface,
                                [&](uint8_t* pixels, int pitch, int bytes, int width, int height)
                                {
                                    int wrong = 0;
                                    for (int y = 0; y < height && wrong < 5; ++y)
                                    {
                                        for (int x = 0; x < width && wrong < 5; ++x)
                                        {
                                            // Starts at 0 because only the pixel's own bytes are
                                            // copied in: two on a 16-bit surface, which leaves the
                                            // upper half clear.
                                            uint32_t v = 0;
                                            memcpy(&v,
                                                   pixels +
                                                       static_cast<size_t>(y) * static_cast<size_t>(pitch) +
                                                       static_cast<size_t>(x) * static_cast<size_t>(bytes),
                                                   static_cast<size_t>(bytes));
                                            if ((v & ColorBits()) != Pattern(x, y, mFormat))
                                            {
                                                ++wrong;
                                                ADD_FAILURE() << "draw surface " << x << "," << y;
                                            }
                                        }
                                    }
                                });
    }

    // The bits that carry colour: 0xFFFF for 565 and 0x7FFF for 555. While mFormat is still empty
    // the mask is 0, so it must be set before any comparison.
    uint32_t ColorBits() const { return mFormat.dwRBitMask | mFormat.dwGBitMask | mFormat.dwBBitMask; }

    // Taken from the display once that exists; a test that doesn't use PresentWithCursorAt sets it
    // itself.
    DDPIXELFORMAT mFormat = {};
};

struct PathCase
{
    const char* name;
    int depth;
    POINT window;
    std::vector<POINT> path; // the first is where the frame drew it
};

TEST_F(DisplayCursor, MovesBetweenFramesLeaveNoResidue)
{
    // The paths differ in how the old and the new cursor square lie to each other: overlapping,
    // touching when the step is 64 pixels, as from 200 to 264, or far apart. The repeated 103, 92
    // is a move to the same place, and -20 puts part of the square outside the display.
    const PathCase cases[] = {
        {"small steps", 32, {100, 50}, {{100, 100}, {110, 105}, {103, 92}, {103, 92}, {90, 120}}},
        {"a step of exactly one square", 32, {100, 50}, {{200, 200}, {264, 210}, {200, 146}}},
        {"far jumps", 32, {100, 50}, {{300, 300}, {500, 100}, {20, 400}}},
        {"display corners", 32, {100, 50}, {{0, 0}, {5, 3}, {639, 479}, {620, 470}, {-20, 240}}},
        {"565", 16, {100, 50}, {{100, 100}, {130, 90}, {400, 300}}},
        {"555", 15, {100, 50}, {{100, 100}, {70, 130}, {0, 479}}},
        {"window past the desktop's corner", 32, {900, 600}, {{100, 140}, {120, 160}, {60, 100}, {124, 168}}},
    };
    for (const PathCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Must come before the display is made, which takes its format from the desktop.
        mHardware->SetForcedDepth(c.depth);
        PresentWithCursorAt(c.window.x, c.window.y, c.path[0].x, c.path[0].y);
        ExpectScreenShowsCursorAt(c.path[0].x, c.path[0].y);
        ExpectDrawSurfaceClean();
        for (size_t i = 1; i < c.path.size(); ++i)
        {
            SCOPED_TRACE(i);
            // No Redraw here: the move alone has to restore the old square and draw the new one.
            Display().MoveCursor(c.path[i].x, c.path[i].y);
            Platform::PresentScreenIfChanged();
            ExpectScreenShowsCursorAt(c.path[i].x, c.path[i].y);
        }
        // The next frame takes the cursor up where it was left.
        ASSERT_TRUE(Display().Redraw(nullptr));
        ExpectScreenShowsCursorAt(c.path.back().x, c.path.back().y);
        ExpectDrawSurfaceClean();

        // Each case needs a new display for its depth and window position. The display goes before
        // the window it draws in, and the handle is cleared because it no longer names a window.
        DestroyDisplay();
        DestroyWindow(mWindow);
        mWindow = nullptr;
    }
}

TEST_F(DisplayCursor, AMoveOnTheCursorThreadReachesThePresenterThroughThePump)
{
    PresentWithCursorAt(100, 50, 100, 100);
    const int shown = mPresenter.GetPresentCount();

    std::thread cursorThread([this] { Display().MoveCursor(140, 130); });
    // Joined before the checks, so the move is complete and a missing present is not just a late
    // one.
    cursorThread.join();
    EXPECT_EQ(shown, mPresenter.GetPresentCount()) << "only the main thread presents";
    // The cursor is already drawn at its new place, though the presenter has yet to show it.
    EXPECT_EQ(140, Display().mDrawnCursorX.load());

    // Returns true because the thread's move marked the screen as changed.
    EXPECT_TRUE(Platform::PresentScreenIfChanged());
    ExpectScreenShowsCursorAt(140, 130);
}

TEST_F(DisplayCursor, WhilePresentingAMoveIsOnlyRecorded)
{
    PresentWithCursorAt(100, 50, 100, 100);
    mHardware->ClearCallLog();
    mHardware->SetCallLogging(true);
    // Set by hand to act as a present in progress, which lets the test look at that moment without
    // a second thread.
    Display().mPresenting = true;
    Display().MoveCursor(200, 220);
    Display().mPresenting = false;
    // The move made no DirectDraw call at all; it only stored the new position, and the drawn
    // position stays at 100.
    EXPECT_TRUE(mHardware->GetCallLog().empty());
    EXPECT_EQ(200, Display().mCursorX.load());
    EXPECT_EQ(220, Display().mCursorY.load());
    EXPECT_EQ(100, Display().mDrawnCursorX.load());

    // The next frame picks up the recorded position.
    ASSERT_TRUE(Display().Redraw(nullptr));
    ExpectScreenShowsCursorAt(200, 220);
}

TEST_F(DisplayCursor, WithoutAPictureNothingIsSavedOrDrawn)
{
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    DrawBackground();
    mFormat = DisplayFormat();
    Tern::Image* const picture = MakeCursorPicture(kCursorColor);
    // The result tells whether the picture changed: null over null and the same picture twice give
    // false, while setting and removing a picture give true.
    EXPECT_FALSE(Display().SetCursorImage(nullptr)) << "no picture already";
    EXPECT_TRUE(Display().SetCursorImage(picture));
    EXPECT_FALSE(Display().SetCursorImage(picture));
    EXPECT_TRUE(Display().SetCursorImage(nullptr));

    // Set by hand to look like a saved square left from before. Without a picture a move must drop
    // it, or a later restore would copy old pixels onto the screen.
    Display().mCursorAreaSaved = true;
    Display().MoveCursor(50, 60);
    EXPECT_FALSE(Display().mCursorAreaSaved);
    mHardware->ClearCallLog();
    mHardware->SetCallLogging(true);
    Display().RestoreUnderCursor(Display().mDrawSurface, false);
    Display().MoveCursor(70, 80);
    // Neither the restore nor the move copied anything.
    EXPECT_EQ(0, mHardware->CountCalls(Platform::DDrawCall::Blt));
    ASSERT_TRUE(Display().Redraw(nullptr));
    // A position far outside the window, so that every pixel is expected to be background.
    ExpectScreenShowsCursorAt(-1000, -1000);
}

TEST_F(DisplayCursor, ThePicturesCachesAreMadeOnTheMainThread)
{
    PresentWithCursorAt(100, 50, 100, 100);
    // The display was rebuilt and the application dropped the caches: the
    // cursor thread must not be the one to make them again.
    mCursorPicture->DropNativeCaches();
    // Makes sure the caches are really gone; otherwise the check after InitWindowed would prove
    // nothing.
    ASSERT_EQ(nullptr, mCursorPicture->mNativeAlphaData);
    ASSERT_EQ(DDInterface::RESULT_OK, InitWindowed());
    EXPECT_NE(nullptr, mCursorPicture->mNativeAlphaData);

    // Removed first, because setting the picture that is already set changes nothing and returns
    // false.
    Display().SetCursorImage(nullptr);
    mCursorPicture->DropNativeCaches();
    EXPECT_TRUE(Display().SetCursorImage(mCursorPicture.get()));
    EXPECT_NE(nullptr, mCursorPicture->mNativeAlphaData);
}

TEST_F(DisplayCursor, TheCursorThreadRunsAlongsideDrawingAndPresenting)
{
    PresentWithCursorAt(100, 50, 100, 100);
    Tern::DDImage* const screen = Display().GetScreenImage();
    std::atomic<bool> done{false};
    std::thread cursorThread(
        [&]
        {
            // Stays within 50 to 549 across and 60 to 439 down, so the cursor is always inside the
            // display. The steps 7 and 13 make the squares overlap at times and jump back when
            // they wrap.
            for (int i = 0; !done; ++i)
            {
                Display().MoveCursor(50 + (i * 7) % 500, 60 + (i * 13) % 380);
            }
        });
    for (int frame = 0; frame < 40; ++frame)
    {
        // The widget pass keeps the screen locked while images make their
        // surfaces, which takes the display lock.
        ASSERT_TRUE(screen->LockSurface());
        // Made while the screen is locked. If the cursor thread took the display lock and the
        // screen in the opposite order, the two threads could wait for each other here for ever.
        Tern::DDImage sprite(&Display());
        sprite.SetBits(std::vector<uint32_t>(8 * 8, 0xFF102030u).data(), 8, 8);
        EXPECT_TRUE(sprite.GenerateSurface());
        ASSERT_TRUE(screen->UnlockSurface());
        Tern::Graphics graphics(screen);
        graphics.DrawImage(&sprite, frame * 5, frame * 3);
        // The main thread writes the position too, while the cursor thread moves it. The final
        // place depends on timing, so no pixels are compared; the test asks that every call
        // succeeds and that the loop ends.
        Display().mCursorX = 300 - frame;
        EXPECT_TRUE(Display().Redraw(nullptr));
        Platform::PresentScreenIfChanged();
    }
    // Must be set before the join, since the thread's loop ends only on this flag.
    done = true;
    cursorThread.join();
}

} // namespace
