#pragma once
// When the player last did something, as the pump tells it.

#include "platform/win32/SystemInfo.h"

namespace Platform
{

// Called by the pump for every input event.
void NoteInput();

} // namespace Platform
