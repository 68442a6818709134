#include "platform/ddraw/SurfaceMemory.h"

#include <cstdlib>
#include <sys/mman.h>

namespace Platform
{

namespace
{

// The large page size on x86-64; a block from this size on gets whole ones.
constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kLargeFrom = size_t(1) << 20;

// Under the address checker every surface comes from the heap, where a write
// past its end is caught; a mapping's rounding would hide it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLarge = false;
#else
constexpr bool kMapLarge = true;
#endif

} // namespace

void SurfaceMemoryFree::operator()(uint8_t* memory) const
{
    if (memory == nullptr)
    {
        return;
    }
    if (mapped != 0)
    {
        munmap(memory, mapped);
    }
    else
    {
        std::free(memory);
    }
}

SurfaceMemory AllocateSurfaceMemory(size_t size)
{
    if (!kMapLarge || size < kLargeFrom || size > SIZE_MAX - 2 * kLargePage)
    {
        return SurfaceMemory(static_cast<uint8_t*>(std::calloc(size, 1)), SurfaceMemoryFree{0});
    }
    // Mapped one large page more than needed, then trimmed to start on a
    // large-page boundary.
    const size_t rounded = (size + kLargePage - 1) & ~(kLargePage - 1);
    const size_t reserved = rounded + kLargePage;
    void* const mapping = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
    {
        return SurfaceMemory(static_cast<uint8_t*>(std::calloc(size, 1)), SurfaceMemoryFree{0});
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t aligned = (start + kLargePage - 1) & ~(uintptr_t(kLargePage) - 1);
    const size_t head = aligned - start;
    if (head != 0)
    {
        munmap(mapping, head);
    }
    const size_t tail = reserved - head - rounded;
    if (tail != 0)
    {
        munmap(reinterpret_cast<void*>(aligned + rounded), tail);
    }
    uint8_t* const memory = reinterpret_cast<uint8_t*>(aligned);
    // Only a hint: without large pages the block works the same.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return SurfaceMemory(memory, SurfaceMemoryFree{rounded});
}

} // namespace Platform
