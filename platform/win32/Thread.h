#pragma once
// Thread priorities. An unprivileged process cannot raise its priority on
// Linux, so the value is only remembered per thread: Get returns what Set
// stored and nothing is scheduled differently.

#include "platform/win32/Win32Types.h"

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// A pseudo handle meaning "the calling thread"; it needs no closing.
HANDLE GetCurrentThread();
// The kernel's id of the calling thread, as crash reports name threads.
DWORD GetCurrentThreadId();
int GetThreadPriority(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
