#pragma once
// The stack by its frame-pointer chain, for when the unwinder finds nothing.
// Each frame is 16 bytes: the caller's frame pointer, then the return
// address. Memory is probed before it is read, so a broken chain ends the
// walk instead of faulting again.

#include <cstdint>

namespace Platform
{

class FrameWalk
{
public:
    struct Frame
    {
        uintptr_t pc;
        uintptr_t fp;
    };

    // The probe's pipe; made once, before any fault.
    static bool OpenProbe();
    // Async-signal-safe: the kernel reads the bytes, not us.
    static bool Readable(uintptr_t address, uintptr_t size);
    // Fills frames from (pc, fp) up the chain; returns how many. The walk
    // ends at a frame pointer that is not pointer-aligned, not above the
    // one before or not readable.
    static int Walk(uintptr_t pc, uintptr_t fp, Frame* frames, int maxFrames);
};

} // namespace Platform
