#pragma once
// How the pump, and tests, set the key state the program polls.

#include "platform/win32/Keyboard.h"

namespace Platform
{

// Shift, Ctrl and Alt may be given as the left or right code (the generic
// code then reads down while either side is down) or as the generic code.
void SetKeyDown(int vk, bool down);
void SetKeyToggle(int vk, bool on);
// Every key up, no latches, no toggles: focus loss and tests.
void ClearKeyState();

} // namespace Platform
