#pragma once
// The one lock over every surface's memory and state. The cursor thread
// blits onto the primary while the main thread draws and presents, so every
// call that touches pixels takes it, but only inside the call: it is never
// held from Lock to Unlock and never while calling out of the DirectDraw
// objects. Callers' own locks are always taken before it.

#include <mutex>

namespace Platform
{

std::mutex& GetSurfaceMemoryLock();

} // namespace Platform
