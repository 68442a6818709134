#pragma once
// Lets tests and tools see the debug text the program writes.

#include <functional>

#include "platform/win32/DebugOutput.h"

namespace Platform
{

typedef std::function<void(const char* text)> DebugOutputCapture;

// Every text passed to OutputDebugStringA is also handed to the capture, on
// the calling thread; an empty function stops capturing. Once this returns,
// the previous capture is no longer called.
void SetDebugOutputCapture(DebugOutputCapture capture);

} // namespace Platform
