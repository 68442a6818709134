// The demo player's two boxes, the marker list and the jump to a time. Each
// runs a loop of its own over the screen image: no update runs while it is
// open, and the live input goes to it alone, so the replay cannot drift.

#include <memory>

#include "framework/app/DemoJumpDialog.h"
#include "framework/app/DemoMarkerList.h"
#include "framework/app/InputMessage.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Registry.h"

namespace Tern
{

namespace
{

const char kJumpTimeValue[] = "DemoJumpTime";

bool IsDialogInput(UINT message)
{
    return IsKeyMessage(message) || IsMouseMessage(message) || message == WM_CHAR;
}

} // namespace

void TernAppBase::ShowMarkerList()
{
    DemoMarkerList list(mDemoMarkers, mUpdateCount, mDemoEndUpdate, mFrameTimeMs);
    if (RunDemoDialog(list) && list.GetTarget() >= 0)
    {
        mDemoJumpTarget = list.GetTarget();
    }
}

// The box's own value is no part of the run: it bypasses the demo stream.
void TernAppBase::ShowJumpToTime()
{
    const bool closed = mDemoClosed;
    mDemoClosed = true;
    char text[DemoJumpDialog::kMaxText + 1] = {};
    DWORD type = REG_NONE;
    DWORD length = DemoJumpDialog::kMaxText;
    const bool found = RegistryRead(kJumpTimeValue, &type, reinterpret_cast<uint8_t*>(text), &length);
    DemoJumpDialog dialog(found && type == REG_SZ ? std::string(text, length) : std::string());
    mDemoClosed = closed;
    if (!RunDemoDialog(dialog))
    {
        return;
    }
    mDemoClosed = true;
    RegistryWriteString(kJumpTimeValue, dialog.GetText());
    mDemoClosed = closed;
    mDemoJumpTarget = DemoJumpDialog::JumpTarget(DemoJumpDialog::ParseSeconds(dialog.GetText()),
                                                 mDemoEndUpdate, mFrameTimeMs);
}

// True when the box was accepted. The time spent in it is not made up for
// afterwards.
bool TernAppBase::RunDemoDialog(DemoDialog& dialog)
{
    Image* const screen = mWidgetManager->mImage;
    if (screen == nullptr)
    {
        return false;
    }
    std::unique_ptr<SysFont> font(new SysFont(this, "Tahoma", 10));
    dialog.Place(mWidth, mHeight);
    while (!dialog.IsDone() && !mShutdown)
    {
        MSG msg;
        while (!dialog.IsDone() && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            if (IsDialogInput(msg.message))
            {
                dialog.HandleMessage(msg);
                continue;
            }
            if (msg.message == WM_CLOSE)
            {
                dialog.Finish(false);
            }
            DispatchMessageA(&msg);
        }
        Graphics g(screen);
        dialog.Draw(&g, font.get());
        PresentScreen(0);
        Sleep(static_cast<DWORD>(mFrameTimeMs > 0 ? mFrameTimeMs : 10));
    }
    mWidgetManager->MarkAllDirty();
    RestartTimeAccumulator(false);
    return dialog.IsDone() && dialog.IsAccepted();
}

} // namespace Tern
