/*
 * Show and ShowNamed take the same path: under one lock the call is recorded, then the oldest
 * queued answer is taken, so answers go out in queue order whichever kind of box asks. They differ
 * only in the fallback when the queue is empty. The destructor installs null, not the provider
 * that was there before, so two of these objects must not overlap.
 */
#include "tests/support/ScriptedMessageBox.h"

#include "platform/win32/internal/MessageBoxProvider.h"

namespace Platform
{

ScriptedMessageBox::ScriptedMessageBox()
{
    SetMessageBoxProvider(this);
}

ScriptedMessageBox::~ScriptedMessageBox()
{
    SetMessageBoxProvider(nullptr);
}

void ScriptedMessageBox::QueueAnswer(int answer)
{
    const std::lock_guard<std::mutex> guard(mLock);
    mAnswers.push_back(answer);
}

std::vector<ScriptedMessageBox::Call> ScriptedMessageBox::GetCalls() const
{
    const std::lock_guard<std::mutex> guard(mLock);
    return mCalls;
}

int ScriptedMessageBox::Show(HWND owner, const char* text, const char* caption, UINT type)
{
    const std::lock_guard<std::mutex> guard(mLock);
    mCalls.push_back({owner, text, caption, type});
    if (mAnswers.empty())
    {
        return GetMessageBoxDefaultAnswer(type);
    }
    const int answer = mAnswers.front();
    mAnswers.pop_front();
    return answer;
}

int ScriptedMessageBox::ShowNamed(HWND owner, const char* text, const char* caption,
                                  const char* const* buttons, int count)
{
    // Text "Quit?" with buttons Yes and No is recorded as "Quit?\n[Yes] [No]".
    std::string shown = std::string(text) + "\n";
    for (int i = 0; i < count; ++i)
    {
        shown += (i == 0 ? "[" : " [") + std::string(buttons[i]) + "]";
    }
    const std::lock_guard<std::mutex> guard(mLock);
    mCalls.push_back({owner, shown, caption, MB_OK});
    if (mAnswers.empty())
    {
        return 0;
    }
    const int answer = mAnswers.front();
    mAnswers.pop_front();
    return answer;
}

} // namespace Platform
