// The application shell on its own: an 800 x 600 window run by the
// application base's fixed-step loop, with a loading phase, a moving bar that
// only the 10 ms updates move, a button that counts its clicks (mouse,
// Space or Return) and one that opens a modal OK / CANCEL dialog.
// Alt+Enter switches between window and full screen; Esc or closing the
// window quits.
//   shell_demo [seconds=N] [fullscreen=1] [record=FILE | play=FILE]
//              [crash=N] [crashhost=HOST:PORT] [presenttime=1]
// crash=N writes through a null pointer at update N, for the crash report;
// crashhost is where the report offers to send it. presenttime=1 prints at
// the end how many pictures were shown, the median time one took to present
// and when the first was shown ("present: N pictures, median X ms, first at
// S", S in seconds since the Unix epoch).
// Every button callback prints "button clicked ID at update N" (the dialog's
// OK and CANCEL as 2007 and 3007); every count "click N"; an opened dialog
// its place and its OK button's; once a second "FPS: N"; at the end the
// run's statistics. Every input the counting button gets prints
// "input <what> @<update>", so a recorded run and its playback can be
// compared line by line.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/app/ButtonWidget.h"
#include "framework/app/CrashReport.h"
#include "framework/app/Dialog.h"
#include "framework/app/DialogButton.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/Widget.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "platform/ddraw/PresentTimes.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/StartupTrace.h"
#include "platform/win32/internal/DebugOutputCapture.h"

namespace
{

// The fault itself, past the sanitizers, which would report it first.
__attribute__((no_sanitize("address", "undefined"))) void WriteThroughNull()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

const int kWidth = 800;
const int kHeight = 600;
const int kClickButtonId = 1;
const int kDialogButtonId = 2;
const int kDialogId = 7;

void TraceInput(const std::string& what)
{
    std::printf("input %s @%d\n", what.c_str(),
                Tern::gAppBase != nullptr ? Tern::gAppBase->mUpdateCount : -1);
    std::fflush(stdout);
}

std::string At(int x, int y, int count)
{
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(count);
}

// The backdrop: a gradient, the loading progress, and a bar that moves one
// pixel per update, so it shows the fixed step at work.
class Backdrop : public Tern::Widget
{
public:
    Tern::TernAppBase* mApp;
    Tern::Font* mFont;
    int mStep;

    Backdrop(Tern::TernAppBase* app, Tern::Font* font) : mApp(app), mFont(font), mStep(0)
    {
        Resize(0, 0, kWidth, kHeight);
    }

    void Update() override
    {
        ++mStep;
        MarkDirty();
    }

    void Draw(Tern::Graphics* g) override
    {
        for (int y = 0; y < kHeight; y += 4)
        {
            g->SetColor(Tern::Color(16 + y / 10, 24 + y / 8, 60 + y / 6));
            g->FillRect(0, y, kWidth, 4);
        }

        // The bar crosses the screen in 7.8 s at 100 updates a second.
        const int x = mStep % (kWidth + 60) - 60;
        g->SetColor(Tern::Color(90, 200, 255));
        g->FillRect(x, 520, 60, 24);

        const double progress = mApp->GetLoadingProgress();
        g->SetColor(Tern::Color(40, 40, 40));
        g->FillRect(100, 60, 600, 16);
        g->SetColor(Tern::Color(80, 220, 120));
        g->FillRect(100, 60, static_cast<int>(600 * progress), 16);

        if (mFont != nullptr)
        {
            g->SetFont(mFont);
            g->SetColor(Tern::Color(255, 255, 255));
            g->DrawString(mApp->mLoaded ? "Loaded. Click the buttons, or press Space or Return."
                                        : "Loading ...",
                          100, 110);
            g->DrawString("Alt+Enter: window / full screen    Esc: quit", 100, 580);
        }
    }
};

// Counts clicks: a press and release over it, which the application hears
// as its button, or Space or Return while it has the focus.
class ClickButton : public Tern::ButtonWidget
{
public:
    int mClicks;

    ClickButton(Tern::ButtonListener* listener, Tern::Font* font)
        : ButtonWidget(kClickButtonId, listener), mClicks(0)
    {
        Resize(300, 250, 200, 100);
        mDoFinger = true;
        if (font != nullptr)
        {
            SetFont(font);
        }
        ShowClicks();
    }

    bool WantsFocus() override { return true; }

    void Click()
    {
        ++mClicks;
        std::printf("click %d\n", mClicks);
        std::fflush(stdout);
        ShowClicks();
    }

    void MouseDown(int x, int y, int count) override
    {
        TraceInput("down " + At(x, y, count));
        ButtonWidget::MouseDown(x, y, count);
    }

    void MouseUp(int x, int y, int count) override
    {
        TraceInput("up " + At(x, y, count));
        ButtonWidget::MouseUp(x, y, count);
    }

    void KeyChar(char character) override
    {
        TraceInput("char " + std::to_string(static_cast<int>(character)));
    }

    void KeyDown(int keyCode) override
    {
        TraceInput("key " + std::to_string(keyCode));
        if (keyCode == VK_SPACE || keyCode == VK_RETURN)
        {
            mButtonListener->OnButtonClicked(mId);
        }
    }

private:
    void ShowClicks()
    {
        mLabel = "Clicks: " + std::to_string(mClicks);
        MarkDirty();
    }
};

class ShellDemoApp : public Tern::TernAppBase
{
public:
    long mSeconds;
    long mCrashUpdate;
    bool mPrintPresentTimes;
    uint32_t mFpsStart;
    int mFpsDraws;
    std::unique_ptr<Tern::SysFont> mFont;
    std::unique_ptr<Backdrop> mBackdrop;
    std::unique_ptr<ClickButton> mButton;
    std::unique_ptr<Tern::ButtonWidget> mDialogButton;

    ShellDemoApp() : mSeconds(0), mCrashUpdate(0), mPrintPresentTimes(false), mFpsStart(0), mFpsDraws(0)
    {
        mProductName = "KestrovaShellDemo";
        mWindowTitle = "Kestrova shell demo";
        mRegistryKey = "Kestrova\\ShellDemo";
        mWidth = kWidth;
        mHeight = kHeight;
        mFullScreenDepth = 32;
    }

    ~ShellDemoApp() override
    {
        if (mButton != nullptr)
        {
            mWidgetManager->RemoveWidget(mButton.get());
            mWidgetManager->RemoveWidget(mDialogButton.get());
        }
        if (mBackdrop != nullptr)
        {
            mWidgetManager->RemoveWidget(mBackdrop.get());
        }
    }

    void HandleParameter(const std::string& name, const std::string& value) override
    {
        if (name == "seconds")
        {
            mSeconds = std::strtol(value.c_str(), nullptr, 10);
        }
        else if (name == "fullscreen")
        {
            mWindowed = value == "0";
        }
        else if (name == "record" || name == "play")
        {
            mRecordingDemo = name == "record";
            mPlayingDemo = name == "play";
            mDemoFileName = value;
        }
        else if (name == "crash")
        {
            mCrashUpdate = std::strtol(value.c_str(), nullptr, 10);
        }
        else if (name == "presenttime")
        {
            mPrintPresentTimes = value != "0";
        }
        else if (name == "crashhost")
        {
            Tern::CrashReport::SetSubmitHost(value);
        }
        else if (!name.empty())
        {
            std::fprintf(stderr, "shell_demo: unknown parameter %s\n", name.c_str());
        }
    }

    void OnInitDone() override
    {
        mFont.reset(new Tern::SysFont(this, "Arial", 14, 0, true));
        mBackdrop.reset(new Backdrop(this, mFont.get()));
        mButton.reset(new ClickButton(this, mFont.get()));
        mDialogButton.reset(new Tern::ButtonWidget(kDialogButtonId, this));
        mDialogButton->Resize(300, 380, 200, 40);
        mDialogButton->mLabel = "Open a dialog";
        mDialogButton->SetFont(mFont.get());
        mWidgetManager->AddWidget(mBackdrop.get());
        mWidgetManager->AddWidget(mButton.get());
        mWidgetManager->AddWidget(mDialogButton.get());
        mWidgetManager->SetFocus(mButton.get());
        std::printf("window open: %d x %d, %s\n", mWidth, mHeight, mWindowed ? "windowed" : "full screen");
        std::fflush(stdout);
    }

    // A stand-in for the game's resource loading.
    void LoadingThreadProc() override
    {
        mNumLoadingThreadTasks = 20;
        for (int i = 0; i < 20 && !mShutdown; ++i)
        {
            Sleep(25);
            ++mCompletedLoadingThreadTasks;
        }
    }

    void OnLoadingDone() override
    {
        std::printf("loaded\n");
        std::fflush(stdout);
        mBackdrop->MarkDirty();
    }

    void OnButtonClicked(int id) override
    {
        std::printf("button clicked %d at update %d\n", id, mUpdateCount);
        std::fflush(stdout);
        if (id == kClickButtonId)
        {
            mButton->Click();
        }
        else if (id == kDialogButtonId)
        {
            ShowDialog();
        }
        else if (id == kDialogId + 2000 || id == kDialogId + 3000)
        {
            CloseDialogById(kDialogId);
        }
    }

    void ShowDialog()
    {
        Tern::Dialog* const dialog =
            OpenDialog(kDialogId, true, "Hello",
                       "This is a dialog of the application shell. Drag it by its frame; OK or CANCEL "
                       "closes it.",
                       "", Tern::Dialog::BUTTONS_OK_CANCEL);
        const Tern::Rect box = dialog->GetRect();
        const Tern::Rect ok = dialog->mYesButton->GetRect();
        std::printf("dialog %d at %d,%d %dx%d, OK at %d,%d %dx%d\n", kDialogId, box.mX, box.mY, box.mWidth,
                    box.mHeight, ok.mX, ok.mY, ok.mWidth, ok.mHeight);
        std::fflush(stdout);
    }

    bool HandleKeyWithModifiers(int key, bool ctrlDown, bool altDown) override
    {
        if (key == VK_ESCAPE && !ctrlDown && !altDown)
        {
            // As a close, so that a recorded run ends where its playback does.
            PostMessageA(mMainWindow, WM_CLOSE, 0, 0);
            return true;
        }
        return false;
    }

    void UpdateOneFrame() override
    {
        TernAppBase::UpdateOneFrame();
        if (mCrashUpdate > 0 && mUpdateCount >= mCrashUpdate)
        {
            WriteThroughNull();
        }
        if (mSeconds > 0 && static_cast<long>(timeGetTime() - mRunStartTime) >= mSeconds * 1000)
        {
            Shutdown();
        }
    }

    bool DrawFrame() override
    {
        const bool drew = TernAppBase::DrawFrame();
        if (drew)
        {
            ++mFpsDraws;
        }
        const uint32_t now = timeGetTime();
        if (mFpsStart == 0)
        {
            mFpsStart = now;
        }
        else if (now - mFpsStart >= 1000u)
        {
            std::printf("FPS: %d\n", static_cast<int>(mFpsDraws * 1000u / (now - mFpsStart)));
            std::fflush(stdout);
            mFpsStart = now;
            mFpsDraws = 0;
        }
        return drew;
    }
};

} // namespace

int main(int argc, char** argv)
{
    Platform::StartupMark("main begins");
    // The run's statistics go to the debug output: show them here.
    Platform::SetDebugOutputCapture(
        [](const char* text)
        {
            std::fputs(text, stdout);
            std::fflush(stdout);
        });

    int result = 0;
    {
        ShellDemoApp app;
        app.SetCommandLineFromArgs(argc, argv);
        app.Init();
        app.Start();
        if (app.mPrintPresentTimes)
        {
            const Platform::PresentTimes times = Platform::GetPresentTimes();
            std::printf("present: %d pictures, median %.3f ms, first at %.6f\n", times.count, times.medianMs,
                        times.firstShownUnixSeconds);
        }
        std::printf("bye: %d clicks\n", app.mButton != nullptr ? app.mButton->mClicks : 0);
        std::fflush(stdout);
    }
    Platform::SetDebugOutputCapture(Platform::DebugOutputCapture());
    return result;
}
