/*
 * Offers a handle to each kind's closer until one accepts it.
 */
#include "platform/win32/Handle.h"

BOOL CloseHandle(HANDLE handle)
{
    if (Platform::CloseFileHandle(handle) || Platform::CloseMutexHandle(handle))
    {
        return TRUE;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
