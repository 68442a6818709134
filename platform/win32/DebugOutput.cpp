#include "platform/win32/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/win32/internal/DebugOutputCapture.h"

namespace
{

// Recursive, so a capture that writes debug output itself does not deadlock;
// the capture runs under the lock so clearing it waits for calls in flight.
std::recursive_mutex gDebugOutputLock;
Platform::DebugOutputCapture gDebugOutputCapture;

bool DebugOutputToStderr()
{
    const char* const value = std::getenv("KESTROVA_DEBUG_OUTPUT");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

} // namespace

namespace Platform
{

void SetDebugOutputCapture(DebugOutputCapture capture)
{
    std::lock_guard<std::recursive_mutex> lock(gDebugOutputLock);
    gDebugOutputCapture = std::move(capture);
}

} // namespace Platform

void OutputDebugStringA(LPCSTR text)
{
    if (text == nullptr)
    {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(gDebugOutputLock);
    if (DebugOutputToStderr())
    {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
    if (gDebugOutputCapture)
    {
        gDebugOutputCapture(text);
    }
}
