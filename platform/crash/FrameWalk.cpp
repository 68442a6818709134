/*
 * Follows saved frame pointers up the stack, asking the kernel through a pipe whether each address
 * can be read before touching it. OpenProbe must have succeeded, or Walk returns only its starting
 * frame.
 */
#include "platform/crash/FrameWalk.h"

#include <fcntl.h>
#include <unistd.h>

namespace Platform
{

namespace
{

constexpr uintptr_t kFrameBytes = 2 * sizeof(uintptr_t);

int gProbe[2] = {-1, -1};

} // namespace

bool FrameWalk::OpenProbe()
{
    if (gProbe[0] >= 0)
    {
        return true;
    }
    if (pipe2(gProbe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        gProbe[0] = gProbe[1] = -1;
        return false;
    }
    return true;
}

bool FrameWalk::Readable(uintptr_t address, uintptr_t size)
{
    if (gProbe[1] < 0 || address == 0)
    {
        return false;
    }
    // For an unmapped address write fails with EFAULT instead of raising a signal.
    const ssize_t written = write(gProbe[1], reinterpret_cast<const void*>(address), size);
    char drain[64];
    // Emptying the pipe keeps it from filling up over many probes; O_NONBLOCK makes the last read
    // return instead of hanging.
    while (read(gProbe[0], drain, sizeof(drain)) > 0)
    {
    }
    return written == static_cast<ssize_t>(size);
}

int FrameWalk::Walk(uintptr_t pc, uintptr_t fp, Frame* frames, int maxFrames)
{
    int count = 0;
    while (count < maxFrames)
    {
        frames[count++] = {pc, fp};
        if (!Readable(fp, kFrameBytes))
        {
            break;
        }
        const uintptr_t* const frame = reinterpret_cast<const uintptr_t*>(fp);
        const uintptr_t nextFp = frame[0];
        pc = frame[1];
        // Requiring a strictly higher frame pointer rules out loops in a damaged chain.
        if (nextFp % sizeof(uintptr_t) != 0 || nextFp <= fp || pc == 0 || !Readable(nextFp, kFrameBytes))
        {
            break;
        }
        fp = nextFp;
    }
    return count;
}

} // namespace Platform
