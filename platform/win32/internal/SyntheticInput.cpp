/*
 * Turns input described with Windows codes into SDL events and pushes them into SDL's queue. The
 * KeyInput to WindowInput builders only fill a SyntheticInput; nothing is looked up or checked
 * until PushInput, which finds the SDL window, has MakeEvent translate the codes through the
 * tables here and queues the result. The tables for buttons and window changes are indexed by enum
 * value, so their order is tied to the enums in the header.
 */
#include "platform/win32/internal/SyntheticInput.h"

#include <SDL.h>

#include "platform/win32/Keyboard.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/SdlEvents.h"
#include "platform/win32/internal/WindowBridge.h"

namespace
{

struct KeyRow
{
    int vk;
    SDL_Keycode sym;
    SDL_Scancode scancode;
};

// Keys whose codes do not run in step with SDL's. The generic VK_SHIFT, VK_CONTROL and VK_MENU map
// to the left-hand key, as SDL tells left from right and has no generic modifier key.
const KeyRow kNamedKeys[] = {
    {VK_RETURN, SDLK_RETURN, SDL_SCANCODE_RETURN},     {VK_ESCAPE, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
    {VK_BACK, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE}, {VK_TAB, SDLK_TAB, SDL_SCANCODE_TAB},
    {VK_SPACE, SDLK_SPACE, SDL_SCANCODE_SPACE},        {VK_LEFT, SDLK_LEFT, SDL_SCANCODE_LEFT},
    {VK_RIGHT, SDLK_RIGHT, SDL_SCANCODE_RIGHT},        {VK_UP, SDLK_UP, SDL_SCANCODE_UP},
    {VK_DOWN, SDLK_DOWN, SDL_SCANCODE_DOWN},           {VK_SHIFT, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
    {VK_LSHIFT, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},     {VK_CONTROL, SDLK_LCTRL, SDL_SCANCODE_LCTRL},
    {VK_LCONTROL, SDLK_LCTRL, SDL_SCANCODE_LCTRL},     {VK_MENU, SDLK_LALT, SDL_SCANCODE_LALT},
    {VK_LMENU, SDLK_LALT, SDL_SCANCODE_LALT},
};

struct ModifierRow
{
    unsigned modifier;
    Uint16 sdl;
};

const ModifierRow kModifiers[] = {
    {Platform::kInputAlt, KMOD_LALT},
    {Platform::kInputShift, KMOD_LSHIFT},
    {Platform::kInputCtrl, KMOD_LCTRL},
};

// Indexed by MouseButton: Left, Right, Middle. SDL's own numbering puts the middle button second,
// so the value cannot be cast directly.
const Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};

// Indexed by WindowChange; a new enumerator needs its row at the same position.
const Uint8 kWindowChanges[] = {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST,
                                SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED};

// Fills key and returns true for a known code; on false key is left as it was.
bool FindKey(int vk, KeyRow& key)
{
    // Letters run in step in all three numberings: 'C' is 2 past 'A', giving SDLK_c and
    // SDL_SCANCODE_C. Virtual keys use the capital, SDL keycodes the small letter.
    if (vk >= 'A' && vk <= 'Z')
    {
        key = {vk, SDLK_a + (vk - 'A'), static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'))};
        return true;
    }
    if (vk >= '1' && vk <= '9')
    {
        key = {vk, SDLK_1 + (vk - '1'), static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'))};
        return true;
    }
    // Zero stands apart because SDL's scancodes place 0 after 9, while virtual keys place it
    // before 1.
    if (vk == '0')
    {
        key = {vk, SDLK_0, SDL_SCANCODE_0};
        return true;
    }
    // VK_F5 is 4 past VK_F1, giving SDLK_F5 and SDL_SCANCODE_F5. The run is stopped at F12, since
    // SDL's codes for F13 do not follow on.
    if (vk >= VK_F1 && vk <= VK_F12)
    {
        key = {vk, SDLK_F1 + (vk - VK_F1), static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - VK_F1))};
        return true;
    }
    for (const KeyRow& row : kNamedKeys)
    {
        if (row.vk == vk)
        {
            key = row;
            return true;
        }
    }
    return false;
}

// Maps each set bit to its left-hand SDL flag: kInputAlt | kInputCtrl, 5, becomes KMOD_LALT |
// KMOD_LCTRL. Bits without a row are ignored.
Uint16 SdlModifiers(unsigned modifiers)
{
    Uint16 sdl = KMOD_NONE;
    for (const ModifierRow& row : kModifiers)
    {
        if ((modifiers & row.modifier) != 0)
        {
            sdl = static_cast<Uint16>(sdl | row.sdl);
        }
    }
    return sdl;
}

// False for a key FindKey does not know or a kind outside the enum; event is then unchanged.
bool MakeEvent(const Platform::SyntheticInput& input, uint32_t windowId, SDL_Event& event)
{
    using namespace Platform::SdlEvents;
    using Kind = Platform::SyntheticInput::Kind;
    switch (input.kind)
    {
    case Kind::Key:
    {
        KeyRow key = {};
        if (!FindKey(input.code, key))
        {
            return false;
        }
        event = KeyEvent(input.down, key.sym, key.scancode, SdlModifiers(input.modifiers), windowId);
        return true;
    }
    case Kind::Text:
        event = TextEvent(input.text, windowId);
        return true;
    case Kind::Button:
        // code must be a MouseButton value, 0 to 2, as ButtonInput stores it.
        event = ButtonEvent(input.down, kButtons[input.code], input.x, input.y, windowId);
        return true;
    case Kind::Motion:
        event = MotionEvent(input.x, input.y, windowId);
        return true;
    case Kind::Window:
        // code must be a WindowChange value, 0 to 3, as WindowInput stores it.
        event = WindowEvent(kWindowChanges[input.code], windowId);
        return true;
    }
    return false;
}

// Zeroes what a kind does not use, so text is null and the numbers are 0 until a builder sets
// them.
Platform::SyntheticInput Input(Platform::SyntheticInput::Kind kind, HWND window)
{
    Platform::SyntheticInput input = {};
    input.kind = kind;
    input.window = window;
    return input;
}

} // namespace

namespace Platform
{

SyntheticInput KeyInput(HWND window, bool down, int vk, unsigned modifiers)
{
    SyntheticInput input = Input(SyntheticInput::Kind::Key, window);
    input.down = down;
    input.code = vk;
    input.modifiers = modifiers;
    return input;
}

SyntheticInput TextInput(HWND window, const char* utf8)
{
    SyntheticInput input = Input(SyntheticInput::Kind::Text, window);
    // Keeps the pointer, not the characters; they are read when PushInput builds the event.
    input.text = utf8;
    return input;
}

SyntheticInput ButtonInput(HWND window, bool down, MouseButton button, int x, int y)
{
    SyntheticInput input = Input(SyntheticInput::Kind::Button, window);
    input.down = down;
    input.code = static_cast<int>(button);
    input.x = x;
    input.y = y;
    return input;
}

SyntheticInput MotionInput(HWND window, int x, int y)
{
    SyntheticInput input = Input(SyntheticInput::Kind::Motion, window);
    input.x = x;
    input.y = y;
    return input;
}

SyntheticInput WindowInput(HWND window, WindowChange change)
{
    SyntheticInput input = Input(SyntheticInput::Kind::Window, window);
    input.code = static_cast<int>(change);
    return input;
}

bool PushInput(const SyntheticInput& input)
{
    SDL_Window* const window = GetSDLWindow(input.window);
    SDL_Event event = {};
    // The window is tested first, so SDL_GetWindowID is not asked about a null window.
    if (window == nullptr || !MakeEvent(input, SDL_GetWindowID(window), event))
    {
        return false;
    }
    // SDL copies the event, so a local one will do. It returns 1 when queued, 0 when an event
    // filter dropped it and a negative value on error.
    return SDL_PushEvent(&event) == 1;
}

} // namespace Platform
