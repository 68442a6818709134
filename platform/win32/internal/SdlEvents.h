/*
 * Builds SDL events by zeroing the whole union and then setting the fields its callers choose, so
 * timestamps, device ids and the rest stay 0. The functions return the event by value and queue
 * nothing; the caller hands it to a translator or to SDL_PushEvent.
 */
#pragma once
// SDL events as the video driver would queue them: made up input for the
// event translator and for SDL's own queue.

#include <SDL.h>
#include <cstdint>

namespace Platform::SdlEvents
{

inline SDL_Event KeyEvent(bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, uint32_t windowId,
                          bool repeat = false)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    // Recorded in this event alone: no separate modifier key events are made and SDL's own
    // modifier state does not change.
    event.key.keysym.mod = mod;
    return event;
}

inline SDL_Event TextEvent(const char* utf8, uint32_t windowId)
{
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    // Text too long for the event's fixed array is cut, and the copy still ends in a zero.
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    return event;
}

inline SDL_Event ButtonEvent(bool down, Uint8 button, int x, int y, uint32_t windowId)
{
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    // clicks stays 0, so a reader has to tell double clicks from the presses themselves.
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event MotionEvent(int x, int y, uint32_t windowId)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

inline SDL_Event WindowEvent(Uint8 kind, uint32_t windowId, int data1 = 0, int data2 = 0)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = kind;
    // What these mean depends on kind: x and y for SDL_WINDOWEVENT_MOVED, width and height for
    // SDL_WINDOWEVENT_RESIZED.
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

} // namespace Platform::SdlEvents
