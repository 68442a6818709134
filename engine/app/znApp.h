#pragma once
// The engine's application: the framework's application with the kernel
// inside. The loading thread runs the kernel's LoadResources, the hand-over
// its Init, each framework pass one engine frame, the shutdown its Term. It
// keeps the display choice in "config" and tells znDev where the mouse is.
// The game derives from it; one instance exists, reached through gApp.

#include <cstdint>

#include "engine/app/znAppKernel.h"
#include "engine/app/znDisplayConfig.h"
#include "engine/app/znLoadingWidget.h"
#include "engine/dev/znMouseSource.h"
#include "framework/app/TernAppBase.h"

class znGameMode;

class znApp : public Tern::TernAppBase, public znMouseSource
{
public:
    // Engine frames longer than this are cut to it.
    static constexpr float MAX_FRAME_TIME = 0.08f;

    znApp();
    ~znApp() override;

    // ---- Framework slots ----
    // The framework's fractional update, then one engine frame.
    void UpdateFraction(float fraction) override;
    // The kernel's Init; its result is ignored.
    void OnLoadingDone() override;
    // The kernel's LoadResources, on the loading thread.
    void LoadingThreadProc() override;
    // Once loading was handed over, the first call ends the engine: the
    // mode, the kernel's Term (the save) and "config". Off the main thread it
    // only passes the request on.
    void Shutdown() override;
    void Init() override;
    // Takes the framework's Start slot: the save, then Init. Run starts the
    // main loop.
    void Start() override;
    void OnActivated() override;
    void OnDeactivated() override;
    bool HandleDebugKey(int key) override;
    bool DrawFrame() override;

    virtual const char* GetName() { return "viro"; }
    // The main loop until the window closes; then, when a close during
    // loading left the engine running, frees what loading made without
    // writing anything.
    virtual void Run();

    // ---- The kernel's operations the game overrides; each base does what
    // the kernel's own does ----
    virtual znGameMode* CreateMode(int id) = 0;
    virtual void LoadResources();
    virtual void FreeResources();
    virtual bool InitActiveModes();
    virtual bool TermActiveModes();
    virtual bool Step(float dt);
    virtual bool DrawOverlay();
    virtual bool SetFlag(uint8_t flag);
    virtual bool IsActive() { return mActivated; }
    // The focus hooks.
    virtual void Activate() { OnActivated(); }
    virtual void Deactivate() { OnDeactivated(); }

    // znMouseSource: the widget manager's last position.
    void GetMousePos(int& x, int& y) override;

    // Runs once loading is handed over and a frame was drawn since the last.
    void UpdateFrame();
    // The program's "IDR_TGA" resource of that number into the loading
    // widget; without it there is no loading screen.
    bool LoadSplashImage(int id);
    // The program's "ICON" resource of that number, a TGA, as the main
    // window's big and small icon. False when there is no window, no such
    // resource or no picture in it. The loading thread may call it: the
    // window takes the icon at its next pump.
    bool SetWindowIcon(int resourceId);

    znAppKernel mKernel;
    znDisplayConfig mConfig;
    znLoadingWidget mLoadingWidget;
    // The loading screen was set up (shown when there was a picture).
    bool mLoadingWidgetShown;
    // Set by every DrawFrame, cleared by every engine frame.
    bool mFrameDrawn;
    bool mActivated;
    // The engine's Term has run (or was given up for good).
    bool mEngineEnded;
    // Owned; the window's icon until the application goes.
    HICON mWindowIcon;

private:
    bool OnMainThread() const;
    void EndEngine();
    void SaveDisplayConfig();
    void UpdateLoadingScreen();
    void ShowLoadingScreen();
    void HideLoadingScreen();
};

// The one application, while it exists.
extern znApp* gApp;
// Read by the game: the display was windowed when the program started.
extern bool gWindowedAtStart;
