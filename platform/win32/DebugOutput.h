#pragma once
// Debug text from the framework. Silent unless KESTROVA_DEBUG_OUTPUT is set
// (to anything but "" or "0"), then written to stderr.

#include "platform/win32/Win32Types.h"

void OutputDebugStringA(LPCSTR text);
