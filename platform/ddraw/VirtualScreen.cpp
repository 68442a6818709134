/*
 * Keeps track of the current primary surface and shows its pixels through the presenter once they
 * have changed. Writers raise an atomic flag through NoteChanged; PresentIfChanged, reached from
 * there or from the message pump's hook, consumes the flag on the one presenting thread and runs
 * Present. Present copies the window's part of the screen into the presenter's frame under the
 * surface memory lock and releases the lock before the frame is finished. Methods ending in Locked
 * expect the caller to hold that lock already.
 */
#include "platform/ddraw/VirtualScreen.h"

#include <chrono>
#include <cstring>

#include "platform/ddraw/DirectDrawSurfaceObject.h"
#include "platform/ddraw/PresentTimes.h"
#include "platform/ddraw/PresentWindow.h"
#include "platform/ddraw/Presenter.h"
#include "platform/ddraw/SurfaceBlit.h"
#include "platform/ddraw/SurfaceMemoryLock.h"
#include "platform/win32/internal/MessagePump.h"

namespace Platform
{

namespace
{

// One contiguous range of rows, bottom exclusive; top equal to bottom means empty. Rows must be
// added in ascending order. After rows 3 and 7 the band runs from 3 to 8, so the unchanged rows
// between them are included.
struct RowBand
{
    int top = 0;
    int bottom = 0;

    void Add(int row)
    {
        if (top == bottom)
        {
            top = row;
        }
        bottom = row + 1;
    }
};

// Copies the area of the screen into the picture; what lies off the screen
// (a window partly off the desktop) is black. A row the picture already
// holds is left alone: the band of rows that changed is returned, so the
// presenter sends only those on.
RowBand CopyArea(const BltSurface& screen, const RECT& area, uint8_t* pixels, int pitch)
{
    const int bytes = screen.bytesPerPixel;
    const int width = area.right - area.left;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytes);
    const LONG left = area.left > 0 ? area.left : 0;
    const LONG right = area.right < screen.width ? area.right : screen.width;
    RowBand changed;
    for (LONG y = area.top; y < area.bottom; ++y)
    {
        const int row = static_cast<int>(y - area.top);
        uint8_t* const out = pixels + static_cast<size_t>(row) * static_cast<size_t>(pitch);
        if (y < 0 || y >= screen.height || right <= left)
        {
            memset(out, 0, rowBytes);
            changed.Add(row);
            continue;
        }
        // With area.left at -10, left is clamped to 0 and the first 10 pixels of the row are black
        // before the screen's pixels begin.
        const size_t before = static_cast<size_t>(left - area.left) * static_cast<size_t>(bytes);
        const size_t inside = static_cast<size_t>(right - left) * static_cast<size_t>(bytes);
        const uint8_t* const in = screen.pixels + static_cast<size_t>(y) * static_cast<size_t>(screen.pitch) +
                                  static_cast<size_t>(left) * static_cast<size_t>(bytes);
        // Only a row wholly on the screen is compared; a row with black parts is rewritten and
        // reported as changed on each call.
        if (before == 0 && inside == rowBytes)
        {
            if (memcmp(out, in, inside) != 0)
            {
                memcpy(out, in, inside);
                changed.Add(row);
            }
            continue;
        }
        memset(out, 0, before);
        memcpy(out + before, in, inside);
        memset(out + before + inside, 0, rowBytes - before - inside);
        changed.Add(row);
    }
    return changed;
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
    // Releasing a surface that is no longer the primary must not drop the one that replaced it.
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
    // The thread test comes first: mPresenting is a plain bool for the presenting thread alone,
    // and the changed flag must stay set when another thread gets here. mPresenting keeps a nested
    // call from starting a second frame inside Present.
    if (std::this_thread::get_id() != mPresentThread.load() || mPresenting)
    {
        return false;
    }
    // Cleared before the copy, so a change noted while Present runs raises the flag again and is
    // shown next time.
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
    const auto start = std::chrono::steady_clock::now();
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
    // The lock was let go for the window query, so the primary may have been cleared or replaced
    // since the first test.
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
    const RowBand changed = CopyArea(screen, area, static_cast<uint8_t*>(pixels), pitch);
    lock.unlock();
    // Runs unlocked, so other threads can draw meanwhile. When no row differed both numbers are 0,
    // an empty band.
    presenter->EndFrame(changed.top, changed.bottom);
    RecordPresent(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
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
