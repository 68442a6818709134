#pragma once
// Debug text from the framework. Silent unless KESTROVA_DEBUG_OUTPUT is set
// (to anything but "" or "0"), then written to stderr; tests may capture it.

#include <functional>

#include "platform/win32/Win32Types.h"

namespace Platform
{

typedef std::function<void(const char* text)> DebugOutputCapture;

// Every text passed to OutputDebugStringA is also handed to the capture, on
// the calling thread; an empty function stops capturing. Once this returns,
// the previous capture is no longer called.
void SetDebugOutputCapture(DebugOutputCapture capture);

} // namespace Platform

void OutputDebugStringA(LPCSTR text);
