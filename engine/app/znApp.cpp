/*
 * Connects the framework's callbacks to the kernel's life cycle. Start reads the save and
 * initialises, and Run then enters the framework's loop, where UpdateFraction and DrawFrame
 * alternate through mFrameDrawn so that each engine frame waits for a draw. While the loader
 * works, UpdateFrame returns early and DrawFrame looks after the loading screen. The engine ends
 * through EndEngine, reached from Shutdown or, failing that, from Run, with mEngineEnded keeping
 * the two from both doing it.
 */
#include "engine/app/znApp.h"

#include <memory>
#include <thread>

#include "engine/dev/znDev.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/sys/znScreenSize.h"
#include "engine/sys/znSys.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/MemoryByteSource.h"
#include "framework/graphics/TgaDecoder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/win32/Icon.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Resource.h"

znApp* gApp = nullptr;
bool gWindowedAtStart = true;

namespace
{

// Success is judged only at the end, by a non-null pointer and a non-zero size. The bytes stay
// part of the program's resources, so callers only read them and free nothing.
bool FindProgramResource(const char* type, int id, const void*& bytes, DWORD& size)
{
    HRSRC const resource = FindResourceA(nullptr, MAKEINTRESOURCEA(uintptr_t(id)), type);
    bytes = LockResource(LoadResource(nullptr, resource));
    size = SizeofResource(nullptr, resource);
    return bytes != nullptr && size != 0;
}

} // namespace

znApp::znApp()
    : mKernel(*this), mLoadingWidgetShown(false), mFrameDrawn(false), mActivated(true), mEngineEnded(false),
      mWindowIcon(nullptr)
{
    gApp = this;
    mProductName = "Kestrova";
    mWindowTitle = "Kestrova";
    mRegistryKey = "Vantrel Games\\Kestrova";
    mProductVersion = "Kestrova (Sep 22 2006@21:56:59)";

    // Has to come before the lines below, which copy the window size and mode out of mConfig.
    mConfig.Read(*this);
    gWindowedAtStart = !mConfig.mFullScreen;
    mWidth = mConfig.mWidth;
    mHeight = mConfig.mHeight;
    mWindowed = !mConfig.mFullScreen;
    mFullScreenWanted = mConfig.mFullScreen;

    // One engine frame per pass, paced by the display.
    mVSyncUpdates = true;
    mWaitForVSync = true;
    mSoftVSyncWait = false;
    mForce3DTest = true;
    // Left off: it would override the player's "config".
    mAutoSwitch3D = false;

    mKernel.mLoadingScreenId = 0;
    gDev.SetMouseSource(this);
}

znApp::~znApp()
{
    // The loading widget is a member and dies before the base class does, so the widget manager
    // must let go of it first.
    HideLoadingScreen();
    if (mWindowIcon != nullptr)
    {
        DestroyIcon(mWindowIcon);
    }
    gDev.SetMouseSource(nullptr);
    if (gApp == this)
    {
        gApp = nullptr;
    }
}

bool znApp::OnMainThread() const
{
    // Before Init there is only the thread that made the application.
    return mMainThreadId == 0 || std::this_thread::get_id() == mMainThread;
}

void znApp::UpdateFraction(float fraction)
{
    TernAppBase::UpdateFraction(fraction);
    UpdateFrame();
}

void znApp::UpdateFrame()
{
    // mFrameDrawn limits the engine to one frame per draw: several updates between two draws still
    // advance it once.
    if (!mLoadingThreadStarted || !mLoadingThreadCompleted || !mLoaded || !mFrameDrawn)
    {
        return;
    }
    mKernel.SwitchModeIfDone();
    if (mKernel.mQuitRequested)
    {
        return;
    }
    gSys.UpdateFrameDelta();
    float dt = float(gSys.GetFrameDelta());
    // After a stall of 0.25 s, for example, the kernel is advanced by 0.08 s and the rest of the
    // time is dropped.
    if (dt > MAX_FRAME_TIME)
    {
        dt = MAX_FRAME_TIME;
    }
    mKernel.Refresh(dt);
    // The kernel is still refreshed while minimised; only its drawing is left out. A requested
    // skip is used up here, so it covers one frame.
    if (mMinimized || mKernel.mSkipNextDraw)
    {
        mKernel.mSkipNextDraw = false;
    }
    else
    {
        mKernel.Draw();
    }
    mFrameDrawn = false;
}

bool znApp::DrawFrame()
{
    const bool drew = TernAppBase::DrawFrame();
    mFrameDrawn = true;
    // Done from the draw because UpdateFrame does nothing until loading is complete. A loading
    // screen number set late is picked up by a later draw.
    UpdateLoadingScreen();
    return drew;
}

void znApp::UpdateLoadingScreen()
{
    const bool loading = mLoadingThreadStarted && !mLoadingThreadCompleted;
    if (loading && !mLoadingWidgetShown && mKernel.mLoadingScreenId != 0)
    {
        ShowLoadingScreen();
    }
    else if (!loading && mLoadingWidgetShown)
    {
        HideLoadingScreen();
    }
}

void znApp::ShowLoadingScreen()
{
    // Tried once: a missing picture is not looked for again every frame.
    mLoadingWidgetShown = true;
    if (!LoadSplashImage(mKernel.mLoadingScreenId))
    {
        return;
    }
    mLoadingWidget.Resize(0, 0, gScreenWidth, gScreenHeight);
    mWidgetManager->AddWidget(&mLoadingWidget);
}

void znApp::HideLoadingScreen()
{
    mLoadingWidgetShown = false;
    mLoadingWidget.mImage.Release();
    if (mWidgetManager != nullptr)
    {
        mWidgetManager->RemoveWidget(&mLoadingWidget);
    }
}

bool znApp::LoadSplashImage(int id)
{
    const void* bytes = nullptr;
    DWORD size = 0;
    if (!FindProgramResource("IDR_TGA", id, bytes, size))
    {
        return false;
    }
    return mLoadingWidget.LoadPicture(mDDInterface, bytes, size);
}

bool znApp::SetWindowIcon(int resourceId)
{
    const void* bytes = nullptr;
    DWORD size = 0;
    if (mMainWindow == nullptr || !FindProgramResource("ICON", resourceId, bytes, size))
    {
        return false;
    }
    Tern::MemoryByteSource source(bytes, size);
    const std::unique_ptr<ImageLib::Image> decoded(ImageLib::DecodeTGA(source));
    if (decoded == nullptr)
    {
        return false;
    }
    HICON const icon = CreateIconFromPixels(decoded->mWidth, decoded->mHeight, decoded->mBits);
    if (icon == nullptr)
    {
        return false;
    }
    // Both sizes share one handle, so a single DestroyIcon releases it.
    SendMessageA(mMainWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(mMainWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // A message still queued with the old icon finds it gone and is ignored.
    if (mWindowIcon != nullptr)
    {
        DestroyIcon(mWindowIcon);
    }
    mWindowIcon = icon;
    return true;
}

void znApp::OnLoadingDone()
{
    mKernel.Init();
}

void znApp::LoadingThreadProc()
{
    mKernel.LoadResources();
}

void znApp::Init()
{
    // The configured choice is taken before the framework's Init, but acceleration is switched on
    // only after it and only when supported.
    const bool use3D = mConfig.mUse3D;
    // On the main thread: the loading thread opens the sound device. Without
    // audio the game runs silent.
    Platform::EnsureAudio();
    TernAppBase::Init();
    if (use3D && Is3DSupported())
    {
        Set3DAcceleration(true, true);
    }
}

void znApp::Start()
{
    mKernel.ReadSave();
    Init();
}

void znApp::Run()
{
    // Named through the base on purpose: the plain Start is overridden here and would read the
    // save and initialise again.
    TernAppBase::Start();
    // The loader has been joined: what it made goes now, while the game's
    // overrides still exist. Nothing is written after a close during loading.
    if (!mEngineEnded)
    {
        // Must be cleared before EndEngine, whose Term would otherwise save.
        mKernel.mSavingEnabled = false;
        EndEngine();
    }
}

void znApp::EndEngine()
{
    // Set before the calls below, so a Shutdown arriving while they run does not end the engine a
    // second time.
    mEngineEnded = true;
    mKernel.TerminateMode();
    mKernel.Term();
}

void znApp::Shutdown()
{
    // A close before mLoaded is set skips this block and leaves the engine's end to Run.
    if (OnMainThread() && mLoaded && !mEngineEnded)
    {
        EndEngine();
        SaveDisplayConfig();
    }
    TernAppBase::Shutdown();
}

// Takes the window mode and 3D state as they are now, so a change made during play is what the
// constructor reads at the next start.
void znApp::SaveDisplayConfig()
{
    mConfig.mFullScreen = !g2DPopC.IsWindowed();
    mConfig.mUse3D = Is3DAccelerated();
    mConfig.mWidth = mWidth;
    mConfig.mHeight = mHeight;
    mConfig.Write(*this);
}

void znApp::OnActivated()
{
    TernAppBase::OnActivated();
    mActivated = true;
}

void znApp::OnDeactivated()
{
    TernAppBase::OnDeactivated();
    mActivated = false;
}

bool znApp::HandleDebugKey(int key)
{
    (void)key;
    return false;
}

// Outside the window only y becomes -1, while x keeps its last value: a mouse last seen at (300,
// 200) reads as (300, -1). Without a widget manager both are -1.
void znApp::GetMousePos(int& x, int& y)
{
    const Tern::WidgetManager* const widgets = mWidgetManager;
    if (widgets == nullptr)
    {
        x = -1;
        y = -1;
        return;
    }
    x = widgets->mLastMouseX;
    y = widgets->mMouseIn ? widgets->mLastMouseY : -1;
}

void znApp::LoadResources()
{
    // The qualified name bypasses virtual dispatch and runs znModuleManager's own version, so a
    // kernel override that calls the application cannot loop back here. The forwarders below, down
    // to SetFlag, rely on the same thing.
    mKernel.znModuleManager::LoadResources();
}

void znApp::FreeResources()
{
    mKernel.znModuleManager::FreeResources();
}

bool znApp::InitActiveModes()
{
    return mKernel.znModuleManager::InitActiveModes();
}

bool znApp::TermActiveModes()
{
    return mKernel.znModuleManager::TermActiveModes();
}

bool znApp::Step(float dt)
{
    return mKernel.znModuleManager::Step(dt);
}

bool znApp::DrawOverlay()
{
    return mKernel.znModuleManager::DrawOverlay();
}

bool znApp::SetFlag(uint8_t flag)
{
    return mKernel.znModuleManager::SetFlag(flag);
}
