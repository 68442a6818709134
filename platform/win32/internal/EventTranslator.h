#pragma once
// SDL events become the window messages Windows would have queued for the
// same input: keys as virtual-key codes, text as WM_CHAR in Windows-1252,
// mouse messages with client coordinates and double clicks, focus,
// minimise, move, close and expose. The messages go into the message queue;
// the key and button state (Keyboard.h) and the cursor position follow.

#include <string>

#include "platform/win32/Messages.h"
#include "platform/win32/Windows1252.h"

union SDL_Event;

namespace Platform
{

// Key messages carry in MSG::lPrivate the character TranslateMessage makes.
constexpr DWORD kKeyCharComputed = 0x10000; // the fields below are filled in
constexpr DWORD kKeyCharPresent = 0x20000;  // the key makes a character
constexpr DWORD kKeyCharSystem = 0x40000;   // ... as WM_SYSCHAR (Alt held)
constexpr DWORD kKeyCharMask = 0xFF;

// A key as Windows names it.
struct VirtualKey
{
    int vk;       // the generic code: Shift 16, Ctrl 17, Alt 18
    int sideVk;   // the left or right code of a modifier, else vk
    int scanCode; // set-1 scan code
    bool extended;
};

// 0 in vk for keys Windows has no code for. numLock picks the keypad's
// digits or its navigation keys.
VirtualKey VirtualKeyFromSDL(int sdlKeycode, int sdlScancode, bool numLock);

// The character a key down makes, as MSG::lPrivate flags: with Alt (and not
// Ctrl) a system character; otherwise Backspace, Tab, Return, Esc and, with
// Ctrl, letters as 1-26. Printable characters come from text input instead.
DWORD KeyCharacter(int vk, bool shift, bool ctrl, bool alt, bool capsLock, bool numLock);

class EventTranslator
{
public:
    EventTranslator();

    // Queues the messages for one event; false when it made none.
    bool Translate(const SDL_Event& event);
    // Forgets modifier, button and double-click state.
    void Reset();

private:
    bool TranslateKey(const SDL_Event& event);
    bool TranslateText(const SDL_Event& event);
    bool TranslateMotion(const SDL_Event& event);
    bool TranslateButton(const SDL_Event& event);
    bool TranslateWheel(const SDL_Event& event);
    bool TranslateWindowEvent(const SDL_Event& event);

    HWND KeyTarget(uint32_t windowId) const;
    HWND MouseTarget(uint32_t windowId) const;
    WPARAM MouseKeyFlags() const;
    void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD extra = 0) const;

    unsigned mModifiers; // SDL_Keymod of the last key event
    // The character the last key pressed with Alt makes without it: text
    // that repeats it belongs to WM_SYSCHAR, other text is AltGr typing.
    unsigned char mAltKeyCharacter;
    unsigned mButtons; // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON held
    // The last press, for double clicks.
    HWND mClickWindow;
    int mClickButton;
    DWORD mClickTime;
    int mClickX;
    int mClickY;
    bool mClickArmed;
};

// The translator the pump uses.
EventTranslator& GetEventTranslator();

} // namespace Platform
