/*
 * Keeps icons as copied pixels and passes them to SDL or to a caller. CreateIconFromPixels
 * registers each icon in one shared table, DestroyIcon takes it out, and the Platform functions
 * look it up before reading it. Destroying and reading both hold the table's lock throughout, so
 * an icon cannot be freed while it is read.
 */
#include "platform/win32/Icon.h"

#include <SDL.h>
#include <mutex>
#include <set>

#include "platform/win32/internal/IconBridge.h"
#include "platform/win32/internal/IconObject.h"

namespace
{

// A queued WM_SETICON may carry an icon destroyed since: only live ones are
// read.
struct IconTable
{
    std::mutex lock;
    std::set<HICON> icons;
};

IconTable& Icons()
{
    // Never deleted, so code that runs during program exit still finds a usable table.
    static IconTable* const table = new IconTable;
    return *table;
}

} // namespace

HICON CreateIconFromPixels(int width, int height, const uint32_t* pixels)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HICON__* const icon = new HICON__;
    icon->width = width;
    icon->height = height;
    // Each side is widened before multiplying, as the product of two ints could overflow.
    icon->pixels.assign(pixels, pixels + size_t(width) * size_t(height));
    IconTable& table = Icons();
    const std::lock_guard<std::mutex> guard(table.lock);
    table.icons.insert(icon);
    return icon;
}

BOOL DestroyIcon(HICON icon)
{
    IconTable& table = Icons();
    const std::lock_guard<std::mutex> guard(table.lock);
    // Looks at the pointer value only, so null or an icon already destroyed is refused without
    // being read.
    if (table.icons.erase(icon) == 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete icon;
    return TRUE;
}

namespace Platform
{

bool ShowIconInSDLWindow(SDL_Window* sdl, HICON icon)
{
    if (sdl == nullptr)
    {
        return false;
    }
    IconTable& table = Icons();
    const std::lock_guard<std::mutex> guard(table.lock);
    if (table.icons.count(icon) == 0)
    {
        return false;
    }
    // SDL copies the picture; the surface only lends it the pixels.
    SDL_Surface* const surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon->pixels.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
    {
        return false;
    }
    SDL_SetWindowIcon(sdl, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool GetIconPixels(HICON icon, int& width, int& height, std::vector<uint32_t>& pixels)
{
    IconTable& table = Icons();
    const std::lock_guard<std::mutex> guard(table.lock);
    if (table.icons.count(icon) == 0)
    {
        return false;
    }
    width = icon->width;
    height = icon->height;
    // A full copy, which stays valid after the icon is destroyed. On failure the caller's
    // variables are left unchanged.
    pixels = icon->pixels;
    return true;
}

} // namespace Platform
