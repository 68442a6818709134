/*
 * Turns button callbacks into lines of text, kept in mCalls in the order they arrive, so a test
 * can compare the whole sequence or count one kind of event.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/app/ButtonListener.h"

namespace Tern
{

// Logs every button callback as "<event> <id> [arguments]"; the press still
// goes through the default OnButtonPressedCount.
class RecordingButtonListener : public ButtonListener
{
public:
    std::vector<std::string> mCalls;

    void OnButtonEnter(int id) override { Log("Enter", id); }
    void OnButtonLeave(int id) override { Log("Leave", id); }
    void OnButtonMouseMove(int id, int x, int y) override
    {
        Log("Move", id, " " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnButtonPressedCount(int id, int clickCount) override
    {
        Log("PressedCount", id, " " + std::to_string(clickCount));
        // Called after logging, so whatever the default calls on this listener appears after the
        // PressedCount line.
        ButtonListener::OnButtonPressedCount(id, clickCount);
    }
    void OnButtonPressed(int id) override { Log("Pressed", id); }
    void OnButtonClicked(int id) override { Log("Clicked", id); }
    void OnButtonHeldTick(int id) override { Log("HeldTick", id); }

    int Count(const std::string& event) const
    {
        int count = 0;
        for (const std::string& call : mCalls)
        {
            // The space is part of the comparison, so counting "Pressed" does not also count
            // "PressedCount 3 1".
            count += call.compare(0, event.size() + 1, event + " ") == 0 ? 1 : 0;
        }
        return count;
    }

private:
    // The rest brings its own leading space: a move on button 3 to 10,20 is logged as "Move 3
    // 10,20".
    void Log(const std::string& event, int id, const std::string& rest = std::string())
    {
        mCalls.push_back(event + " " + std::to_string(id) + rest);
    }
};

} // namespace Tern
