#pragma once
// The "show yourself" notice between two starts of the program, carried
// over the single-instance lock's socket; the pump delivers it.

#include "platform/win32/SingleInstance.h"

namespace Platform
{

// Sends the notice to whoever holds the named mutex. True when it was
// delivered or one is already waiting there.
bool SendInstanceNotice(LPCSTR mutexName);

// True when one or more notices arrived for this mutex since the last call.
// Never blocks; false for a handle that does not hold its lock.
bool TakeInstanceNotice(HANDLE mutex);

} // namespace Platform
