#pragma once
// Zeroed memory for a surface's pixels. Nothing is written when it is made:
// the system maps pages in as they are first touched, so rows never drawn
// cost nothing. A screen-sized block is placed and marked so the system may
// back it with large pages, one fault for what would take hundreds.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Platform
{

struct SurfaceMemoryFree
{
    // What was mapped for the block; 0 for one from the heap.
    size_t mapped = 0;
    void operator()(uint8_t* memory) const;
};

using SurfaceMemory = std::unique_ptr<uint8_t[], SurfaceMemoryFree>;

// Null when there is no memory for it.
SurfaceMemory AllocateSurfaceMemory(size_t size);

} // namespace Platform
