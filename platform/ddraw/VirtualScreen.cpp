#include "platform/ddraw/VirtualScreen.h"

#include <cstring>

#include "platform/ddraw/DirectDrawSurfaceObject.h"
#include "platform/ddraw/PresentWindow.h"
#include "platform/ddraw/Presenter.h"
#include "platform/ddraw/SurfaceBlit.h"
#include "platform/ddraw/SurfaceMemoryLock.h"
#include "platform/win32/internal/MessagePump.h"

namespace Platform
{

namespace
{

// Copies the area of the screen into the picture; what lies off the screen
// (a window partly off the desktop) is black.
void CopyArea(const BltSurface& screen, const RECT& area, uint8_t* pixels, int pitch)
{
    const int bytes = screen.bytesPerPixel;
    const int width = area.right - area.left;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytes);
    const LONG left = area.left > 0 ? area.left : 0;
    const LONG right = area.right < screen.width ? area.right : screen.width;
    for (LONG y = area.top; y < area.bottom; ++y)
    {
        uint8_t* const out = pixels + static_cast<size_t>(y - area.top) * static_cast<size_t>(pitch);
        if (y < 0 || y >= screen.height || right <= left)
        {
            memset(out, 0, rowBytes);
            continue;
        }
        const size_t before = static_cast<size_t>(left - area.left) * static_cast<size_t>(bytes);
        const size_t inside = static_cast<size_t>(right - left) * static_cast<size_t>(bytes);
        memset(out, 0, before);
        memcpy(out + before,
               screen.pixels + static_cast<size_t>(y) * static_cast<size_t>(screen.pitch) +
                   static_cast<size_t>(left) * static_cast<size_t>(bytes),
               inside);
        memset(out + before + inside, 0, rowBytes - before - inside);
    }
}

// The pump shows the screen from the moment there is one.
VirtualScreen* MakeVirtualScreen()
{
    VirtualScreen* const screen = new VirtualScreen();
    SetPresentHook(PresentScreenIfChanged);
    return screen;
}

} // namespace

void VirtualScreen::SetPrimaryLocked(DirectDrawSurfaceObject* primary)
{
    mPrimary = primary;
}

void VirtualScreen::ClearPrimaryLocked(DirectDrawSurfaceObject* primary)
{
    if (mPrimary == primary)
    {
        mPrimary = nullptr;
    }
}

bool VirtualScreen::IsPrimaryLocked(const DirectDrawSurfaceObject* surface) const
{
    return surface != nullptr && surface == mPrimary;
}

void VirtualScreen::SetPresentThread()
{
    mPresentThread.store(std::this_thread::get_id());
}

void VirtualScreen::NoteChanged()
{
    mChanged.store(true);
    PresentIfChanged();
}

bool VirtualScreen::PresentIfChanged()
{
    if (std::this_thread::get_id() != mPresentThread.load() || mPresenting)
    {
        return false;
    }
    if (!mChanged.exchange(false))
    {
        return false;
    }
    mPresenting = true;
    const bool shown = Present();
    mPresenting = false;
    return shown;
}

bool VirtualScreen::Present()
{
    Presenter* const presenter = GetPresenter();
    HWND window = nullptr;
    bool fullScreen = false;
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if (mPrimary == nullptr)
        {
            return false;
        }
        window = mPrimary->GetPresentWindowLocked();
        fullScreen = mPrimary->IsExclusiveLocked();
    }
    // The window is asked without the surface lock: its own lock comes first.
    RECT area;
    const bool inWindow = !fullScreen && GetPresentArea(window, &area);

    std::unique_lock<std::mutex> lock(GetSurfaceMemoryLock());
    if (mPrimary == nullptr)
    {
        return false;
    }
    if (mPrimary->IsBusyLocked())
    {
        // Someone is writing into it; show it once they are done.
        mChanged.store(true);
        return false;
    }
    const BltSurface screen = mPrimary->GetPixelsLocked();
    if (!inWindow)
    {
        area = {0, 0, screen.width, screen.height};
    }
    PresentFrame frame = {};
    frame.window = window;
    frame.width = area.right - area.left;
    frame.height = area.bottom - area.top;
    frame.format = mPrimary->GetFormatLocked();
    frame.screenX = area.left;
    frame.screenY = area.top;
    frame.fullScreen = fullScreen;
    if (frame.width <= 0 || frame.height <= 0)
    {
        return false;
    }
    int pitch = 0;
    void* const pixels = presenter->BeginFrame(frame, &pitch);
    if (pixels == nullptr)
    {
        return false;
    }
    CopyArea(screen, area, static_cast<uint8_t*>(pixels), pitch);
    lock.unlock();
    presenter->EndFrame();
    return true;
}

VirtualScreen& GetVirtualScreen()
{
    static VirtualScreen* const screen = MakeVirtualScreen();
    return *screen;
}

bool PresentScreenIfChanged()
{
    return GetVirtualScreen().PresentIfChanged();
}

} // namespace Platform
