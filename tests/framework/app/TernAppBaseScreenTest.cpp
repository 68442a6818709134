#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TgaEncoder.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/internal/InstalledPresenter.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/DesktopClipboard.h"
#include "platform/win32/internal/MessagePump.h"
#include "platform/win32/internal/WindowBridge.h"
#include "tests/framework/app/LoggingWidget.h"
#include "tests/framework/app/ScreenFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempDir.h"

namespace
{

namespace fs = std::filesystem;

// Overrides the hooks through which the base class would open windows or boxes and keeps what was
// asked for, so an outcome can be compared without a user present.
class ScreenApp : public Tern::TernAppBase
{
public:
    // While false, CreateMainWindow goes through to the base class. Setting it to true stops at
    // the record, so mode changes can be tested without a window.
    bool mRecordCreate = false;
    std::vector<bool> mWindowModes; // mWindowed at each recorded CreateMainWindow
    std::vector<std::string> mFatalErrors;
    std::vector<std::string> mBoxes;
    int mResets = 0;

    void CreateMainWindow() override
    {
        if (mRecordCreate)
        {
            // Taken at the moment of the call, so an entry also proves that mWindowed was already
            // switched before the window was asked for.
            mWindowModes.push_back(mWindowed);
            return;
        }
        Tern::TernAppBase::CreateMainWindow();
    }
    void ShowFatalError(const std::string& text) override { mFatalErrors.push_back(text); }
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT) override
    {
        mBoxes.push_back(caption + ": " + text);
        // Returns at once with a fixed answer, so the caller goes on as if the box had been
        // closed.
        return 1;
    }
    // The count stands for display starts, failed ones included; see the 3D fallback row, which
    // expects 2.
    void OnDisplayReset() override { ++mResets; }
};

// An application with a running windowed display on the in-memory presenter;
// the application owns the window and the display, as after start-up.
class ScreenTest : public ::testing::Test
{
protected:
    // Also called by hand between table rows, so it must build the whole state again and not rely
    // on a fresh fixture object.
    void SetUp() override
    {
        // A machine without Direct3D: asking for 3D takes the fallback road.
        mHardware->SetDirect3DAvailable(false);
        // Messages left by an earlier test would otherwise be counted as this one's timer ticks.
        Platform::ResetMessageQueue();
        mApp = std::make_unique<ScreenApp>();
        mWidget = std::make_unique<Tern::LoggingWidget>("w", nullptr, 0, 0, 100, 100);
        // The manager gets a plain pointer while the fixture keeps ownership, which is why
        // TearDown takes the widget out before the application goes.
        mApp->mWidgetManager->AddWidget(mWidget.get());
    }

    void TearDown() override
    {
        mApp->mWidgetManager->RemoveWidget(mWidget.get());
        // No question about keeping 3D at exit.
        mApp->m3DChanged = false;
        mApp.reset();
        // Comes after the application's end, so messages left by its shutdown are dropped too.
        Platform::ResetMessageQueue();
    }

    void StartDisplay()
    {
        Tern::StartScreenTestDisplay(*mApp);
        // Start-up messages are thrown away here, so whatever a test drains later was caused by
        // its own steps.
        Drain();
    }

    Tern::DDImage* ScreenImage() { return mApp->mDDInterface->GetScreenImage(); }

    // Timer messages of the main window with id 100 within the next 50 ms.
    int UpdateTimerTicks()
    {
        // Moves the fake clock in five steps of 10 ms and empties the queue after each, because
        // elapsed periods of one Win32 timer may fold into a single WM_TIMER. Other messages
        // drained on the way are lost.
        int ticks = 0;
        for (int step = 0; step < 5; ++step)
        {
            mClock.Advance(10);
            for (const MSG& msg : Drain())
            {
                ticks +=
                    msg.message == WM_TIMER && msg.wParam == 100 && msg.hwnd == mApp->mMainWindow ? 1 : 0;
            }
        }
        return ticks;
    }

    static std::vector<MSG> Drain()
    {
        std::vector<MSG> messages;
        MSG msg = {};
        // Peeking does not block, so the loop ends on an empty queue. The messages are removed but
        // not dispatched, so no window procedure sees them.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            messages.push_back(msg);
        }
        return messages;
    }

    // The scoped replacements are declared before the application, so they exist before it and
    // outlive it.
    Platform::ScopedDDrawHardware mHardware;
    Platform::ScopedMemoryPresenter mPresenter;
    Platform::ScopedFakeClock mClock;
    std::unique_ptr<ScreenApp> mApp;
    std::unique_ptr<Tern::LoggingWidget> mWidget;
};

// After a restart the widget manager must point at the new screen image, the widgets must repaint
// and the update timer must run again. Without a restart the image stays and the timer is left
// alone.
TEST_F(ScreenTest, EverySuccessfulRestartHandsTheNewScreenImageOver)
{
    struct Case
    {
        const char* name;
        bool flagBefore; // the device's 3D flag, set without a restart
        bool on;
        bool reinitialise;
        bool changed; // m3DChanged afterwards
        int restarts; // display starts
        bool flagAfter;
    };
    // In the first row the 3D start fails and a 2D start follows: mResets reaches 2, while
    // mInitCount rises by just 1.
    const Case cases[] = {
        // On a machine without Direct3D turning it on falls back to 2D.
        {"turning 3D on falls back to 2D", false, true, true, true, 2, false},
        {"turning 3D off", true, false, true, true, 1, false},
        {"only the flag without a restart", false, true, false, true, 0, true},
        {"nothing when the flag already matches", false, false, true, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The test framework has already set up the first row; later rows need a new application
        // so that mResets and m3DChanged start clean.
        if (&c != cases)
        {
            TearDown();
            SetUp();
        }
        StartDisplay();
        // Written directly, so the running display stays 2D and the flag alone differs. This gives
        // the "off" row a change to act on.
        mApp->mDDInterface->mIs3D = c.flagBefore;
        // Compared only in rows without a restart, and as an address; a restart may have ended the
        // old image's life.
        Tern::DDImage* const before = ScreenImage();
        const int initsBefore = mApp->mDDInterface->mInitCount;
        // With the timer stopped and the dirty flags cleared, ticks and a dirty widget afterwards
        // can come only from the call under test.
        KillTimer(mApp->mMainWindow, 100);
        mWidget->mDirty = false;
        mApp->mWidgetManager->mDirty = false;

        mApp->Set3DAcceleration(c.on, c.reinitialise);

        EXPECT_EQ(mApp->m3DChanged, c.changed);
        EXPECT_EQ(mApp->mDDInterface->mIs3D, c.flagAfter);
        EXPECT_EQ(mApp->mResets, c.restarts);
        EXPECT_TRUE(mApp->mFatalErrors.empty());
        ASSERT_NE(ScreenImage(), nullptr);
        EXPECT_EQ(mApp->mWidgetManager->mImage, ScreenImage());
        if (c.restarts > 0)
        {
            EXPECT_EQ(mApp->mDDInterface->mInitCount, initsBefore + 1);
            EXPECT_TRUE(mApp->mDDInterface->mInitialized);
            EXPECT_TRUE(mWidget->mDirty);
            EXPECT_GT(UpdateTimerTicks(), 0);
        }
        else
        {
            EXPECT_EQ(ScreenImage(), before);
            EXPECT_EQ(UpdateTimerTicks(), 0);
        }
    }
}

TEST_F(ScreenTest, ShiftF8TogglesTo3DAndReportsTheFallback)
{
    StartDisplay();
    // The handler takes Shift from the widget manager's key table, so no real key event is needed.
    mApp->mWidgetManager->mKeyDown[VK_SHIFT] = true;
    EXPECT_TRUE(mApp->HandleDebugKey(VK_F8));
    // ShowMessageBox joins caption and text with ": ", so the caption here is "Mode Switch" and
    // the text "3D-Mode: OFF". It says OFF because the switch to 3D fell back to 2D.
    EXPECT_EQ(mApp->mBoxes, std::vector<std::string>{"Mode Switch: 3D-Mode: OFF"});
    EXPECT_EQ(mApp->mWidgetManager->mImage, ScreenImage());
    EXPECT_NE(ScreenImage(), nullptr);
}

TEST_F(ScreenTest, Set3DAccelerationBeforeAnyWindowOnlySetsTheFlag)
{
    // A display object exists but no window, so there is nothing to restart: the flag changes,
    // while mResets stays 0 and the manager has no image.
    mApp->mDDInterface = new Tern::DDInterface(mApp.get());
    mApp->Set3DAcceleration(true, true);
    EXPECT_TRUE(mApp->mDDInterface->mIs3D);
    EXPECT_EQ(mApp->mResets, 0);
    EXPECT_EQ(mApp->mWidgetManager->mImage, nullptr);
    // And no display at all changes nothing.
    ScreenApp bare;
    // Without a display object the call has no flag to change and must return without touching a
    // null pointer.
    bare.Set3DAcceleration(true, true);
    EXPECT_FALSE(bare.m3DChanged);
}

// A mode change rebuilds the window when the resulting mode differs from the current one or when
// force is set.
TEST_F(ScreenTest, ScreenModeChangesRebuildTheWindowUnlessFullScreenWasForced)
{
    struct Case
    {
        const char* name;
        bool forceFullscreen;
        bool windowedBefore;
        bool askWindowed;
        bool force;
        std::vector<bool> creates;
        bool windowedAfter;
    };
    // In the last two rows forced full screen overrides the request for a window. The wish becomes
    // full screen, which equals the current mode, so nothing is built; with force the window is
    // built once, still with mWindowed false.
    const Case cases[] = {
        {"window to full screen", false, true, false, false, {false}, false},
        {"full screen to window", false, false, true, false, {true}, true},
        {"same mode, not forced", false, true, true, false, {}, true},
        {"same mode, forced", false, true, true, true, {true}, true},
        {"a window after a colour-depth failure", true, false, true, false, {}, false},
        {"a forced window after a colour-depth failure", true, false, true, true, {false}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScreenApp app;
        app.mRecordCreate = true;
        app.mForceFullscreen = c.forceFullscreen;
        app.mWindowed = c.windowedBefore;
        // Moves the time on from the application's construction, so the later match with
        // mNextDrawTime shows that ChangeScreenMode set it.
        mClock.Advance(100);
        app.ChangeScreenMode(c.askWindowed, false, c.force);
        EXPECT_EQ(app.mWindowModes, c.creates);
        EXPECT_EQ(app.mWindowed, c.windowedAfter);
        if (!c.creates.empty())
        {
            EXPECT_EQ(app.mNextDrawTime.load(), timeGetTime());
        }
    }
}

// mNoSoftwareAccess tells the two kinds of screen image apart: false in system memory, true in
// video memory.
TEST_F(ScreenTest, DrawingInVideoMemoryGivesTheWidgetsTheNewScreenImage)
{
    StartDisplay();
    Tern::DDImage* const systemScreen = ScreenImage();
    EXPECT_FALSE(systemScreen->mNoSoftwareAccess);

    mApp->SetDrawInVideoMemory(true);
    ASSERT_NE(ScreenImage(), nullptr);
    EXPECT_TRUE(ScreenImage()->mNoSoftwareAccess);
    EXPECT_EQ(mApp->mWidgetManager->mImage, ScreenImage());
    EXPECT_TRUE(mWidget->mDirty);

    Tern::DDImage* const videoScreen = ScreenImage();
    // Asking for the present setting again must not rebuild the display, so the screen image keeps
    // its address.
    mApp->SetDrawInVideoMemory(true);
    EXPECT_EQ(ScreenImage(), videoScreen);

    mApp->SetDrawInVideoMemory(false);
    EXPECT_FALSE(ScreenImage()->mNoSoftwareAccess);
    EXPECT_EQ(mApp->mWidgetManager->mImage, ScreenImage());
}

// The choice made before Init is remembered: no screen image appears yet, and the first one
// created by Init already lies in video memory.
TEST_F(ScreenTest, DrawingInVideoMemoryBeforeTheDisplayStartsWaitsForIt)
{
    mApp->mDDInterface = new Tern::DDInterface(mApp.get());
    mApp->SetDrawInVideoMemory(true);
    EXPECT_EQ(mApp->mDDInterface->GetScreenImage(), nullptr);
    EXPECT_EQ(mApp->mWidgetManager->mImage, nullptr);

    mApp->mMainWindow = Tern::CreateScreenTestWindow(*mApp);
    ASSERT_EQ(mApp->mDDInterface->Init(mApp->mMainWindow, true), Tern::DDInterface::RESULT_OK);
    ASSERT_NE(ScreenImage(), nullptr);
    EXPECT_TRUE(ScreenImage()->mNoSoftwareAccess);
}

// Counts the cache operations the application runs over its images.
class CountingImage : public Tern::MemoryImage
{
public:
    explicit CountingImage(Tern::ImageServices* app) : Tern::MemoryImage(app) {}
    int mApplied = 0;
    int mNativeDropped = 0;
    int mAllDropped = 0;
    bool ApplyLoadOptions() override
    {
        // Counts first and then runs the base version, so the image still behaves like a plain
        // MemoryImage.
        ++mApplied;
        return Tern::MemoryImage::ApplyLoadOptions();
    }
    void DropNativeCaches() override
    {
        ++mNativeDropped;
        Tern::MemoryImage::DropNativeCaches();
    }
    void DropAllCaches() override
    {
        ++mAllDropped;
        Tern::MemoryImage::DropAllCaches();
    }
};

// Two live images must be reached exactly once by an operation, and the other two counters must
// stay 0.
TEST_F(ScreenTest, CacheOperationsReachEveryLiveImage)
{
    struct Case
    {
        const char* name;
        void (Tern::TernAppBase::*operation)();
        int applied;
        int nativeDropped;
        int allDropped;
    };
    const Case cases[] = {
        {"rebuild", &Tern::TernAppBase::RebuildAllImages, 1, 0, 0},
        {"drop caches", &Tern::TernAppBase::DropAllImageCaches, 0, 1, 0},
        {"drop data", &Tern::TernAppBase::DropAllImageData, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CountingImage first(mApp.get());
        CountingImage second(mApp.get());
        {
            // Destroyed before the operation runs. If it stayed registered with the application,
            // the operation would call into a dead object.
            CountingImage gone(mApp.get());
        }
        (mApp.get()->*c.operation)();
        for (const CountingImage* image : {&first, &second})
        {
            EXPECT_EQ(image->mApplied, c.applied);
            EXPECT_EQ(image->mNativeDropped, c.nativeDropped);
            EXPECT_EQ(image->mAllDropped, c.allDropped);
        }
    }
}

// A 32-bit uncompressed TGA, rows from the top.
void WriteTga(const fs::path& path, int width, int height, const std::vector<uint32_t>& argb)
{
    const std::vector<uint8_t> bytes = ImageLib::EncodeTGA(width, height, argb.data());
    // The string serves as a plain byte container; the iterator pair keeps zero bytes that a C
    // string would end at.
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

TEST_F(ScreenTest, LoadDDImageReadsAPictureOrGivesNull)
{
    const TempDir temp;
    const fs::path& folder = temp.Path();
    // Opaque, half transparent and fully transparent pixels, so a loader that drops or multiplies
    // alpha is noticed.
    const std::vector<uint32_t> pixels = {0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF};
    WriteTga(folder / "pic.tga", 2, 2, pixels);
    {
        std::ofstream cut(folder / "cut.tga", std::ios::binary);
        // The length is passed because the literal holds zero bytes. Five bytes are fewer than the
        // 18 of a TGA header, so the load must fail inside the header.
        cut.write("\0\0\2\0\0", 5);
    }

    // The caller owns the returned image, here through unique_ptr.
    std::unique_ptr<Tern::DDImage> image(mApp->LoadDDImage((folder / "pic.tga").string()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 2);
    EXPECT_EQ(image->mHeight, 2);
    const uint32_t* const bits = image->GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 4), pixels);

    EXPECT_EQ(mApp->LoadDDImage((folder / "missing.tga").string()), nullptr);
    EXPECT_EQ(mApp->LoadDDImage((folder / "cut.tga").string()), nullptr);
}

TEST_F(ScreenTest, CopyImageRectTakesThePartAndTheLayout)
{
    Tern::MemoryImage source(mApp.get());
    std::vector<uint32_t> pixels(16);
    for (uint32_t i = 0; i < 16; ++i)
    {
        // Opaque and different for each index. The largest, i = 15, gives 0x96A5B4, so no channel
        // carries into the next.
        pixels[i] = 0xFF000000u | (i * 0x0A0B0C);
    }
    source.SetBits(pixels.data(), 4, 4);
    // Set to values that the size does not suggest, so the copy can have them only from the
    // source.
    source.mNumRows = 2;
    source.mNumCols = 3;

    struct Case
    {
        Tern::Rect rect;
        std::vector<uint32_t> expected;
    };
    // Pixels are numbered row * 4 + column. A 2 x 2 part at (1, 1) takes 5, 6, 9 and 10; at (3, 3)
    // just pixel 15 lies inside the source and the other three stay 0.
    const Case cases[] = {
        {Tern::Rect(1, 1, 2, 2), {pixels[5], pixels[6], pixels[9], pixels[10]}},
        {Tern::Rect(3, 3, 2, 2), {pixels[15], 0, 0, 0}}, // the part outside stays empty
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Tern::DDImage> copy(mApp->CopyImageRect(&source, c.rect));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->mWidth, c.rect.mWidth);
        EXPECT_EQ(copy->mHeight, c.rect.mHeight);
        EXPECT_EQ(copy->mNumRows, 2);
        EXPECT_EQ(copy->mNumCols, 3);
        const uint32_t* const bits = copy->GetBits();
        ASSERT_NE(bits, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(bits, bits + 4), c.expected);
    }
    std::unique_ptr<Tern::DDImage> whole(mApp->CopyImage(&source));
    EXPECT_EQ(std::vector<uint32_t>(whole->GetBits(), whole->GetBits() + 16), pixels);
}

// Text handed over in the single-byte code page reaches the desktop as UTF-8: the byte E9 becomes
// C3 A9.
TEST_F(ScreenTest, CopyToClipboardPutsTheTextOutExceptDuringPlayback)
{
    ASSERT_TRUE(Platform::EnsureVideo());
    mApp->CopyToClipboard("caf\xE9");
    std::string text;
    ASSERT_TRUE(Platform::ReadDesktopClipboard(text));
    EXPECT_EQ(text, "caf\xC3\xA9");

    // While a demo plays the call must leave the clipboard alone, so the earlier text is still
    // there afterwards.
    mApp->mPlayingDemo = true;
    mApp->CopyToClipboard("other");
    mApp->mPlayingDemo = false;
    ASSERT_TRUE(Platform::ReadDesktopClipboard(text));
    EXPECT_EQ(text, "caf\xC3\xA9");
}

} // namespace
