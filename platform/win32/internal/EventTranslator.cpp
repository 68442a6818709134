/*
 * Turns SDL events into the messages and window state a Windows program expects. Translate sends
 * each event to a handler by type; key, text and mouse handlers pick a target window and post
 * input messages, while window events mostly update the window's recorded state. The handlers
 * share the modifiers, held buttons, last Alt character and last click, so events must come in the
 * order SDL gave them: text is judged by the key press before it, and a double click by the press
 * before it.
 */
#include "platform/win32/internal/EventTranslator.h"

#include <SDL.h>

#include "platform/win32/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/SystemInfo.h"
#include "platform/win32/Windows1252.h"
#include "platform/win32/internal/CursorBridge.h"
#include "platform/win32/internal/InputActivity.h"
#include "platform/win32/internal/KeyboardState.h"
#include "platform/win32/internal/MessagePump.h"
#include "platform/win32/internal/WindowBridge.h"

namespace
{

// Codes Windows has for keys the program itself never names.
constexpr int kVkClear = 0x0C;
constexpr int kVkSnapshot = 0x2C;
constexpr int kVkLWin = 0x5B;
constexpr int kVkRWin = 0x5C;
constexpr int kVkApps = 0x5D;
constexpr int kVkScroll = 0x91;
constexpr int kVkOem102 = 0xE2;

// One key with a fixed meaning: vk goes into the message, while sideVk is what the key state
// records.
struct ScancodeKey
{
    SDL_Scancode scancode;
    int vk;
    // Differs from vk only for Ctrl, Shift and Alt, where it tells left from right.
    int sideVk;
    int scanCode;
    // Separates keys that share a scan code, such as Return and keypad Enter, both 0x1C.
    bool extended;
};

// Searched last, after letters, top-row digits and the keypad digits. Punctuation is matched by
// position, so the layout does not change its code.
const ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102, kVkOem102, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1, VK_F1, 0x3B, false},
    {SDL_SCANCODE_F2, VK_F2, VK_F2, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F3, VK_F3, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F4, VK_F4, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F5, VK_F5, 0x3F, false},
    {SDL_SCANCODE_F6, VK_F6, VK_F6, 0x40, false},
    {SDL_SCANCODE_F7, VK_F7, VK_F7, 0x41, false},
    {SDL_SCANCODE_F8, VK_F8, VK_F8, 0x42, false},
    {SDL_SCANCODE_F9, VK_F9, VK_F9, 0x43, false},
    {SDL_SCANCODE_F10, VK_F10, VK_F10, 0x44, false},
    {SDL_SCANCODE_F11, VK_F11, VK_F11, 0x57, false},
    {SDL_SCANCODE_F12, VK_F12, VK_F12, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot, kVkSnapshot, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, kVkScroll, kVkScroll, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_END, VK_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, VK_LCONTROL, 0x1D, false},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, VK_RCONTROL, 0x1D, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, VK_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_RSHIFT, 0x36, false},
    {SDL_SCANCODE_LALT, VK_MENU, VK_LMENU, 0x38, false},
    {SDL_SCANCODE_RALT, VK_MENU, VK_RMENU, 0x38, true},
    {SDL_SCANCODE_LGUI, kVkLWin, kVkLWin, 0x5B, true},
    {SDL_SCANCODE_RGUI, kVkRWin, kVkRWin, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, kVkApps, kVkApps, 0x5D, true},
};

// The keypad: its digit with Num Lock, its navigation key without.
struct KeypadKey
{
    SDL_Scancode scancode;
    int digitVk;
    int navigationVk;
    int scanCode;
};

// Apart from keypad 5, these share their scan codes with the separate navigation keys and differ
// by not being extended: keypad 7 and Home are both 0x47, but only Home has the extended flag.
const KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT, 0x52},      {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END, 0x4F},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN, 0x50},        {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT, 0x51},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT, 0x4B},        {SDL_SCANCODE_KP_5, VK_NUMPAD5, kVkClear, 0x4C},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT, 0x4D},       {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME, 0x47},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP, 0x48},          {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR, 0x49},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, 0x53},
};

// Set-1 scan codes of the letter keys in QWERTY order of their position.
const int kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                  0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                  0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by the digit's value, so 0 comes first although its key ends the row.
const int kDigitScanCodes[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

// Packs the lParam of a key message: repeat count 1 in the low word, the scan code from bit 16,
// then the flag bits. Releasing left Ctrl (scan code 0x1D) gives 0xC01D0001, and right Ctrl, being
// extended, 0xC11D0001.
LPARAM KeyLParam(const Platform::VirtualKey& key, bool altDown, bool wasDown, bool up)
{
    DWORD value = 1;
    value |= DWORD(key.scanCode & 0xFF) << 16;
    if (key.extended)
    {
        value |= DWORD(1) << 24;
    }
    if (altDown)
    {
        value |= DWORD(1) << 29;
    }
    if (wasDown)
    {
        value |= DWORD(1) << 30;
    }
    if (up)
    {
        value |= DWORD(1) << 31;
    }
    return LPARAM(value);
}

// Each coordinate must fit a signed 16-bit half. Clamping makes a far one stop at the edge: 40000
// becomes 32767, where plain truncation would turn it into -25536.
LPARAM PackPoint(int x, int y)
{
    const int cx = x < -32768 ? -32768 : (x > 32767 ? 32767 : x);
    const int cy = y < -32768 ? -32768 : (y > 32767 ? 32767 : y);
    return MAKELPARAM(WORD(int16_t(cx)), WORD(int16_t(cy)));
}

int Difference(int a, int b)
{
    return a > b ? a - b : b - a;
}

} // namespace

namespace Platform
{

// Tries the layout's letter, the letter's position, the top-row digits, the keypad and then the
// table, and the first match wins. A vk of 0 means the key has no code here, and TranslateKey then
// posts nothing.
VirtualKey VirtualKeyFromSDL(int sdlKeycode, int sdlScancode, bool numLock)
{
    // Letters follow the layout, as the key's code does on Windows.
    if (sdlKeycode >= 'a' && sdlKeycode <= 'z')
    {
        const int vk = 'A' + (sdlKeycode - 'a');
        int scan = 0;
        if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
        {
            // The scan code follows the physical key, not the letter. On a French layout the key
            // at SDL's Q position types 'a', so it gets vk 'A' with scan code 0x10.
            scan = kLetterScanCodes[sdlScancode - SDL_SCANCODE_A];
        }
        return {vk, vk, scan, false};
    }
    // Reached when the layout gives no Latin letter, as on a Cyrillic one; the key's position then
    // names the letter, so shortcuts keep working.
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
    {
        const int index = sdlScancode - SDL_SCANCODE_A;
        return {'A' + index, 'A' + index, kLetterScanCodes[index], false};
    }
    // The top row is digits on every layout.
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_0)
    {
        // SDL numbers the row 1 to 9 and then 0, so 0 needs its own case. The 3 key gives digit 3,
        // vk '3' and scan code 0x04.
        const int digit = (sdlScancode == SDL_SCANCODE_0) ? 0 : (sdlScancode - SDL_SCANCODE_1 + 1);
        return {'0' + digit, '0' + digit, kDigitScanCodes[digit], false};
    }
    for (const KeypadKey& key : kKeypadKeys)
    {
        if (key.scancode == sdlScancode)
        {
            // Num Lock alone decides here; Shift is not taken into account.
            const int vk = numLock ? key.digitVk : key.navigationVk;
            return {vk, vk, key.scanCode, false};
        }
    }
    for (const ScancodeKey& key : kScancodeKeys)
    {
        if (key.scancode == sdlScancode)
        {
            return {key.vk, key.sideVk, key.scanCode, key.extended};
        }
    }
    return {0, 0, 0, false};
}

// Works out the character a key press makes by itself, as a word of flags with the character in
// the low bits. kKeyCharComputed is set on every path, so that flag alone means the key was looked
// at and has no character of its own. TranslateKey sends the result along with the key message.
DWORD KeyCharacter(int vk, bool shift, bool ctrl, bool alt, bool capsLock, bool numLock)
{
    BYTE keys[256] = {};
    // ToAscii reads the high bit of an entry as held and the low bit as toggled, hence 0x80 for
    // Shift and Ctrl but 0x01 for the lock keys.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_CAPITAL] = capsLock ? 0x01 : 0;
    keys[VK_NUMLOCK] = numLock ? 0x01 : 0;
    // Codes outside 1 to 255 have no entry in the key state.
    if (vk <= 0 || vk > 0xFF)
    {
        return kKeyCharComputed;
    }
    WORD character = 0;
    if (alt && !ctrl)
    {
        // Alt+key: the key's own character, as a system character.
        if (ToAscii(UINT(vk), 0, keys, &character, 0) != 1)
        {
            return kKeyCharComputed;
        }
        return kKeyCharComputed | kKeyCharPresent | kKeyCharSystem | (DWORD(character) & kKeyCharMask);
    }
    if (alt)
    {
        return kKeyCharComputed; // Ctrl+Alt: AltGr characters come as text
    }
    // Anything but exactly one character counts as none, as with an arrow key.
    if (ToAscii(UINT(vk), 0, keys, &character, 0) != 1)
    {
        return kKeyCharComputed;
    }
    // Printable characters arrive as text input; with Ctrl held there is
    // none, so the key's character stands (Ctrl+letter is a control code).
    if (character >= 32 && !ctrl)
    {
        return kKeyCharComputed;
    }
    // What is left is a control character, such as 13 for Return, or whatever the key gives with
    // Ctrl held, such as 3 for Ctrl+C.
    return kKeyCharComputed | kKeyCharPresent | (DWORD(character) & kKeyCharMask);
}

EventTranslator::EventTranslator()
{
    Reset();
}

// Forgets held buttons and modifiers and disarms the click, so the next press cannot pair with an
// earlier one.
void EventTranslator::Reset()
{
    mModifiers = 0;
    mAltKeyCharacter = 0;
    mButtons = 0;
    mClickWindow = nullptr;
    mClickButton = 0;
    mClickTime = 0;
    mClickX = 0;
    mClickY = 0;
    mClickArmed = false;
}

// True when the event led to a message or was passed on to a window. Key and mouse events count as
// input activity even when the result is false, for example when no window takes them.
bool EventTranslator::Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        NoteInput();
        return TranslateKey(event);
    case SDL_TEXTINPUT:
        return TranslateText(event);
    case SDL_MOUSEMOTION:
        NoteInput();
        return TranslateMotion(event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        NoteInput();
        return TranslateButton(event);
    case SDL_MOUSEWHEEL:
        NoteInput();
        return TranslateWheel(event);
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event);
    default:
        // SDL_QUIT follows the last window's close or a signal, both of
        // which arrive on their own roads.
        return false;
    }
}

// The program's own focus window wins over the window SDL names, which serves only when nothing
// has the focus. The result can be null, and callers then drop the event.
HWND EventTranslator::KeyTarget(uint32_t windowId) const
{
    const HWND focus = GetFocus();
    if (focus != nullptr)
    {
        return focus;
    }
    return FindWindowBySDLId(windowId);
}

// A window that captured the mouse receives its events wherever the pointer is; otherwise the
// window SDL names does. Null when there is neither.
HWND EventTranslator::MouseTarget(uint32_t windowId) const
{
    const HWND capture = GetCapture();
    if (capture != nullptr)
    {
        return capture;
    }
    return FindWindowBySDLId(windowId);
}

// mButtons already holds MK_ bits and needs no conversion. Shift and Ctrl come from the last key
// event, because SDL's mouse events carry no modifiers.
WPARAM EventTranslator::MouseKeyFlags() const
{
    WPARAM flags = mButtons;
    if ((mModifiers & KMOD_SHIFT) != 0)
    {
        flags |= MK_SHIFT;
    }
    if ((mModifiers & KMOD_CTRL) != 0)
    {
        flags |= MK_CONTROL;
    }
    return flags;
}

// extra travels in the message's lPrivate; for a key press it is the result of KeyCharacter.
void EventTranslator::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD extra) const
{
    MSG msg = MakeMessage(hwnd, message, wParam, lParam);
    msg.lPrivate = extra;
    PostInputMessage(msg);
}

bool EventTranslator::TranslateKey(const SDL_Event& event)
{
    const bool down = event.type == SDL_KEYDOWN;
    const unsigned mod = event.key.keysym.mod;
    // Kept for the text and mouse events that follow, which have no modifiers of their own.
    mModifiers = mod;
    const bool numLock = (mod & KMOD_NUM) != 0;
    const bool capsLock = (mod & KMOD_CAPS) != 0;
    SetKeyToggle(VK_NUMLOCK, numLock);
    SetKeyToggle(VK_CAPITAL, capsLock);

    const VirtualKey key = VirtualKeyFromSDL(event.key.keysym.sym, event.key.keysym.scancode, numLock);
    if (key.vk == 0)
    {
        return false;
    }
    // Recorded before a target is looked for, so the key state stays right even when no window
    // takes the message.
    SetKeyDown(key.sideVk, down);

    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    // Alt's own release still belongs to the system keys.
    const bool altKey = key.vk == VK_MENU;
    const bool alt = (mod & KMOD_ALT) != 0 || altKey;
    // With Ctrl held as well (AltGr, Ctrl+Alt+key) keys are ordinary keys.
    const bool system = (alt && !ctrl) || key.vk == VK_F10;

    const HWND target = KeyTarget(event.key.windowID);
    if (target == nullptr)
    {
        return false;
    }
    // Alt+F4 and F10 alone go out as WM_SYSKEYDOWN, while Ctrl+Alt+Q goes out as WM_KEYDOWN.
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // A key being released was down by definition; a press finds it down only when it is an
    // auto-repeat.
    const bool wasDown = down ? event.key.repeat != 0 : true;
    // Releasing an Alt key leaves the bit clear even if the mask still reports Alt, as it does
    // while the other Alt is held.
    const bool altDownBit = (mod & KMOD_ALT) != 0 && !(altKey && !down);
    DWORD character = 0;
    if (down)
    {
        // Pressing Alt itself is passed as "no Alt", so it does not ask for a system character.
        // Releases carry no character.
        character = KeyCharacter(key.vk, shift, ctrl, alt && !altKey, capsLock, numLock);
        // Cleared on each press, so only the latest key's system character can hold back text.
        mAltKeyCharacter = 0;
        if ((character & kKeyCharSystem) != 0)
        {
            mAltKeyCharacter = (unsigned char)(character & kKeyCharMask);
        }
    }
    Post(target, message, WPARAM(key.vk), KeyLParam(key, altDownBit, wasDown, !down), character);
    return true;
}

bool EventTranslator::TranslateText(const SDL_Event& event)
{
    // Ctrl+key is a control code made from the key. Alt+key is a system
    // character made from the key, so text repeating that character is
    // dropped; other text with Alt held is AltGr typing ('@' on a German
    // keyboard), as is anything with Ctrl and Alt or the mode key held.
    const bool alt = (mModifiers & KMOD_ALT) != 0;
    const bool ctrl = (mModifiers & KMOD_CTRL) != 0;
    const bool altGr = (mModifiers & KMOD_MODE) != 0 || (alt && ctrl);
    // KeyCharacter has already supplied the character for Ctrl+key, so posting the text as well
    // would give it twice.
    if (ctrl && !altGr)
    {
        return false;
    }
    const HWND target = KeyTarget(event.text.windowID);
    if (target == nullptr)
    {
        return false;
    }
    // One event can hold several characters; after conversion each is one byte and becomes its own
    // WM_CHAR.
    const std::string text = Utf8ToWindows1252(event.text.text);
    bool posted = false;
    for (const char c : text)
    {
        const unsigned char byte = (unsigned char)c;
        // Control characters such as Return or Backspace belong to the key press, not to text.
        if (byte < 32 || byte == 127)
        {
            continue;
        }
        // Alt+A on a US keyboard sends 'a' with the key press, so the text "a" is skipped here.
        // With no system character pending the stored value is 0, which no byte reaching this test
        // can equal.
        if (alt && !altGr && byte == mAltKeyCharacter)
        {
            continue;
        }
        // The lParam of 1 is just a repeat count of one, with no scan code.
        Post(target, WM_CHAR, WPARAM(byte), 1);
        posted = true;
    }
    return posted;
}

bool EventTranslator::TranslateMotion(const SDL_Event& event)
{
    const HWND target = MouseTarget(event.motion.windowID);
    if (target == nullptr)
    {
        return false;
    }
    // The window under the pointer is noted from SDL's own window id, even while another window
    // has the capture and gets the message.
    NoteMouseOver(FindWindowBySDLId(event.motion.windowID));
    POINT screen = {event.motion.x, event.motion.y};
    ClientToScreen(target, &screen);
    // The noted position is in screen coordinates, while the message below keeps client
    // coordinates.
    NoteMousePosition(int(screen.x), int(screen.y));
    Post(target, WM_MOUSEMOVE, MouseKeyFlags(), PackPoint(event.motion.x, event.motion.y));
    return true;
}

bool EventTranslator::TranslateButton(const SDL_Event& event)
{
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    int vk = 0;
    WPARAM flag = 0;
    UINT downMessage = 0;
    switch (event.button.button)
    {
    case SDL_BUTTON_LEFT:
        vk = VK_LBUTTON;
        flag = MK_LBUTTON;
        downMessage = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        vk = VK_RBUTTON;
        flag = MK_RBUTTON;
        downMessage = WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        vk = VK_MBUTTON;
        flag = MK_MBUTTON;
        downMessage = WM_MBUTTONDOWN;
        break;
    // Buttons beyond these three change no state and make no message.
    default:
        return false;
    }
    SetKeyDown(vk, down);
    // Updated before any message is built, so a press includes its own button in the flags and a
    // release leaves it out, as on Windows. Doing it before the target check also means a release
    // without a target still clears the button.
    mButtons = down ? (mButtons | unsigned(flag)) : (mButtons & ~unsigned(flag));

    const HWND target = MouseTarget(event.button.windowID);
    if (target == nullptr)
    {
        return false;
    }
    const int x = event.button.x;
    const int y = event.button.y;
    POINT screen = {x, y};
    ClientToScreen(target, &screen);
    NoteMousePosition(int(screen.x), int(screen.y));

    if (!down)
    {
        // The up message is the down message + 1, the double click + 2.
        Post(target, downMessage + 1, MouseKeyFlags(), PackPoint(x, y));
        return true;
    }
    // A double click needs the same window and button as the armed press, close enough in time and
    // place. The unsigned subtraction survives the tick count wrapping: a press at 0xFFFFFFFB and
    // one at 5 are 10 ms apart. The metrics give the full size of the allowed rectangle, so half
    // is the reach on either side: a width of 4 allows 2 pixels left or right.
    const DWORD now = timeGetTime();
    const bool doubleClick = mClickArmed && WantsDoubleClicks(target) && mClickWindow == target &&
                             mClickButton == event.button.button &&
                             now - mClickTime <= GetDoubleClickTime() &&
                             Difference(x, mClickX) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                             Difference(y, mClickY) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (doubleClick)
    {
        // A third click starts a new pair.
        mClickArmed = false;
    }
    else
    {
        // A press that completes no pair becomes the first of a possible new one, replacing
        // whatever was armed.
        mClickArmed = true;
        mClickWindow = target;
        mClickButton = event.button.button;
        mClickTime = now;
        mClickX = x;
        mClickY = y;
    }
    // The double click replaces the second down message instead of following it: down, up, double
    // click, up.
    Post(target, doubleClick ? downMessage + 2 : downMessage, MouseKeyFlags(), PackPoint(x, y));
    return true;
}

bool EventTranslator::TranslateWheel(const SDL_Event& event)
{
    int steps = event.wheel.y;
    // With flipped ("natural") scrolling SDL reports the opposite sign, so it is turned back.
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
    {
        steps = -steps;
    }
    // A purely horizontal scroll has no vertical steps and makes no message.
    if (steps == 0)
    {
        return false;
    }
    const HWND target = MouseTarget(event.wheel.windowID);
    if (target == nullptr)
    {
        return false;
    }
    // One notch is 120; the high word is signed 16-bit.
    const int limit = 32767 / WHEEL_DELTA;
    // The limit is 273 steps: 273 * 120 = 32760 still fits the signed word, while 274 * 120 =
    // 32880 would come out negative and scroll the other way.
    const int clamped = steps > limit ? limit : (steps < -limit ? -limit : steps);
    const WORD delta = WORD(int16_t(clamped * WHEEL_DELTA));
    POINT cursor = {};
    GetCursorPos(&cursor);
    // The wheel's position is in desktop coordinates, unlike other mouse
    // messages.
    Post(target, WM_MOUSEWHEEL, MAKEWPARAM(WORD(MouseKeyFlags()), delta), PackPoint(cursor.x, cursor.y));
    return true;
}

// Moves, minimizing and focus go to the window's recorded state, while exposure, closing and
// entering lead to work or messages for the window. An event for a window no longer known is
// dropped.
bool EventTranslator::TranslateWindowEvent(const SDL_Event& event)
{
    const HWND hwnd = FindWindowBySDLId(event.window.windowID);
    if (hwnd == nullptr)
    {
        return false;
    }
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_MOVED:
        NoteWindowMoved(hwnd, event.window.data1, event.window.data2);
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        NoteWindowMinimized(hwnd, true);
        return true;
    case SDL_WINDOWEVENT_RESTORED:
        NoteWindowMinimized(hwnd, false);
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        NoteWindowFocus(hwnd, true);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        NoteWindowFocus(hwnd, false);
        // Releases that happen while another window has the focus may not arrive here; keeping the
        // old values would leave buttons or Shift looking held in later mouse messages.
        mButtons = 0;
        mModifiers = 0;
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        // A null rectangle marks the whole client area for repainting, and FALSE asks for no
        // background erase.
        InvalidateRect(hwnd, nullptr, FALSE);
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        // Closing is only a request: the window procedure gets WM_CLOSE and decides what happens.
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return true;
    case SDL_WINDOWEVENT_ENTER:
        NoteMouseOver(hwnd);
        // Gives the window a chance to choose its cursor as soon as the pointer arrives. As for
        // any WM_SETCURSOR, wParam is the window under the pointer and lParam pairs the hit test
        // with the mouse message.
        PostMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                     MAKELPARAM(WORD(HTCLIENT), WM_MOUSEMOVE));
        return true;
    case SDL_WINDOWEVENT_LEAVE:
        // Entering another window may be reported before leaving this one; without the check, the
        // late leave would wipe out the newer window.
        if (GetMouseOverWindow() == hwnd)
        {
            NoteMouseOver(nullptr);
        }
        return true;
    default:
        return false;
    }
}

// The single translator is created on first use and never deleted, so it stays usable while other
// static objects are destroyed at exit.
EventTranslator& GetEventTranslator()
{
    static EventTranslator* const translator = new EventTranslator;
    return *translator;
}

} // namespace Platform
