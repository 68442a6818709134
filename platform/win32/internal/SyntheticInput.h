#pragma once
// Input described in Windows' terms and queued in SDL as the video driver
// would have queued it, so code above the platform can drive the whole pump
// (translator, queue, window procedure) without SDL's types.

#include "platform/win32/Win32Types.h"

namespace Platform
{

enum class MouseButton
{
    Left,
    Right,
    Middle,
};

enum class WindowChange
{
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
};

// Modifiers held with a key: the left-hand key of each.
constexpr unsigned kInputAlt = 1;
constexpr unsigned kInputShift = 2;
constexpr unsigned kInputCtrl = 4;

struct SyntheticInput
{
    enum class Kind
    {
        Key,
        Text,
        Button,
        Motion,
        Window,
    };
    Kind kind;
    HWND window;
    bool down;
    int code; // virtual key, MouseButton or WindowChange
    unsigned modifiers;
    int x;
    int y;
    const char* text; // UTF-8; kept alive by the caller until pushed
};

// Keys: letters, digits, Return, Esc, Backspace, Tab, Space, the arrows,
// F1-F12, and the left or generic Shift, Ctrl and Alt.
SyntheticInput KeyInput(HWND window, bool down, int vk, unsigned modifiers = 0);
SyntheticInput TextInput(HWND window, const char* utf8);
SyntheticInput ButtonInput(HWND window, bool down, MouseButton button, int x, int y);
SyntheticInput MotionInput(HWND window, int x, int y);
SyntheticInput WindowInput(HWND window, WindowChange change);

// Queues the input in SDL for the next pump; false when SDL refused it, the
// window has no SDL window or the key is not one listed above.
bool PushInput(const SyntheticInput& input);

} // namespace Platform
