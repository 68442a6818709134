/*
 * Works out whether this run has a real display, and words the complaint about a driver name no
 * table knows. IsDisplayAvailable takes the driver SDL is running, or else the hinted list, lets
 * IsHeadlessVideoDriver judge it, and falls back on the display variables when it is not wholly
 * headless.
 */
#include "platform/win32/internal/DriverTable.h"

#include <SDL.h>
#include <string>

#include "platform/win32/DebugOutput.h"

namespace
{

// a is a slice of a longer list with no terminator of its own, so its length comes separately.
// Folding covers ASCII letters only.
bool EqualsNoCase(const char* a, size_t aLength, const char* b)
{
    const size_t bLength = strlen(b);
    if (aLength != bLength)
    {
        return false;
    }
    for (size_t i = 0; i < aLength; ++i)
    {
        char ca = a[i];
        char cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
        {
            ca = static_cast<char>(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z')
        {
            cb = static_cast<char>(cb - 'A' + 'a');
        }
        if (ca != cb)
        {
            return false;
        }
    }
    return true;
}

// A variable set to an empty string counts as unset.
bool IsSet(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

namespace Platform
{

// "dummy,,Offscreen" gives true and "dummy,x11" false; "" and "," give false because no entry was
// seen. drivers must not be null.
bool IsHeadlessVideoDriver(const char* drivers)
{
    const char* p = drivers;
    bool any = false;
    while (*p != '\0')
    {
        const char* end = strchr(p, ',');
        const size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
        if (length > 0)
        {
            any = true;
            if (!EqualsNoCase(p, length, "dummy") && !EqualsNoCase(p, length, "offscreen"))
            {
                return false;
            }
        }
        p += length;
        if (*p == ',')
        {
            ++p;
        }
    }
    return any;
}

bool IsVideoHeadless()
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || IsHeadlessVideoDriver(driver);
}

bool IsDisplayAvailable()
{
    const char* driver = nullptr;
    // SDL has no current driver until video is started, so before that the hint stands in.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        driver = SDL_GetCurrentVideoDriver();
    }
    if (driver == nullptr)
    {
        // Reads SDL_VIDEODRIVER from the environment when no hint was set.
        driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    }
    if (driver != nullptr && IsHeadlessVideoDriver(driver))
    {
        return false;
    }
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

void ReportUnknownDriver(const char* variable, const char* const* names, int count)
{
    std::string line = variable;
    line += " names no driver (";
    for (int i = 0; i < count; ++i)
    {
        line += i > 0 ? ", " : "";
        line += names[i];
    }
    line += "); choosing by the display\n";
    OutputDebugStringA(line.c_str());
}

} // namespace Platform
