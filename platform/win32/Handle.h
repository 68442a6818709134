#pragma once
// Closing a kernel handle, whatever call made it: a named mutex
// (SingleInstance.h) or an open file (FileHandle.h).

#include "platform/win32/Win32Types.h"

// FALSE and ERROR_INVALID_HANDLE for a handle that is not open.
BOOL CloseHandle(HANDLE handle);

namespace Platform
{

// Each kind closes its own handles: true when the handle was one of its kind.
bool CloseMutexHandle(HANDLE handle);
bool CloseFileHandle(HANDLE handle);

} // namespace Platform
