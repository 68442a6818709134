#include "platform/ddraw/SurfaceMemoryLock.h"

namespace Platform
{

std::mutex& GetSurfaceMemoryLock()
{
    // Never destroyed: surfaces may still be released while the program ends.
    static std::mutex* const lock = new std::mutex();
    return *lock;
}

} // namespace Platform
