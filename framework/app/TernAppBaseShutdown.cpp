// Shutdown, hiding for exit, and the end of the application object.

#include "framework/app/CrashReport.h"
#include "framework/app/DSoundManager.h"
#include "framework/app/MusicInterface.h"
#include "framework/app/ResourceManager.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/SysFont.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Library.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/SingleInstance.h"

namespace Tern
{

namespace
{

// The destructor asks this only when 3D was changed during the session, is on now, has no stored
// "Is3D" value and is not recommended for the machine.
const char kKeep3DQuestion[] = "Hardware Acceleration was switched on during this session.\r\n"
                               "If this resulted in slower performance, it should be switched off.\r\n"
                               "Would you like to keep Hardware Acceleration switched on?";
// Asked when a 3D render target failed. Only the answer No writes anything.
const char kBroken3DQuestion[] =
    "Hardware Acceleration may not have been working correctly during this session.\r\n"
    "If you noticed graphics problems, you may want to turn off Hardware Acceleration.\r\n"
    "Would you like to keep Hardware Acceleration switched on?";

} // namespace

// Runs its body once, on the main thread: a call from another thread leaves a request, and a
// second call, such as the destructor's, returns at mShutdown.
void TernAppBase::Shutdown()
{
    if (!IsMainThread())
    {
        // The main loop carries it out at its next pass.
        mShutdownRequested = true;
        return;
    }
    if (mShutdown)
    {
        return;
    }
    // Both flags go up before anything is waited for. The cursor thread loops until it sees
    // mShutdown, so the wait below would never end without it, and a call to Shutdown from within
    // OnShutdown returns at once.
    mExitPump = true;
    mShutdown = true;

    OnShutdown();

    // The volumes are put back before SaveSettings runs, so those used during the demo are not
    // stored as the player's.
    if (mPlayingDemo)
    {
        mMusicVolume = mDemoMusicVolume;
        mSfxVolume = mDemoSfxVolume;
    }

    // The thread clears this flag as its last step. The join is still needed, because destroying a
    // std::thread that is joinable terminates the program.
    while (mCursorThreadRunning)
    {
        Sleep(10);
    }
    if (mCursorThread.joinable())
    {
        mCursorThread.join();
    }

    if (mMusicInterface != nullptr)
    {
        mMusicInterface->StopAllMusic();
    }

    if (!mIsWindowedNow && mDDInterface != nullptr && mDDInterface->mD3DInterface != nullptr)
    {
        mDDInterface->mD3DInterface->Cleanup();
    }

    if (mMainWindow != nullptr)
    {
        ShowWindow(mMainWindow, SW_HIDE);
    }

    // The desktop's mode was never changed, so only the flag goes.
    mFullScreenWanted = false;

    // Without this check, an application that ended before reading its settings would overwrite
    // the stored ones with its starting values.
    if (mSettingsRead)
    {
        SaveSettings();
    }
}

// Only hides and silences. Threads, window and interfaces all stay alive until Shutdown and the
// destructor.
void TernAppBase::HideForExit()
{
    // The music is silenced by the music interface, not through
    // mMusicVolume: that is the player's setting and gets saved.
    if (mMusicInterface != nullptr)
    {
        mMusicInterface->SetVolume(0.0);
    }
    if (mMainWindow != nullptr)
    {
        ShowWindow(mMainWindow, SW_HIDE);
    }
    mHidden = true;
    UpdateSystemCursor();
}

TernAppBase::~TernAppBase()
{
    Shutdown();

    // Nothing may run on a thread once the objects it uses are gone, also
    // when Init or Start ended early or Shutdown only left a request.
    mShutdown = true;
    // Shutdown has joined the thread already if it ran in full. After a mere request from another
    // thread, the join happens here.
    if (mCursorThread.joinable())
    {
        mCursorThread.join();
    }
    WaitForLoader();

    if (mDDInterface != nullptr)
    {
        bool askAboutFailures = true;
        // A value already stored, or a recommendation for 3D, lets the current mode be written
        // without asking. Otherwise a question comes up only if 3D is on, and No leaves the
        // registry untouched.
        if (m3DChanged)
        {
            bool stored = false;
            const bool haveStored = RegistryReadBoolean("Is3D", &stored);
            if (haveStored || Is3DRecommended())
            {
                RegistryWriteBoolean("Is3D", mDDInterface->mIs3D);
            }
            else if (mDDInterface->mIs3D)
            {
                const bool keep =
                    MessageBoxA(nullptr, kKeep3DQuestion,
                                (mCaptionPrefix + " Hardware Acceleration Confirmation").c_str(),
                                MB_YESNO | MB_ICONQUESTION) == IDYES;
                mDDInterface->mIs3D = keep;
                if (keep)
                {
                    RegistryWriteBoolean("Is3D", true);
                }
                // The player has just answered the same question, so the one about failures is
                // dropped.
                askAboutFailures = false;
            }
        }
        if (askAboutFailures && gD3DRenderTargetFailed && !mIsScreenSaver)
        {
            if (MessageBoxA(nullptr, kBroken3DQuestion,
                            (mCaptionPrefix + " Hardware Acceleration Confirmation").c_str(),
                            MB_YESNO | MB_ICONQUESTION) == IDNO)
            {
                RegistryWriteBoolean("Is3D", false);
            }
        }
    }

    DeleteAllDialogs();
    // Widgets still waiting for deletion go now; nothing is updating.
    mUpdateDepth = 0;
    mDialogWaitDepth = 0;
    DeleteDeferredWidgets();

    if (mInvisWindow != nullptr)
    {
        // DestroyWindow sends messages to WindowProc before it returns. With the pointer cleared
        // first, they cannot find this half-destroyed object through the window.
        SetWindowLongPtrA(mInvisWindow, GWLP_USERDATA, 0);
        DestroyWindow(mInvisWindow);
        mInvisWindow = nullptr;
    }

    delete mOverlayFont;
    mOverlayFont = nullptr;
    delete mWidgetManager;
    mWidgetManager = nullptr;
    // The display and sound objects were given the main window's handle, so they go before that
    // window is destroyed.
    delete mDDInterface;
    mDDInterface = nullptr;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;
    delete mResourceManager;
    mResourceManager = nullptr;

    mCursorWindow = nullptr;
    if (mMainWindow != nullptr)
    {
        SetWindowLongPtrA(mMainWindow, GWLP_USERDATA, 0);
        DestroyWindow(mMainWindow);
        mMainWindow = nullptr;
    }

    if (mArrowCursor != nullptr)
    {
        DestroyCursor(mArrowCursor);
        mArrowCursor = nullptr;
    }
    if (mHandCursor != nullptr)
    {
        DestroyCursor(mHandCursor);
        mHandCursor = nullptr;
    }

    // Another application object in the process may have taken over these globals, so each is
    // cleared only if it still points here.
    if (gAppBase == this)
    {
        gAppBase = nullptr;
    }
    if (gCrashReportApp == this)
    {
        gCrashReportApp = nullptr;
    }
    SaveDemoFile();

    if (mMutex != nullptr)
    {
        // The notice was given the mutex handle, so it is withdrawn before the handle is closed.
        Platform::SetInstanceNotice(0, nullptr, nullptr);
        CloseHandle(mMutex);
        mMutex = nullptr;
    }

    // The shared copy of the handle is cleared before FreeLibrary makes it stale.
    if (gDDrawDLL == mDDrawDLL)
    {
        gDDrawDLL = nullptr;
    }
    if (mDDrawDLL != nullptr)
    {
        FreeLibrary(mDDrawDLL);
    }
    if (mDSoundDLL != nullptr)
    {
        FreeLibrary(mDSoundDLL);
    }
    mVersionDLL = nullptr;
    mDDrawDLL = nullptr;
    mDSoundDLL = nullptr;
}

} // namespace Tern
