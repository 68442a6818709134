#pragma once
// A message box provider for tests: answers from a queue and remembers every
// box asked for. It installs itself while it lives.

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/MessageBox.h"
#include "platform/win32/internal/MessageBoxProvider.h"

namespace Platform
{

class ScriptedMessageBox : public MessageBoxProvider
{
public:
    struct Call
    {
        HWND owner;
        std::string text;
        std::string caption;
        UINT type;
    };

    ScriptedMessageBox();
    ~ScriptedMessageBox() override;
    ScriptedMessageBox(const ScriptedMessageBox&) = delete;
    ScriptedMessageBox& operator=(const ScriptedMessageBox&) = delete;

    // The next box answers this; with the queue empty a box answers its
    // default button.
    void QueueAnswer(int answer);

    std::vector<Call> GetCalls() const;

    int Show(HWND owner, const char* text, const char* caption, UINT type) override;
    // Recorded with the button names as its text's last line; answers the
    // queued index, else 0.
    int ShowNamed(HWND owner, const char* text, const char* caption, const char* const* buttons,
                  int count) override;

private:
    mutable std::mutex mLock;
    std::deque<int> mAnswers;
    std::vector<Call> mCalls;
};

} // namespace Platform
