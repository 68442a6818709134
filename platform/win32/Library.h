#pragma once
// Loading a system library by name and finding its exports. The libraries
// the program asks for are built into the platform layer: "ddraw.dll" answers
// with the DirectDraw entry points and "dsound.dll" with DirectSoundCreate
// (tests can take either away). Any other name fails.

#include "platform/win32/Win32Types.h"

typedef void (*FARPROC)();

HMODULE LoadLibraryA(LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// Null, with ERROR_PROC_NOT_FOUND, for an unknown export or a missing entry.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

constexpr LONG ERROR_PROC_NOT_FOUND = 127;
