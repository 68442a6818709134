/*
 * Keeps one last-error code per thread, zero until that thread stores another.
 */
#include "platform/win32/Win32Types.h"

namespace
{
thread_local DWORD tLastError = 0;
}

DWORD GetLastError()
{
    return tLastError;
}

void SetLastError(DWORD error)
{
    tLastError = error;
}
