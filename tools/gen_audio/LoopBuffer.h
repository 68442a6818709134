#pragma once
// Stereo sound that repeats: whatever runs past the end goes on from the
// start, so the last frame flows into the first as any frame into the next.

#include <cstddef>
#include <cstdint>
#include <vector>

class LoopBuffer
{
public:
    explicit LoopBuffer(int64_t frames) : mFrames(frames), mSamples(size_t(frames) * 2, 0.0f) {}

    // Mono sound at the gain, placed at pan -1 (left) .. 1 (right), wrapping
    // past the end.
    void Mix(const std::vector<float>& mono, int64_t startFrame, float gain, float pan);
    // This buffer's echoes added to the target: each tap later, softer and
    // on the other side.
    void EchoInto(LoopBuffer& target, int64_t delayFrames, float feedback, int taps) const;
    void AddInto(LoopBuffer& target) const;

    int64_t Frames() const { return mFrames; }
    // Interleaved left and right.
    const std::vector<float>& Samples() const { return mSamples; }

private:
    int64_t mFrames;
    std::vector<float> mSamples;
};
