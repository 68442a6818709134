/*
 * Brings the application object into a usable state before Init runs, and holds its small shared
 * services: string properties, loading progress, volume getters, dialog button mapping and demo
 * synchronisation. The constructor publishes the object through gAppBase, fills the tables and
 * default texts, and then creates the widget and resource managers, while the window, display,
 * sound and music pointers stay null. The screen mode calls are thin wrappers that pass the
 * current 3D state on to ChangeScreenMode. The demo helpers send a value through a Buffer, so that
 * recording and playback share one path.
 */
#include "framework/app/TernAppBase.h"

#include "framework/app/CrashReport.h"
#include "framework/app/ResourceManager.h"
#include "framework/app/WidgetManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Library.h"
#include "platform/win32/Module.h"

// Null until the constructor copies its own handle here. It stands outside the namespace, as its
// declaration in the header does.
HMODULE gDDrawDLL = nullptr;

namespace Tern
{

// Null until a TernAppBase is constructed. A second object would replace the first here.
TernAppBase* gAppBase = nullptr;

// Members are initialised in the order the header declares them, not in the order of this list.
// mNextDrawTime copies mLastDrawStart and so depends on being declared after it. A position of -1
// stands for no preferred place, and both load and draw clocks start at the moment of
// construction.
TernAppBase::TernAppBase()
    : mProductName("Product"), mWindowTitle("TernApp"), mPreferredX(-1), mPreferredY(-1), mWidth(640),
      mHeight(480), mFullScreenDepth(16), mNoSoundWindow(false), mSoundFlag(false), mCommandLineParsed(false),
      mMutex(nullptr), mOnlyOneInstance(true), mNotifyMessage(0), mMainThreadId(0), mHidden(false),
      mShutdown(false), mExitPump(false), mWindowed(true), mIsWindowedNow(true), mFullScreenWanted(false),
      mForceFullscreen(false), mForceWindowed(false), mInitDone(false), mLoadTime(GetTickCount()),
      mStartTick(0), mMainWindow(nullptr), mInvisWindow(nullptr), mIsScreenSaver(false),
      mAllowMonitorPowersave(true), mSettingsRead(false), mVersionDLL(nullptr), mDDrawDLL(nullptr),
      mDSoundDLL(nullptr), mHaveGetLastInputInfo(false), mWidgetManager(nullptr), mDDInterface(nullptr),
      mMusicInterface(nullptr), mSoundManager(nullptr), mResourceManager(nullptr), mMusicVolume(0.85),
      mSfxVolume(0.85), mDemoMusicVolume(0.0), mDemoSfxVolume(0.0), mMuteCount(0), mAutoMuteCount(0),
      mFrameTimeMs(10), mSleepCount(0), mUpdateCount(0), mDrawCount(0), mChangedUpdateCount(0), mDrawTime(0),
      mScreenBltTime(0), mPresentCount(0), mUpdateSpeed(1.0), mStepState(0), mUpdateBurst(0),
      mTimeAccumulator(0.0), mLastAccumulateTime(0), mGraceMs(0), mFractionAccumulator(0.0),
      mHasPendingDraw(true), mLastDrawWasEmpty(false), mDrawingWidgets(false), mForceRedraw(false),
      mAnythingDrawn(false), mLastDrawStart(timeGetTime()), mNextDrawTime(mLastDrawStart), mUpdateDepth(0),
      mVSyncCheckUpdates(0), mVSyncCheckTime(0), mVSyncMisses(0), mSystemIdle(false), mRunStartTime(0),
      mPresentFailed(false), mPresentRetryTime(0), mRefreshRate(100), mVSyncUpdates(false),
      mVSyncBroken(false), mWaitForVSync(false), mSoftVSyncWait(true), mUsePageFlip(true), mMouseIn(false),
      mRunning(false), mActive(true), mMinimized(false), mAutoStartLoadingThread(true),
      mLoadingThreadStarted(false), mLoadingThreadCompleted(false), mLoaded(false), mYieldMainThread(false),
      mShutdownRequested(false), mCursorThreadRunning(false), mNumLoadingThreadTasks(0),
      mCompletedLoadingThreadTasks(0), mHasFocus(true), mMuteOnLostFocus(true), mCtrlDown(false),
      mAltDown(false), mDebugKeysEnabled(false), mInputBlocked(false), mLastTimerTick(0), mTimerGapStart(0),
      mLastInputTime(0), mOverlaysOn(false), mOverlayMode(0), mCustomCursorsEnabled(false),
      mLastShutdownWasGraceful(true), mRecordingDemo(false), mPlayingDemo(false), mDemoClosed(false),
      mDemoPrefix("ternapp"), mLastDemoUpdate(0), mDemoRecordCount(0), mDemoNeedHead(true),
      mDemoShortCommand(false), mDemoCommand(0), mDemoLastMouseX(0), mDemoLastMouseY(0),
      mDemoLoadingComplete(false), mDemoEndUpdate(0), mDemoJumpTarget(0), mDemoFastForward(false),
      mDemoStep(false), mDemoPaused(false), mFastForwardMuted(false), mURLOpenPending(false),
      mURLCloseAfter(false), mURLOpenTime(0), mSystemPopupShown(false), mCursorId(CURSOR_POINTER),
      mOverrideCursor(nullptr), mArrowCursor(nullptr), mHandCursor(nullptr), mSysCursor(true),
      m3DChanged(false), mDrawInVideoMemory(false), mAutoSwitch3D(false), mForce3DTest(false),
      m3DMinVideoMemory(6), m3DRecommendedVideoMemory(14)
{
    // An array of raw pointers gets no null values from the initialiser list, so each cursor image
    // is cleared here.
    for (int i = 0; i < NUM_CURSORS; ++i)
    {
        mCursorImages[i] = nullptr;
    }
    // Clamps the sum of two colour bytes without a branch: 200 + 100 looks up entry 300 and gives
    // 255. The largest sum, 255 + 255 = 510, still lies inside the 512 entries.
    for (int i = 0; i < 512; ++i)
    {
        mSaturationTable[i] = static_cast<uint8_t>(i < 255 ? i : 255);
    }

    // Set before the managers below are created, so code that runs from their constructors can
    // already find the application.
    gAppBase = this;

    // The DirectDraw and DirectSound libraries are built into the platform
    // layer, so they always load; the "You need DirectX" check in Init still
    // reads these handles. The version lookup is the program itself.
    mVersionDLL = GetModuleHandleA(nullptr);
    mDDrawDLL = LoadLibraryA("ddraw.dll");
    mDSoundDLL = LoadLibraryA("dsound.dll");
    gDDrawDLL = mDDrawDLL;
    mHaveGetLastInputInfo = true;
    // GetProductVersion is virtual, but during construction the call reaches this class's own
    // version. A subclass override has no effect on the value stored here.
    mProductVersion = GetProductVersion(GetProgramPath());

    // Default texts, placed in the same map that SetString writes to. A subclass or later start-up
    // code can replace one by setting the same name, and GetString then returns the replacement.
    mStringProperties["DIALOG_BUTTON_OK"] = "OK";
    mStringProperties["DIALOG_BUTTON_CANCEL"] = "CANCEL";
    mStringProperties["UPDATE_CHECK_TITLE"] = "Update Check";
    mStringProperties["UPDATE_CHECK_BODY"] =
        "Checking if there are any updates available for this product ...";
    mStringProperties["UP_TO_DATE_TITLE"] = "Up to Date";
    mStringProperties["UP_TO_DATE_BODY"] = "There are no updates available for this product at this time.";
    mStringProperties["NEW_VERSION_TITLE"] = "New Version";
    mStringProperties["NEW_VERSION_BODY"] = "There is an update available for this product.  Would you like "
                                            "to visit the web site to download it?";

    // Computed once from the prefix, giving "ternapp.dmo". Assigning mDemoPrefix later does not
    // change the file name, so both have to be set.
    mDemoFileName = mDemoPrefix + ".dmo";

    // The managers receive this object while it is still under construction: its fields are
    // initialised, but no subclass part exists yet. Virtual calls they make from their
    // constructors would reach the base class versions.
    mWidgetManager = new WidgetManager(this);
    mResourceManager = new ResourceManager(this);

    // Here rather than in a static initialiser, which the linker drops
    // from a library nothing else references.
    CrashReport::InstallAtStartup(this);
}

// Turns a dialog's two standard buttons into ids of the application's own: dialog 5 gives 2005 for
// button 1000 and 3005 for button 1001. Other buttons are dropped. The two ranges stay apart for
// dialog ids 0 to 999, whereas dialog 1000 would give 3000 for its first button, the same as
// dialog 0 for its second.
void TernAppBase::OnDialogButtonPressed(int dialogId, int buttonId)
{
    if (buttonId == 1000)
    {
        OnButtonPressed(dialogId + 2000);
    }
    else if (buttonId == 1001)
    {
        OnButtonPressed(dialogId + 3000);
    }
}

// The same mapping for the click, so a listener sees matching ids for the press and the click of
// one button.
void TernAppBase::OnDialogButtonClicked(int dialogId, int buttonId)
{
    if (buttonId == 1000)
    {
        OnButtonClicked(dialogId + 2000);
    }
    else if (buttonId == 1001)
    {
        OnButtonClicked(dialogId + 3000);
    }
}

std::string TernAppBase::GetString(const std::string& name, const std::string& defaultValue)
{
    // find is used because operator[] would insert an empty entry for an unknown name, and later
    // calls would then return that instead of their default.
    const std::map<std::string, std::string>::const_iterator it = mStringProperties.find(name);
    return it != mStringProperties.end() ? it->second : defaultValue;
}

void TernAppBase::SetString(const std::string& name, const std::string& value)
{
    mStringProperties[name] = value;
}

double TernAppBase::GetLoadingProgress()
{
    // The finished flag is tested first, so a completed load reports 1.0 whatever the task counts
    // say, even when no tasks were ever announced.
    if (mLoaded)
    {
        return 1.0;
    }
    if (!mLoadingThreadStarted)
    {
        return 0.0;
    }
    // The total is atomic and may change on another thread. One copy serves both the zero test and
    // the division, so the divisor cannot become zero in between.
    const int32_t total = mNumLoadingThreadTasks;
    if (total <= 0)
    {
        return 0.0;
    }
    const double progress = static_cast<double>(mCompletedLoadingThreadTasks) / total;
    // More tasks may complete than were announced: 3 of 4 gives 0.75, while 5 of 4 is held at 1.0.
    return progress < 1.0 ? progress : 1.0;
}

double TernAppBase::GetMusicVolume()
{
    return mMusicVolume;
}

double TernAppBase::GetSfxVolume()
{
    return mSfxVolume;
}

bool TernAppBase::IsMuted()
{
    // Muting is counted rather than switched, so the application stays muted until the count is
    // back to zero.
    return mMuteCount > 0;
}

void TernAppBase::SetWindowedMode(bool windowed)
{
    // Only the window mode is chosen here. The 3D state is read back and passed on unchanged, and
    // the change is not forced.
    ChangeScreenMode(windowed, Is3DAccelerated(), false);
}

void TernAppBase::ReapplyScreenMode()
{
    // Asks for the mode already set, so the force argument is true to mark the request as wanted
    // although nothing differs.
    ChangeScreenMode(mWindowed, Is3DAccelerated(), true);
}

// A value both runs of a demo must agree on goes through the demo stream as a
// small buffer: recorded as it is, or replaced by the recorded one during
// playback. Without a demo it stays as it is.
void TernAppBase::DemoSyncString(std::string* value)
{
    // Without a demo the value must not take the trip through the buffer, since there is no stream
    // to write to or read from.
    if (!mRecordingDemo && !mPlayingDemo)
    {
        return;
    }
    Buffer buffer;
    buffer.WriteString(*value);
    DemoSyncBuffer(&buffer);
    // Writing and reading share the buffer, so it is put back to its start before the value is
    // read. The read happens in both modes: a recording gets its own value back, and playback gets
    // the recorded one.
    buffer.SeekFront();
    *value = buffer.ReadString();
}

// The flag's counterpart of DemoSyncString, with the same steps. The values lie one after another
// in the demo stream, so recording and playback have to reach these calls in the same order and
// with the same types.
void TernAppBase::DemoSyncBool(bool* value)
{
    if (!mRecordingDemo && !mPlayingDemo)
    {
        return;
    }
    Buffer buffer;
    buffer.WriteBoolean(*value);
    DemoSyncBuffer(&buffer);
    buffer.SeekFront();
    *value = buffer.ReadBoolean();
}

bool TernAppBase::ConsumeSysChar(char character)
{
    // Both cases are accepted because Shift or Caps Lock changes which character arrives for the
    // same key. The method is virtual, so a subclass can claim other characters.
    return character == 'r' || character == 'R';
}

} // namespace Tern
