#include "platform/win32/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/resource.h>
#include <time.h>

namespace
{

double NowSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct TraceState
{
    bool on = false;
    double origin = 0.0;
};

TraceState& State()
{
    static TraceState state = []
    {
        TraceState made;
        const char* const value = std::getenv("KESTROVA_STARTUP_TRACE");
        made.on = value != nullptr && value[0] != '\0' && !(value[0] == '0' && value[1] == '\0');
        if (made.on)
        {
            char* end = nullptr;
            const double given = std::strtod(value, &end);
            // Anything but a plausible Unix time counts from the first mark.
            made.origin = end != value && *end == '\0' && given > 1e9 ? given : NowSeconds();
        }
        return made;
    }();
    return state;
}

} // namespace

namespace Platform
{

bool StartupTraceOn()
{
    return State().on;
}

void StartupMark(const char* what)
{
    const TraceState& state = State();
    if (!state.on)
    {
        return;
    }
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    // Page faults are counted too: on some machines each costs tens of
    // microseconds, and fresh memory is where start-up time hides.
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "startup: %.1f ms %s (%ld page faults)\n", (NowSeconds() - state.origin) * 1000.0,
                 what != nullptr ? what : "", usage.ru_minflt + usage.ru_majflt);
    std::fflush(stderr);
}

} // namespace Platform
