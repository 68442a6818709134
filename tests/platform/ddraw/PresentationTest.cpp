/*
 * Checks that drawing to a DirectDraw primary surface hands the right picture to the installed
 * presenter, at the right moment and from the right thread. Shared helpers create a window, a
 * primary clipped to it and a patterned draw surface. A test then blits, flips or locks and
 * compares the frame description, pixels and presentation count that the presenter received. The
 * window must exist before the primary is clipped to it, and the surfaces are let go before it is
 * destroyed. Further tests follow the full-screen state through mode changes and draw to one
 * primary from two threads.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ddraw/VirtualScreen.h"
#include "platform/ddraw/internal/InstalledPresenter.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/WindowBridge.h"
#include "tests/platform/ddraw/DDrawTestSupport.h"

namespace
{

using DDrawTest::DDrawFixture;
using DDrawTest::FillSolid;
using DDrawTest::FillSurface;
using DDrawTest::OffscreenDesc;
using DDrawTest::Ref;

// Gives each position its own colour while x stays below 4096 and y below 2048, so a shifted or
// swapped pixel shows up. Pixel (17, 123) becomes 0x87B011. Bit 23 keeps even (0, 0) from being 0,
// the value the tests expect where nothing was drawn.
uint32_t FramePattern(int x, int y)
{
    return (static_cast<uint32_t>(y) << 12) | static_cast<uint32_t>(x) | 0x800000u;
}

LPCSTR WindowClass()
{
    // The static initialiser runs once per process, since registering the same class name a second
    // time would fail. Later calls only return the name.
    static const bool registered = []
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "KrvDDrawTestWindow";
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return "KrvDDrawTestWindow";
}

class Presentation : public DDrawFixture
{
protected:
    void TearDown() override
    {
        // The surfaces go first, while the window that the primary's clipper refers to still
        // exists. The base class is torn down last because the surfaces were made from its
        // DirectDraw object.
        mDraw.Reset();
        mPrimary.Reset();
        if (mWindow != nullptr)
        {
            DestroyWindow(mWindow);
        }
        DDrawFixture::TearDown();
    }

    // A window at (x, y), the desktop's primary clipped to it, and a
    // window-sized draw surface holding FramePattern.
    void ShowWindowAt(int x, int y, int width, int height)
    {
        // A popup window has no frame or title bar, so its client area is exactly width x height
        // and starts at (x, y). The tests rely on this when they turn desktop positions into
        // picture positions.
        mWindow = CreateWindowExA(0, WindowClass(), "Present", WS_POPUP | WS_VISIBLE, x, y, width, height,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, mWindow);
        MakePrimary(mWindow);
        *mDraw.Out() = MakeSurface(OffscreenDesc(width, height));
        FillSurface(mDraw.Get(), FramePattern);
    }

    // Creates the windowed kind of primary, with no back buffer, and attaches a clipper bound to
    // the window. A null window is allowed and leaves the clipper without one, which the
    // whole-screen test uses.
    void MakePrimary(HWND window)
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(DD_OK, mDirectDraw->CreateSurface(&desc, mPrimary.Out(), nullptr));
        Ref<IDirectDrawClipper> clipper;
        ASSERT_EQ(DD_OK, mDirectDraw->CreateClipper(0, clipper.Out(), nullptr));
        ASSERT_EQ(DD_OK, clipper->SetHWnd(0, window));
        // SetClipper takes its own reference, so the clipper outlives the local Ref that is
        // released on return.
        ASSERT_EQ(DD_OK, mPrimary->SetClipper(clipper.Get()));
    }

    // What a frame presentation does: the draw surface onto the primary at
    // the window's client origin.
    HRESULT BlitFrame()
    {
        POINT origin = {0, 0};
        RECT client = {};
        EXPECT_TRUE(ClientToScreen(mWindow, &origin));
        EXPECT_TRUE(GetClientRect(mWindow, &client));
        // GetClientRect starts at (0, 0), so right and bottom are the client's width and height. A
        // 320 x 240 window at (100, 50) gives {100, 50, 420, 290}, the same size as the source, so
        // nothing is stretched.
        RECT dest = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        return mPrimary->Blt(&dest, mDraw.Get(), &client, DDBLT_WAIT, nullptr);
    }

    HWND mWindow = nullptr;
    Ref<IDirectDrawSurface7> mPrimary;
    Ref<IDirectDrawSurface7> mDraw;
};

TEST_F(Presentation, AFrameBlittedToThePrimaryShowsTheWindowsPart)
{
    ShowWindowAt(100, 50, 320, 240);
    // Logging starts after the setup, so the count below covers the frame's blit alone.
    mHardware->SetCallLogging(true);
    ASSERT_EQ(DD_OK, BlitFrame());

    EXPECT_EQ(1, mHardware->CountCalls(Platform::DDrawCall::Blt));
    ASSERT_EQ(1, mPresenter.GetPresentCount());
    const Platform::PresentFrame& frame = mPresenter.GetFrame();
    EXPECT_EQ(mWindow, frame.window);
    EXPECT_EQ(320, frame.width);
    EXPECT_EQ(240, frame.height);
    EXPECT_EQ(100, frame.screenX);
    EXPECT_EQ(50, frame.screenY);
    EXPECT_FALSE(frame.fullScreen);
    EXPECT_EQ(32u, frame.format.dwRGBBitCount);
    // Three corners and one inner pixel, in coordinates counted from the window's corner and not
    // from the desktop's.
    for (const POINT p : {POINT{0, 0}, POINT{319, 0}, POINT{17, 123}, POINT{319, 239}})
    {
        EXPECT_EQ(FramePattern(p.x, p.y), mPresenter.GetPixel(p.x, p.y)) << p.x << "," << p.y;
    }
}

// Keeps one picture's memory from frame to frame, as a window's image does,
// and notes the band of rows each picture says changed.
class KeepingPresenter : public Platform::MemoryPresenter
{
public:
    void* BeginFrame(const Platform::PresentFrame& frame, int* pitch) override
    {
        *pitch = frame.width * 4;
        // With an unchanged frame size, resize leaves the old pixels in place, so rows that are
        // not sent again still hold the previous picture. The returned pointer holds only until a
        // frame of another size arrives.
        mPixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
        return mPixels.data();
    }
    void EndFrame(int changedTop, int changedBottom) override
    {
        // The bottom row is exclusive: {17, 31} means rows 17 to 30, and {0, 0} means that no row
        // changed.
        mBands.push_back({changedTop, changedBottom});
    }

    std::vector<uint32_t> mPixels;
    std::vector<std::pair<int, int>> mBands;
};

TEST_F(Presentation, OnlyTheRowsThatChangedAreSentOn)
{
    KeepingPresenter keeping;
    // Puts the fixture's presenter back even when an ASSERT leaves the test early. It is declared
    // after keeping and so destroyed before it, which means the installed pointer never outlives
    // its object.
    struct Reinstall
    {
        Platform::Presenter* previous;
        ~Reinstall() { Platform::SetPresenter(previous); }
    } reinstall{&mPresenter};
    Platform::SetPresenter(&keeping);
    ShowWindowAt(100, 50, 320, 240);
    ASSERT_EQ(DD_OK, BlitFrame());
    ASSERT_EQ(DD_OK, BlitFrame());
    // Rows 17 to 30 of the next picture differ, by one pixel at the ends.
    FillSurface(mDraw.Get(), [](int x, int y)
                { return (y == 17 && x == 319) || (y == 30 && x == 0) ? 0x123456u : FramePattern(x, y); });
    ASSERT_EQ(DD_OK, BlitFrame());

    // The first picture is new from top to bottom, the identical second one still ends its frame
    // but with an empty band, and the third covers the two changed pixels and the rows between
    // them.
    const std::vector<std::pair<int, int>> want = {{0, 240}, {0, 0}, {17, 31}};
    EXPECT_EQ(want, keeping.mBands);
    ASSERT_EQ(320u * 240u, keeping.mPixels.size());
    EXPECT_EQ(0x123456u, keeping.mPixels[17 * 320 + 319]);
    EXPECT_EQ(0x123456u, keeping.mPixels[30 * 320]);
    // Row 20 lies inside the band but did not change, and the last pixel lies outside it. Both
    // must still show the pattern.
    EXPECT_EQ(FramePattern(5, 20), keeping.mPixels[20 * 320 + 5]);
    EXPECT_EQ(FramePattern(319, 239), keeping.mPixels.back());
}

TEST_F(Presentation, AWindowPartlyOffTheDesktopStillPresentsItsVisiblePart)
{
    // The memory presenter's desktop is 1024 x 768.
    ShowWindowAt(-100, 600, 320, 240);
    ASSERT_EQ(DD_OK, BlitFrame());
    ASSERT_EQ(1, mPresenter.GetPresentCount());
    const Platform::PresentFrame& frame = mPresenter.GetFrame();
    EXPECT_EQ(320, frame.width);
    EXPECT_EQ(-100, frame.screenX);
    // Columns 100 to 319 are on the desktop because the window starts at x = -100, and rows 0 to
    // 167 because 768 - 600 = 168. The frame keeps its full size, and the hidden part reads as 0.
    EXPECT_EQ(FramePattern(100, 0), mPresenter.GetPixel(100, 0));
    EXPECT_EQ(FramePattern(319, 167), mPresenter.GetPixel(319, 167));
    EXPECT_EQ(0u, mPresenter.GetPixel(99, 0)) << "left of the desktop";
    EXPECT_EQ(0u, mPresenter.GetPixel(150, 168)) << "below the desktop";
}

TEST_F(Presentation, AChangeFromAnotherThreadWaitsForThePump)
{
    ShowWindowAt(10, 10, 64, 64);
    ASSERT_EQ(DD_OK, BlitFrame());
    ASSERT_EQ(1, mPresenter.GetPresentCount());
    EXPECT_FALSE(Platform::PresentScreenIfChanged()) << "nothing changed since";

    Ref<IDirectDrawSurface7> cursor(MakeSurface(OffscreenDesc(8, 8)));
    FillSolid(cursor.Get(), 0x00FFFF);
    // Starts as a failure, so only a blit that really ran and succeeded can pass the check after
    // the join.
    HRESULT moved = E_FAIL;
    std::thread cursorThread(
        [&]
        {
            // Desktop coordinates: with the window at (10, 10), this square covers picture pixels
            // 10 to 17 both ways.
            RECT dest = {20, 20, 28, 28};
            moved = mPrimary->Blt(&dest, cursor.Get(), nullptr, DDBLT_WAIT, nullptr);
        });
    // Joining first makes the thread's write to moved visible here and ensures its blit is over
    // before the count is read.
    cursorThread.join();
    ASSERT_EQ(DD_OK, moved);
    EXPECT_EQ(1, mPresenter.GetPresentCount()) << "only the main thread presents";

    // A lock in progress holds the picture back until it ends.
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(DD_OK, mPrimary->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_FALSE(Platform::PresentScreenIfChanged());
    EXPECT_EQ(1, mPresenter.GetPresentCount());
    ASSERT_EQ(DD_OK, mPrimary->Unlock(nullptr));

    // Unlock, called on the main thread, presents the waiting change by itself, so no further call
    // is needed and the next PresentScreenIfChanged finds nothing new.
    EXPECT_EQ(2, mPresenter.GetPresentCount());
    EXPECT_EQ(0x00FFFFu, mPresenter.GetPixel(10, 10) & 0xFFFFFF);
    EXPECT_EQ(FramePattern(9, 9), mPresenter.GetPixel(9, 9));
    EXPECT_FALSE(Platform::PresentScreenIfChanged());
}

TEST_F(Presentation, CursorThreadAndFramesShareThePrimaryWithoutTearingOrDeadlock)
{
    ShowWindowAt(0, 0, 64, 64);
    Ref<IDirectDrawSurface7> cursor(MakeSurface(OffscreenDesc(8, 8)));
    FillSolid(cursor.Get(), 0x00FFFF);
    // Both threads add to this count, so it is atomic. It is compared only after the join.
    std::atomic<int> failures{0};
    std::thread cursorThread(
        [&]
        {
            for (int i = 0; i < 300; ++i)
            {
                // The remainders keep the 8 x 8 square inside the 64 x 64 window, since its left
                // and top edges are at most 55. For i = 10 it is {10, 14, 18, 22}.
                RECT dest = {i % 56, (i * 7) % 56, i % 56 + 8, (i * 7) % 56 + 8};
                if (mPrimary->Blt(&dest, cursor.Get(), nullptr, DDBLT_WAIT, nullptr) != DD_OK)
                {
                    ++failures;
                }
            }
        });
    for (int i = 0; i < 300; ++i)
    {
        if (BlitFrame() != DD_OK)
        {
            ++failures;
        }
        Platform::PresentScreenIfChanged();
    }
    cursorThread.join();
    // The other thread may have drawn after the loop's last presentation. This call shows what is
    // left, and without it the comparison below could meet an outdated picture.
    Platform::PresentScreenIfChanged();
    EXPECT_EQ(0, failures.load());

    // What was shown last is what the primary holds.
    for (int y = 0; y < 64; y += 9)
    {
        for (int x = 0; x < 64; x += 7)
        {
            // The window sits at the desktop's origin, so the same x and y address both the
            // primary and the picture.
            EXPECT_EQ(DDrawTest::ReadPixel(mPrimary.Get(), x, y), mPresenter.GetPixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(Presentation, FullScreenShowsTheWholeFlippedPrimary)
{
    mWindow = CreateWindowExA(0, WindowClass(), "Full", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, mWindow);
    ASSERT_EQ(DD_OK, mDirectDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    ASSERT_EQ(DD_OK, mDirectDraw->SetDisplayMode(320, 200, 16, 0, 0));
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    ASSERT_EQ(DD_OK, mDirectDraw->CreateSurface(&desc, mPrimary.Out(), nullptr));
    DDSCAPS2 caps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    Ref<IDirectDrawSurface7> back;
    ASSERT_EQ(DD_OK, mPrimary->GetAttachedSurface(&caps, back.Out()));
    FillSolid(back.Get(), 0xF800);
    // Taken after the setup and the fill, so whatever those presented does not count towards the
    // flip.
    const int before = mPresenter.GetPresentCount();

    ASSERT_EQ(DD_OK, mPrimary->Flip(nullptr, DDFLIP_WAIT));
    ASSERT_EQ(before + 1, mPresenter.GetPresentCount());
    const Platform::PresentFrame& frame = mPresenter.GetFrame();
    EXPECT_TRUE(frame.fullScreen);
    EXPECT_EQ(320, frame.width);
    EXPECT_EQ(200, frame.height);
    // The picture arrives in the display's own 16-bit format. The frame's masks describe it, and
    // the pixel is compared as the raw value 0xF800 without conversion.
    EXPECT_EQ(0xF800u, frame.format.dwRBitMask);
    EXPECT_EQ(0xF800u, mPresenter.GetPixel(319, 199));
}

TEST_F(Presentation, ExclusiveModeHoldsFullScreenUntilTheDisplayGoesWindowed)
{
    mWindow = CreateWindowExA(0, WindowClass(), "Switch", WS_POPUP | WS_VISIBLE, 100, 100, 320, 200, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, mWindow);
    ASSERT_FALSE(Platform::IsFullScreen(mWindow));
    ASSERT_EQ(DD_OK, mDirectDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    EXPECT_TRUE(Platform::IsFullScreen(mWindow));

    // A rebuild of the full-screen display stays in full screen throughout.
    ASSERT_EQ(DD_OK, mDirectDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL));
    mDirectDraw->Release();
    // Cleared at once so that no released pointer is left behind if creating the new object fails.
    mDirectDraw = nullptr;
    EXPECT_TRUE(Platform::IsFullScreen(mWindow));
    ASSERT_EQ(DD_OK,
              DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&mDirectDraw), IID_IDirectDraw7, nullptr));
    ASSERT_EQ(DD_OK, mDirectDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    EXPECT_TRUE(Platform::IsFullScreen(mWindow));

    // Going windowed: full screen ends with the windowed primary.
    ASSERT_EQ(DD_OK, mDirectDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL));
    // Dropping to the normal level looks the same here as in the rebuild above, so full screen has
    // to stay on until a windowed primary is created.
    EXPECT_TRUE(Platform::IsFullScreen(mWindow));
    MakePrimary(mWindow);
    EXPECT_FALSE(Platform::IsFullScreen(mWindow));
}

TEST_F(Presentation, WithoutAWindowTheWholeScreenIsShown)
{
    mHardware->SetDesktopSize(64, 32);
    MakePrimary(nullptr);
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x123456;
    // Covers the last 4 x 2 pixels of the 64 x 32 desktop, so (63, 31) is filled while (59, 31),
    // just left of it, stays 0.
    RECT corner = {60, 30, 64, 32};
    ASSERT_EQ(DD_OK, mPrimary->Blt(&corner, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx));
    ASSERT_EQ(1, mPresenter.GetPresentCount());
    EXPECT_EQ(64, mPresenter.GetFrame().width);
    EXPECT_EQ(32, mPresenter.GetFrame().height);
    EXPECT_EQ(0x123456u, mPresenter.GetPixel(63, 31));
    EXPECT_EQ(0u, mPresenter.GetPixel(59, 31));
}

} // namespace
