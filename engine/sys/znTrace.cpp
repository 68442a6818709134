/*
 * Writes formatted lines to a file named by the environment. Line tests an atomic flag without
 * locking, so a disabled trace costs little, then formats on its own stack and holds the lock only
 * to write.
 */
#include "engine/sys/znTrace.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{

std::atomic<bool> gOn{false};
std::mutex gLock;
FILE* gFile = nullptr;

} // namespace

void znTrace::Open()
{
    // Called before the lock is taken, because Close locks the same non-recursive mutex.
    Close();
    const char* const path = getenv("KESTROVA_TRACE");
    if (path == nullptr || path[0] == '\0')
    {
        return;
    }
    const std::lock_guard<std::mutex> guard(gLock);
    gFile = fopen(path, "w");
    if (gFile == nullptr)
    {
        fprintf(stderr, "znTrace: cannot write %s (%s); no trace\n", path, strerror(errno));
        return;
    }
    gOn.store(true);
}

void znTrace::Close()
{
    const std::lock_guard<std::mutex> guard(gLock);
    gOn.store(false);
    if (gFile != nullptr)
    {
        fclose(gFile);
        gFile = nullptr;
    }
}

bool znTrace::IsOn()
{
    return gOn.load(std::memory_order_relaxed);
}

void znTrace::Line(const char* format, ...)
{
    if (!IsOn())
    {
        return;
    }
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 2047 characters is cut.
    vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    const std::lock_guard<std::mutex> guard(gLock);
    // Close may have run since the flag was tested.
    if (gFile == nullptr)
    {
        return;
    }
    fputs(line, gFile);
    fputc('\n', gFile);
    fflush(gFile);
}
