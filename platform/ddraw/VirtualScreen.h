#pragma once
// The screen behind the primary surface. Whatever changes the primary's
// pixels (a blit, a flip, an unlock) marks the screen changed; the thread
// that made the DirectDraw object (the main thread) presents at once, other
// threads (the cursor thread) leave the change for the message pump, which
// calls PresentScreenIfChanged. The pixels are copied under the surface
// memory lock, so a picture is never torn by the cursor thread.

#include <atomic>
#include <thread>

namespace Platform
{

class DirectDrawSurfaceObject;

class VirtualScreen
{
public:
    // Under the surface memory lock.
    void SetPrimaryLocked(DirectDrawSurfaceObject* primary);
    void ClearPrimaryLocked(DirectDrawSurfaceObject* primary);
    bool IsPrimaryLocked(const DirectDrawSurfaceObject* surface) const;

    // The calling thread presents from now on.
    void SetPresentThread();
    // Without the surface memory lock held.
    void NoteChanged();
    // True when a picture was shown. Does nothing off the presenting thread.
    bool PresentIfChanged();

private:
    bool Present();

    DirectDrawSurfaceObject* mPrimary = nullptr;
    std::atomic<bool> mChanged{false};
    std::atomic<std::thread::id> mPresentThread{};
    bool mPresenting = false;
};

VirtualScreen& GetVirtualScreen();

// For the message pump: shows the primary when it changed since it was last
// shown. Main thread only.
bool PresentScreenIfChanged();

} // namespace Platform
