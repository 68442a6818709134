/*
 * Identifies the calling thread and remembers a priority number for it. Both priority calls ignore
 * their handle, so a thread can only read or change its own value.
 */
#include "platform/win32/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace
{
thread_local int tThreadPriority = THREAD_PRIORITY_NORMAL;
}

HANDLE GetCurrentThread()
{
    // The same value the Windows pseudo handle has: -2.
    return reinterpret_cast<HANDLE>(~uintptr_t(1));
}

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(syscall(SYS_gettid));
}

int GetThreadPriority(HANDLE)
{
    return tThreadPriority;
}

BOOL SetThreadPriority(HANDLE, int priority)
{
    tThreadPriority = priority;
    return TRUE;
}
