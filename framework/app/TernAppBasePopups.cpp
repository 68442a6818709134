// System message boxes and what surrounds them, the screen saver's error
// log, deferred widget deletion and opening web addresses.

#include <cstdio>
#include <ctime>

#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/DDInterface.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/ShellExecute.h"

namespace Tern
{

// In full screen, blocks input and hands the screen to the system before a box opens; each call is
// paired with LeaveSystemPopup once the box is gone. In a window it changes nothing.
void TernAppBase::EnterSystemPopup()
{
    if (mIsWindowedNow)
    {
        return;
    }
    // In full screen the box needs the screen handed to the system.
    if (mDDInterface != nullptr && mDDInterface->mDirectDraw != nullptr)
    {
        mDDInterface->mDirectDraw->FlipToGDISurface();
        mSystemPopupShown = true;
    }
    // Set even when there was no DirectDraw object to flip, so mInputBlocked can be true while
    // mSystemPopupShown stays false.
    mInputBlocked = true;
}

void TernAppBase::LeaveSystemPopup()
{
    if (!mIsWindowedNow)
    {
        mInputBlocked = false;
        mSystemPopupShown = false;
    }
    // The time the box was up is not caught up on.
    RestartTimeAccumulator(false);
    // Keys released while the box had the keyboard never came back up.
    for (bool& key : mWidgetManager->mKeyDown)
    {
        key = false;
    }
}

int TernAppBase::ShowMessageBox(const std::string& text, const std::string& caption, UINT type)
{
    if (mIsScreenSaver)
    {
        // No box appears here, so the caller gets IDOK whichever buttons type asked for, and the
        // caption is dropped.
        LogScreenSaverError(text);
        return IDOK;
    }
    EnterSystemPopup();
    const int result = MessageBoxA(mMainWindow, text.c_str(), caption.c_str(), type);
    LeaveSystemPopup();
    return result;
}

void TernAppBase::ShowFatalError(const std::string& text)
{
    if (mIsScreenSaver)
    {
        LogScreenSaverError(text);
        return;
    }
    EnterSystemPopup();
    // Once shutdown has begun the box is skipped, but the enter and leave calls still run as a
    // pair.
    if (!mShutdown)
    {
        MessageBoxA(mMainWindow, text.c_str(), "FATAL ERROR", MB_OK | MB_ICONERROR);
    }
    LeaveSystemPopup();
}

void TernAppBase::LogScreenSaverError(const std::string& text)
{
    // The first successful open empties the log left by an earlier run; later ones append. A
    // failed open leaves the flag unset, so the next error tries "w" again.
    FILE* const file = std::fopen("ScrError.txt", mScreenSaverLogStarted ? "a+" : "w");
    if (file == nullptr)
    {
        return;
    }
    mScreenSaverLogStarted = true;
    char timeText[16] = "";
    const std::time_t now = std::time(nullptr);
    const std::tm* const local = std::localtime(&now);
    if (local != nullptr)
    {
        std::strftime(timeText, sizeof(timeText), "%H:%M:%S", local);
    }
    std::fprintf(file, "%s %s %u\n", text.c_str(), timeText, static_cast<unsigned>(GetTickCount()));
    std::fclose(file);
}

void TernAppBase::DeferWidgetDelete(Widget* widget)
{
    // Nothing is deleted here: the widget is queued with the current update depth. Duplicates are
    // not filtered, so queueing a widget twice makes two entries.
    mDeferredDeletes.push_back(std::make_pair(mUpdateDepth, widget));
}

bool TernAppBase::OpenURL(const std::string& url, bool closeAfter)
{
    // A repeat request for the address still pending reports success without launching it again,
    // and its closeAfter is ignored.
    if (mURLOpenPending && url == mPendingURL)
    {
        return true;
    }
    mPendingURL = url;
    mURLCloseAfter = closeAfter;
    mURLOpenTime = GetTickCount();
    mURLOpenPending = true;
    HINSTANCE const result = ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA signals success by a value above 32; the handle is not a real one. On success
    // the request stays pending until FinishURLOpen clears it.
    if (reinterpret_cast<intptr_t>(result) > 32)
    {
        return true;
    }
    OnURLOpenFailed(url);
    return false;
}

void TernAppBase::OnURLOpenFailed(const std::string& url)
{
    (void)url;
    mURLOpenPending = false;
}

void TernAppBase::FinishURLOpen()
{
    mURLOpenPending = false;
    if (mURLCloseAfter)
    {
        Shutdown();
    }
}

} // namespace Tern
