#pragma once
// The kernel inside the engine application. The kernel's Init clashes with
// the framework's, so the application cannot derive from both: it holds
// this kernel, which hands every operation the game may change on to the
// application's virtual of the same name.

#include "engine/kernel/znModuleManager.h"

class znApp;

class znAppKernel : public znModuleManager
{
public:
    explicit znAppKernel(znApp& app);

    bool SetFlag(uint8_t flag) override;
    bool IsActive() override;
    void Deactivate() override;
    void Activate() override;
    bool InitActiveModes() override;
    bool TermActiveModes() override;
    void LoadResources() override;
    void FreeResources() override;
    bool Step(float dt) override;
    bool DrawOverlay() override;
    void Start() override;
    znGameMode* CreateMode(int id) override;
    // One WM_CLOSE to the main window, however often it is asked.
    void RequestClose() override;

private:
    znApp& mApp;
};
