#pragma once
// Time as the framework asks for it: the millisecond tick count, the
// high-resolution counter and sleeping.

#include "platform/win32/Win32Types.h"

constexpr UINT TIMERR_NOERROR = 0;

DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD ms);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);
