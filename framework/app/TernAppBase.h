#pragma once
// The one application object: it owns the windows, the display device, the
// widget manager, the sound, music and resource managers, the settings, the
// demo recorder and player, the dialogs and the fixed-step loop. Everything
// else reaches it through gAppBase.
//
// Where the members are defined:
//   TernAppBase.cpp             construction, properties, the dialog
//                               buttons, the volume
//                               getters, SetWindowedMode, ReapplyScreenMode,
//                               the demo sync of strings and flags,
//                               ConsumeSysChar, GetLoadingProgress.
//   TernAppBaseStartup.cpp      the command line, Init, the main window, the
//                               loading and cursor threads, Start.
//   TernAppBaseShutdown.cpp     Shutdown, HideForExit, the destructor.
//   TernAppBaseLoop.cpp         the main loop, ProcessTimeStep and its steps,
//                               updates, DrawFrame, the overlay, PresentScreen,
//                               the idle watch, the run statistics.
//   TernAppBaseWindowProc.cpp   WindowProc and its per-message handlers, the
//                               input queue and its routing to the widgets,
//                               the focus state.
//   TernAppBaseDebugKeys.cpp    HandleDebugKey, BuildVideoStats.
//   TernAppBaseDemoControls.cpp the keys that steer demo playback.
//   TernAppBaseScreenSaver.cpp  ScreenSaverInputHook.
//   TernAppBaseRegistry.cpp     the registry values, LoadSettings,
//                               SaveSettings and their demo hooks.
//   TernAppBasePopups.cpp       message boxes, fatal errors, deferred widget
//                               deletion, opening web addresses.
//   TernAppBaseVolume.cpp       volumes, mute, PlaySound, the music
//                               interface.
//   TernAppBaseScreen.cpp       screen mode, 3D, rebuilding and dropping the
//                               images, image loading and copies, clipboard.
//   TernAppBaseImages.cpp       the ImageServices overrides.
//   TernAppBaseDisplay.cpp      the display device as the images see it.
//   TernAppBaseCursor.cpp       cursors and the hand over widgets.
//   TernAppBaseDialogs.cpp      the dialog factory and the dialog table.
//   TernAppBaseVersion.cpp      GetProductVersion, the program's own path.
//   TernAppBaseScreenshots.cpp  F11 and Shift+F11: SaveScreenshot, WriteImageDump.
//   TernAppBaseCrash.cpp        the crash report's header, the demo it takes.
//   TernAppBaseDemo.cpp         demo recording and playback, the demo file.
//   TernAppBaseDemoDialogs.cpp  the marker list and the jump to a time.
//   TernAppBaseTransfer.cpp     the HTTP transfers' results in the demo.

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/Buffer.h"
#include "framework/app/ButtonListener.h"
#include "framework/app/DialogListener.h"
#include "framework/app/MemoryImageSet.h"
#include "framework/base/CritSect.h"
#include "framework/graphics/BasicImageServices.h"
#include "framework/graphics/ImageServices.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Win32Types.h"
#include "platform/win32/Window.h"

namespace Tern
{

class DDImage;
class DDInterface;
class DemoDialog;
class Dialog;
class DSoundManager;
class Image;
class MemoryImage;
class MusicInterface;
class NativeDisplay;
class Rect;
class ResourceManager;
class SysFont;
struct TextureMemory;
class Widget;
class WidgetManager;

// Cursor ids for SetCursorId.
enum CursorId
{
    CURSOR_POINTER = 0, // the system arrow
    CURSOR_ARROW = 1,   // the program's own arrow
    CURSOR_HAND = 2,    // the program's own hand
    CURSOR_TEXT = 3,
    CURSOR_NO = 4,
    CURSOR_NONE = 5,
    NUM_CURSORS = 6
};

class TernAppBase : public ButtonListener, public DialogListener, public ImageServices
{
public:
    // ---- Identity and start-up (construction, Init, Start, Shutdown) ----
    std::string mCaptionPrefix;
    std::string mProductName;
    std::string mWindowTitle;
    std::string mRegistryKey; // below HKEY_LOCAL_MACHINE\SOFTWARE\; empty = no registry
    std::string mProductVersion;
    std::string mCommandLine; // rebuilt from argv by the entry point; read by ParseCommandLine
    int32_t mPreferredX;
    int32_t mPreferredY;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mFullScreenDepth;
    bool mNoSoundWindow;
    bool mSoundFlag;
    bool mCommandLineParsed;
    HANDLE mMutex;
    bool mOnlyOneInstance;
    UINT mNotifyMessage;
    uint32_t mMainThreadId;
    bool mHidden;
    std::atomic<bool> mShutdown;
    bool mExitPump;
    bool mWindowed;
    bool mIsWindowedNow;
    bool mFullScreenWanted;
    bool mForceFullscreen;
    bool mForceWindowed;
    bool mInitDone;
    uint32_t mLoadTime;
    uint32_t mStartTick;
    HWND mMainWindow;
    HWND mInvisWindow;
    bool mIsScreenSaver;
    bool mAllowMonitorPowersave;
    bool mSettingsRead;
    std::vector<RECT> mSavedWindowRects; // restored when the desktop mode is put back
    std::vector<HWND> mSavedWindows;

    // The display libraries: on this platform they are part of the program and
    // always present, so the handles are the program's own module.
    HMODULE mVersionDLL;
    HMODULE mDDrawDLL;
    HMODULE mDSoundDLL;
    bool mHaveGetLastInputInfo;

    // ---- Owned objects ----
    WidgetManager* mWidgetManager;
    DDInterface* mDDInterface;
    MusicInterface* mMusicInterface;
    DSoundManager* mSoundManager;
    ResourceManager* mResourceManager;

    // ---- Volumes and mute ----
    double mMusicVolume;
    double mSfxVolume;
    double mDemoMusicVolume;
    double mDemoSfxVolume;
    int32_t mMuteCount;
    int32_t mAutoMuteCount;

    // ---- Timing and the main loop ----
    int32_t mFrameTimeMs;
    int32_t mSleepCount;
    int32_t mUpdateCount;
    int32_t mDrawCount;
    int32_t mChangedUpdateCount;
    int32_t mDrawTime;
    int32_t mScreenBltTime;
    int32_t mPresentCount;
    double mUpdateSpeed;
    // Where the loop stands in a pass: pump and input, a timed step, the
    // catch-up after an update, or the pass done (back to the pump next).
    enum StepState
    {
        STEP_PUMP = 0,
        STEP_TIMED = 1,
        STEP_CATCH_UP = 2,
        STEP_DONE = 3
    };
    int32_t mStepState;
    int32_t mUpdateBurst;
    double mTimeAccumulator;
    uint32_t mLastAccumulateTime;
    int32_t mGraceMs;
    double mFractionAccumulator;
    bool mHasPendingDraw;
    bool mLastDrawWasEmpty;
    bool mDrawingWidgets;
    bool mForceRedraw;
    std::atomic<bool> mAnythingDrawn; // read by the cursor thread
    uint32_t mLastDrawStart;
    std::atomic<uint32_t> mNextDrawTime; // read by the cursor thread
    int32_t mUpdateDepth;
    int32_t mVSyncCheckUpdates;
    uint32_t mVSyncCheckTime;
    int32_t mVSyncMisses;
    bool mSystemIdle;
    uint32_t mIdleWatchTime = 0;
    uint32_t mScreenSaverCheckTime = 0;
    uint32_t mIdleThresholdMs = 1000;
    bool mScreenSaverActive = false;
    bool mScreenSaverLogStarted = false; // the first line of a run truncates the log
    uint32_t mRunStartTime;
    bool mPresentFailed;
    uint32_t mPresentRetryTime;
    int32_t mRefreshRate;
    bool mVSyncUpdates;
    bool mVSyncBroken;
    bool mWaitForVSync;
    bool mSoftVSyncWait;
    bool mUsePageFlip;

    // ---- Threads ----
    bool mMouseIn;
    bool mRunning;
    bool mActive;
    bool mMinimized;
    bool mAutoStartLoadingThread;
    std::atomic<bool> mLoadingThreadStarted;
    std::atomic<bool> mLoadingThreadCompleted;
    bool mLoaded;
    std::atomic<bool> mYieldMainThread;
    std::atomic<bool> mShutdownRequested;
    std::atomic<bool> mCursorThreadRunning;
    std::atomic<int32_t> mNumLoadingThreadTasks;
    std::atomic<int32_t> mCompletedLoadingThreadTasks;
    std::thread mLoadingThread;
    std::thread mCursorThread;
    std::thread::id mMainThread;              // the thread that ran Init
    std::atomic<HWND> mCursorWindow{nullptr}; // the main window as the cursor thread reads it

    // ---- Input and the window procedure ----
    std::list<MSG> mInputQueue;
    bool mHasFocus;
    bool mMuteOnLostFocus;
    bool mCtrlDown;
    bool mAltDown;
    bool mDebugKeysEnabled;
    bool mInputBlocked;
    uint32_t mLastTimerTick;
    uint32_t mTimerGapStart;
    uint32_t mLastInputTime;
    bool mOverlaysOn;
    int32_t mOverlayMode;
    // The frames-per-second overlay's count, restarted when the overlays
    // are turned on.
    int32_t mFPSFrameCount = 0;
    uint32_t mFPSStartTime = 0;
    int32_t mFPSShown = 0;
    SysFont* mOverlayFont = nullptr; // owned; made when the overlays first show
    // Screen-saver mode: mouse moves seen, the position they are counted
    // from, the last monitor power command, and whether it is ending.
    int32_t mScreenSaverMouseMoves = 0;
    POINT mScreenSaverMousePos = {0, 0};
    uint32_t mMonitorPowerTime = 0;
    bool mMonitorPowerSeen = false;
    bool mScreenSaverEnding = false;

    // ---- Settings ----
    bool mCustomCursorsEnabled;
    bool mLastShutdownWasGraceful;
    std::map<std::string, std::string> mStringProperties;

    // ---- Demo recording and playback ----
    bool mRecordingDemo;
    bool mPlayingDemo;
    bool mDemoClosed;
    std::string mDemoPrefix;
    std::string mDemoFileName;
    Buffer mDemoBuffer;
    int32_t mLastDemoUpdate;
    int32_t mDemoRecordCount;
    bool mDemoNeedHead;
    bool mDemoShortCommand;
    int32_t mDemoCommand;
    std::atomic<int32_t> mDemoLastMouseX; // read by the cursor thread
    std::atomic<int32_t> mDemoLastMouseY;
    bool mDemoLoadingComplete;
    int32_t mDemoEndUpdate;
    std::vector<std::pair<std::string, int32_t>> mDemoMarkers;
    int32_t mDemoJumpTarget;
    bool mDemoFastForward;
    bool mDemoStep;
    bool mDemoPaused;
    bool mFastForwardMuted;
    uint32_t mFastForwardDrawTime = 0;

    // ---- Dialogs, deferred deletion, web addresses ----
    std::map<int32_t, Dialog*> mDialogMap;
    std::list<Dialog*> mDialogList;
    std::list<std::pair<int32_t, Widget*>> mDeferredDeletes;
    bool mURLOpenPending;
    bool mURLCloseAfter;
    std::string mPendingURL;
    uint32_t mURLOpenTime;
    bool mSystemPopupShown;
    // WaitForResult calls running; deferred deletes wait until none does.
    int32_t mDialogWaitDepth = 0;

    // ---- Cursors ----
    int32_t mCursorId;
    Image* mCursorImages[NUM_CURSORS];
    HCURSOR mOverrideCursor;
    HCURSOR mArrowCursor;
    HCURSOR mHandCursor;
    bool mSysCursor;

    // ---- Images, screen mode and 3D ----
    MemoryImageSet mMemoryImages;
    uint8_t mSaturationTable[512];
    bool m3DChanged;
    bool mDrawInVideoMemory;
    bool mAutoSwitch3D;
    bool mForce3DTest;
    int32_t m3DMinVideoMemory;
    int32_t m3DRecommendedVideoMemory;

    // Used until a display device exists; then the device's own lock rules.
    CritSect mCritSect;
    // What the images see while there is no display device: the stand-alone
    // services' 32-bit format and clamp tables.
    BasicImageServices mNoDisplayServices;

public:
    TernAppBase();

    // ButtonListener's seven slots come first (bodies there). Then, in slot
    // order:
    virtual bool ProcessTimeStep(bool allowSleep);
    virtual void UpdateOneFrame();
    virtual bool RunUpdate();
    virtual void UpdateFraction(float fraction);
    virtual void CreateMainWindow();
    virtual void UpdateSystemCursor();
    virtual void RebuildAllImages();
    virtual void DropAllImageCaches();
    virtual void DropAllImageData();
    virtual void OnLoadingDone() {}
    virtual ~TernAppBase();
    virtual MusicInterface* CreateMusicInterface(HWND window);
    virtual void OnInitDone() {}
    virtual void OnShutdown() {}
    virtual void OnBeforeExit() {}
    virtual void LoadingThreadProc() {}
    virtual void SaveSettings();
    virtual void LoadSettings();
    virtual Dialog* MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode);
    virtual void OnBeforeWindow() {}
    virtual void EnterSystemPopup();
    virtual void LeaveSystemPopup();
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, UINT type);
    virtual void ShowFatalError(const std::string& text);
    virtual void LogScreenSaverError(const std::string& text);
    virtual void DeferWidgetDelete(Widget* widget);
    virtual void OnURLOpenFailed(const std::string& url);
    virtual void FinishURLOpen();
    virtual bool OpenURL(const std::string& url, bool closeAfter);
    virtual std::string GetProductVersion(const std::string& path);
    virtual void HideForExit();
    virtual std::string BuildCrashHeader();
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) { (void)fields; }
    virtual void Shutdown();
    virtual void ParseCommandLine();
    virtual void SplitCommandLine(const std::string& text);
    virtual void HandleParameter(const std::string& name, const std::string& value)
    {
        (void)name;
        (void)value;
    }
    virtual void Start();
    virtual void Init();
    virtual void OnDisplayReset() {}
    virtual bool KeepWorkingDirectory(const std::string& folder)
    {
        (void)folder;
        return false;
    }
    virtual void PlaySoundPanned(int soundId, int pan);
    virtual void PlaySound(int soundId);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);
    virtual double GetLoadingProgress();
    virtual DDImage* LoadDDImage(const std::string& fileName);
    virtual void ChangeScreenMode(bool windowed, bool is3D, bool force);
    virtual void SetWindowedMode(bool windowed);
    virtual void ReapplyScreenMode();
    virtual void SetDrawInVideoMemory(bool on);
    virtual Dialog* OpenDialog(int id, bool modal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode);
    virtual Dialog* FindDialog(int id);
    virtual void AddDialog(Dialog* dialog);
    virtual void AddDialogWithId(int id, Dialog* dialog);
    virtual void CloseDialog(Dialog* dialog);
    virtual bool CloseDialogById(int id);
    virtual int GetDialogCount();
    virtual void OnModalDialogAdded() {}
    virtual void OnModalDialogRemoved() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual bool ConsumeSysChar(char character);
    virtual bool HandleDebugKey(int key);
    virtual bool HandleKeyWithModifiers(int key, bool ctrlDown, bool altDown)
    {
        (void)key;
        (void)ctrlDown;
        (void)altDown;
        return false;
    }
    virtual void OnCloseRequested() {}
    virtual void On3DTestFirstRun() {}
    virtual std::string GetCrashReportExtraText() { return std::string(); }
    // A slot nothing calls; kept so subclasses line up with the design.
    virtual bool ReservedSlot(int first, int second)
    {
        (void)first;
        (void)second;
        return false;
    }
    virtual bool DrawFrame();
    virtual void PresentScreen(uint32_t flags);
    virtual void OnBeforeSettings() {}
    virtual void MainLoop();
    virtual bool PumpAndStep(bool& updated);
    virtual void StepUntilUpdated();

    // DialogListener: buttons 1000 and 1001 of dialog d come back as button
    // ids d + 2000 and d + 3000.
    void OnDialogButtonPressed(int dialogId, int buttonId) override;
    void OnDialogButtonClicked(int dialogId, int buttonId) override;

    // ImageServices.
    const NativeDisplay* GetNativeDisplay() override;
    CritSect& GetDisplayLock() override;
    void AddMemoryImage(MemoryImage* image) override;
    void RemoveMemoryImage(MemoryImage* image) override;
    void RemoveImageTextures(MemoryImage* image) override;
    bool Is3DAccelerated() override;
    bool CopyTexturesToBits(MemoryImage* image) override;
    bool TexturesHoldPicture(const MemoryImage* image) override;
    Renderer3D* Get3DRenderer() override;
    const uint8_t* GetSaturationTable() override;
    const int* GetRedClampTable() override;
    const int* GetGreenClampTable() override;
    const int* GetBlueClampTable() override;

    // ---- Start-up and shutdown ----
    void DoExit(int exitCode);
    void WaitForLoader();
    // The system hands over argv, not one line: this rebuilds the line
    // ParseCommandLine reads, quoting arguments that hold blanks.
    void SetCommandLineFromArgs(int argc, const char* const* argv);
    // The running program's file; empty when the system does not say.
    static std::string GetProgramPath();

    // ---- Properties ----
    std::string GetString(const std::string& name, const std::string& defaultValue);
    void SetString(const std::string& name, const std::string& value);

    // ---- Registry settings: all false and no effect while mRegistryKey is empty ----
    bool RegistryWrite(const std::string& valueName, DWORD type, const uint8_t* data, DWORD length);
    bool RegistryWriteString(const std::string& valueName, const std::string& value);
    bool RegistryWriteInteger(const std::string& valueName, int32_t value);
    bool RegistryWriteBoolean(const std::string& valueName, bool value);
    bool RegistryWriteData(const std::string& valueName, const uint8_t* data, DWORD length);
    // length: in, the buffer's size; out, the bytes stored. A value longer
    // than the buffer fills the buffer and reports not found.
    bool RegistryRead(const std::string& valueName, DWORD* type, uint8_t* data, DWORD* length);
    bool RegistryReadInteger(const std::string& valueName, int32_t* value);
    bool RegistryReadBoolean(const std::string& valueName, bool* value);
    bool RegistryReadData(const std::string& valueName, uint8_t* data, DWORD* length);
    bool RegistryEraseValue(const std::string& valueName);

    // Removes and deletes every dialog; nothing may be updating.
    void DeleteAllDialogs();

    // ---- Timing ----
    void RestartTimeAccumulator(bool withGrace);
    void AccumulateFrameTime();
    void DeleteDeferredWidgets();
    void IdleWatch();

    // ---- Input ----
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool ProcessQueuedInput(bool oneOnly);
    void UpdateFocusState();
    bool ScreenSaverInputHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The window procedure's work once the window's application is known.
    LRESULT HandleWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RouteQueuedInput(const MSG& msg);
    // Playback control characters; true when the character was one.
    bool HandleDemoControlChar(char character);
    std::string BuildVideoStats();

    // ---- Demo recording and playback ----
    bool LoadDemoFile(std::string* error);
    void SaveDemoFile();
    // Ends a recording with a command 31 frame and saves it; true, with the
    // file's path, when there was one.
    bool CloseDemoForCrash(std::string* attachment);
    void WriteDemoRecordHead();
    bool ReadDemoRecordHead();
    void ReplayDueDemoCommands();
    void DemoSyncBuffer(Buffer* buffer);
    void DemoSyncString(std::string* value);
    void DemoSyncBool(bool* value);
    bool ReadBufferFromFile(const std::string& path, Buffer* buffer, bool noSync);
    void RecordDisplayState();
    void ShowMarkerList();
    void ShowJumpToTime();
    // Playback that has not ended: the recorded commands still drive the run.
    bool IsReplayingDemo() const;
    // The recording hooks: queued input before it is routed, the mouse
    // entering or leaving the window, the loading hand-over.
    void RecordQueuedInput(const MSG& msg);
    void RecordMouseInside(bool inside);
    void RecordLoadingComplete();
    // Playback's counterpart of RecordDisplayState, once the window is made.
    void ReadDemoDisplayState();
    // An HTTP transfer's changed result; while played back, true with the
    // recorded one when the due record is this transfer's.
    void RecordTransferResult(int32_t transferId, int32_t result, const std::string& content);
    bool ReplayTransferResult(int32_t transferId, int32_t* result, std::string* content);

    // ---- Screenshots ----
    void SaveScreenshot();
    void WriteImageDump();

    // ---- Screen mode, 3D, cursors, images, clipboard ----
    bool Is3DSupported();
    bool Is3DRecommended();
    void Set3DAcceleration(bool on, bool reinitialise);
    // Around every start of the display device (DDInterface::Init): the
    // widget manager gives up the screen image the start deletes, and after a
    // successful start the images get their surfaces again, the widget
    // manager draws on the new screen image, everything is redrawn and the
    // update timer (id 100) runs.
    void ReleaseScreenImage();
    void OnDisplayStarted();
    void SetCursorId(int id);
    void EnableCustomCursors(bool on);
    // Widget::ShowFinger: the hand while the mouse is over a widget that asks
    // for it, the system arrow otherwise.
    void ShowFinger(bool on);
    DDImage* CopyImageRect(Image* image, const Rect& rect);
    DDImage* CopyImage(Image* image);
    void CopyToClipboard(const std::string& text);

private:
    // The display device as the image services see it. Until a device
    // exists there is none: no pixel format, no clamp tables, no textures.
    const NativeDisplay* DisplayFormat() const;
    CritSect* DisplayCritSect() const;
    void DisplayRemoveImageTextures(MemoryImage* image);
    bool DisplayIs3D() const;
    bool DisplayCopyTexturesToBits(MemoryImage* image);
    // False when the image has no textures.
    bool DisplayTextureMemory(const MemoryImage* image, TextureMemory* memory) const;
    const int* DisplayClampTable(int channel) const;
    // True when the software cursor image changed.
    bool DisplaySetCursorImage(Image* image);

    // Demo hooks of the registry operations; they do nothing unless a demo
    // is being recorded or played back.
    bool DemoPlaybackRegistryWrite(bool* result);
    void DemoRecordRegistryWrite(bool result);
    bool DemoPlaybackRegistryRead(DWORD* type, uint8_t* data, DWORD* length, bool* found);
    void DemoRecordRegistryRead(bool found, DWORD type, const uint8_t* data, DWORD length);

    // The demo stream's records and the playback of due ones.
    void WriteDemoLongCommand(int32_t command);
    void WriteDemoShortCommand(int32_t command);
    void RecordMousePosition(int32_t x, int32_t y);
    // Reads the next record for an operation; false (and playback ended)
    // when it is not due now or is of another kind.
    bool ExpectDemoRecord(int32_t command);
    void EndDemoPlayback();
    bool CarryOutDemoRecord();
    // A due HTTP result waits until its transfer polls.
    bool IsTransferRecord() const;
    void ReplayShortCommand();
    void ReplayMouseMove(int32_t x, int32_t y);
    void ReplayMouseInside(bool inside);
    bool RunDemoDialog(DemoDialog& dialog);

    void OpenRegistryPath(const std::string& valueName, std::string* keyPath, std::string* name) const;

    // Start-up, the two threads and the loop.
    void RegisterWindowClasses();
    void CreateAppCursors();
    void LoadingThreadMain();
    void CursorThreadMain();
    bool IsMainThread() const;
    void HandOverLoading();
    void CheckVSyncMisses();
    // The parts of ProcessTimeStep: a demo's fast forward, the three step
    // states and the yield to the loading thread.
    bool IsDemoJumping() const;
    bool FastForwardDemo();
    bool TimedStepDrawsInstead(double stepMs, bool vsyncTimed) const;
    void RunTimedUpdate();
    void CatchUpAfterUpdate(double stepMs, double share, bool vsyncTimed);
    bool DrawOrSleep(double stepMs, uint32_t passStart, bool allowSleep);
    bool YieldToLoader(uint32_t passStart, int32_t slept, bool allowSleep);
    void WriteRunStatistics();
    void DrawOverlay();

    // What a message does to a running screen saver: passes on, is
    // swallowed, or ends it and passes on or is swallowed.
    enum class ScreenSaverAction
    {
        Pass,
        Swallow,
        End,
        EndSwallowed
    };
    ScreenSaverAction ScreenSaverActionFor(UINT message, WPARAM wParam);
    ScreenSaverAction ScreenSaverMouseMoved();

    // The window procedure's handlers.
    LRESULT OnDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(HWND hwnd, WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptionButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam);
    LRESULT OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void BringMainWindowBack();
    LRESULT OnQueuedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool TrackModifierKeys(UINT message, WPARAM wParam);
    bool QueueInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnSysKeyDown(HWND hwnd, bool queued, WPARAM wParam, LPARAM lParam);

    // The debug keys and the keys that steer demo playback.
    void TogglePerfRecording();
    void ToggleOverlays(bool nextMode);
    void ShowVideoStatsOrSwitch3D(bool switch3D);
    void SaveScreenshotOrImageDump(bool imageDump);
    void HandlePlaybackControl(UINT message, WPARAM wParam);
    void JumpBeforeDemoEnd(int32_t seconds);
    void ToggleDemoSilence();

    // Queued input on its way to the widgets.
    void RouteMove(const MSG& msg);
    void RouteSize(const MSG& msg);
    void RouteActivateApp(const MSG& msg);
    void ApplyActivation();
    void ApplyMinimized(bool minimized);
    void RouteKeyDown(const MSG& msg);
    void RouteTimer();
    void CheckURLOpenTimeout(uint32_t now);
    bool IsMouseInMainWindow() const;
    void RouteMouse(const MSG& msg);

    TernAppBase(const TernAppBase&) = delete;
    TernAppBase& operator=(const TernAppBase&) = delete;
};

extern TernAppBase* gAppBase;

} // namespace Tern

// The DirectDraw library the display looks its entry points up in.
extern HMODULE gDDrawDLL;
