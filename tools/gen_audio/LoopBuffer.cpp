/*
 * Mixes sound into a ring of stereo frames, left at even indexes and right at odd ones, wrapping
 * each write at the end. Everything is added, so the order of mixing hardly matters, but echoes
 * cover only what was mixed before EchoInto. A target must hold at least as many samples as this
 * buffer.
 */
#include "tools/gen_audio/LoopBuffer.h"

#include <cmath>

void LoopBuffer::Mix(const std::vector<float>& mono, int64_t startFrame, float gain, float pan)
{
    // Equal-power panning: -1 gives angle 0, all left; 0 gives about 0.707 on each side.
    const float angle = float((pan + 1.0) * M_PI / 4.0);
    const float left = gain * std::cos(angle);
    const float right = gain * std::sin(angle);
    int64_t frame = startFrame % mFrames;
    for (const float sample : mono)
    {
        mSamples[size_t(frame) * 2] += sample * left;
        mSamples[size_t(frame) * 2 + 1] += sample * right;
        frame = frame + 1 == mFrames ? 0 : frame + 1;
    }
}

// The target must be another buffer, or echoes would be read back as source.
void LoopBuffer::EchoInto(LoopBuffer& target, int64_t delayFrames, float feedback, int taps) const
{
    float gain = 1.0f;
    for (int tap = 1; tap <= taps; ++tap)
    {
        gain *= feedback;
        // Odd taps swap the channels, even taps keep them.
        const size_t swap = tap % 2;
        size_t to = size_t((delayFrames * tap) % mFrames) * 2;
        for (size_t from = 0; from < mSamples.size(); from += 2)
        {
            target.mSamples[to] += gain * mSamples[from + swap];
            target.mSamples[to + 1] += gain * mSamples[from + 1 - swap];
            to = to + 2 == mSamples.size() ? 0 : to + 2;
        }
    }
}

void LoopBuffer::AddInto(LoopBuffer& target) const
{
    for (size_t i = 0; i < mSamples.size(); ++i)
    {
        target.mSamples[i] += mSamples[i];
    }
}
