/*
 * Passes each kernel operation straight to the application held by reference and returns its
 * answer unchanged, so the application has to outlive this object. RequestClose alone adds work of
 * its own before it hands over to the base class.
 */
#include "engine/app/znAppKernel.h"

#include "engine/app/znApp.h"
#include "platform/win32/Messages.h"

znAppKernel::znAppKernel(znApp& app) : mApp(app) {}

bool znAppKernel::SetFlag(uint8_t flag)
{
    return mApp.SetFlag(flag);
}

bool znAppKernel::IsActive()
{
    return mApp.IsActive();
}

void znAppKernel::Deactivate()
{
    mApp.Deactivate();
}

void znAppKernel::Activate()
{
    mApp.Activate();
}

bool znAppKernel::InitActiveModes()
{
    return mApp.InitActiveModes();
}

bool znAppKernel::TermActiveModes()
{
    return mApp.TermActiveModes();
}

void znAppKernel::LoadResources()
{
    mApp.LoadResources();
}

void znAppKernel::FreeResources()
{
    mApp.FreeResources();
}

bool znAppKernel::Step(float dt)
{
    return mApp.Step(dt);
}

bool znAppKernel::DrawOverlay()
{
    return mApp.DrawOverlay();
}

void znAppKernel::Start()
{
    mApp.Start();
}

znGameMode* znAppKernel::CreateMode(int id)
{
    return mApp.CreateMode(id);
}

void znAppKernel::RequestClose()
{
    // The flag is read before the base call, so a request already recorded sends no second
    // message. SendMessageA returns only after the window procedure has handled WM_CLOSE. With no
    // window the message is skipped, but the base class is still told.
    if (!mCloseRequested && mApp.mMainWindow != nullptr)
    {
        SendMessageA(mApp.mMainWindow, WM_CLOSE, 0, 0);
    }
    znModuleManager::RequestClose();
}
