/*
 * Builds one cycle of a wave at construction, scaled to peak at 1, and plays it at a wanted pitch
 * by stepping through it faster or slower. Render visits the frames in order and multiplies each
 * by Envelope, which keeps its progress in two variables that Render owns. The instrument itself
 * is not changed by a note, so one can render many.
 */
#include "tools/gen_audio/Instrument.h"

#include <cmath>

namespace
{

const int kTableSize = 2048;

} // namespace

// Attack and release last at least one frame, as Envelope divides by both. The extra table entry
// closes the cycle, so interpolation can read index + 1 without wrapping.
Instrument::Instrument(const Shape& shape, int sampleRate)
    : mShape(shape), mSampleRate(sampleRate),
      mAttackFrames(std::max(1, int(shape.attackSeconds * sampleRate))),
      mReleaseFrames(std::max(1, int(shape.releaseSeconds * sampleRate))),
      mDecayStep(float(std::exp(-1.0 / (shape.decaySeconds * sampleRate)))), mTable(kTableSize + 1)
{
    float loudest = 0.0f;
    for (int i = 0; i <= kTableSize; ++i)
    {
        double value = 0.0;
        for (int h = 0; h < kHarmonics; ++h)
        {
            value += shape.harmonics[h] * std::sin(2.0 * M_PI * (h + 1) * i / kTableSize);
        }
        mTable[size_t(i)] = float(value);
        loudest = std::max(loudest, std::fabs(float(value)));
    }
    // Dividing by the peak needs at least one non-zero harmonic.
    for (float& value : mTable)
    {
        value /= loudest;
    }
}

std::vector<float> Instrument::Render(double hz, double seconds) const
{
    const int held = std::max(1, int(std::lround(seconds * mSampleRate)));
    std::vector<float> out(size_t(held + mReleaseFrames));
    // Table entries per frame: 440 Hz at a rate of 44100 steps about 20.4.
    const double step = hz * kTableSize / mSampleRate;
    double phase = 0.0;
    float decay = 1.0f;
    float levelAtRelease = 0.0f;
    for (int i = 0; i < int(out.size()); ++i)
    {
        const int index = int(phase);
        const float within = float(phase - index);
        const float wave =
            mTable[size_t(index)] + (mTable[size_t(index) + 1] - mTable[size_t(index)]) * within;
        out[size_t(i)] = wave * Envelope(i, held, decay, levelAtRelease);
        phase += step;
        // One subtraction is enough while hz stays below the sample rate.
        phase -= phase >= kTableSize ? kTableSize : 0;
    }
    return out;
}

float Instrument::Envelope(int frame, int heldFrames, float& decay, float& levelAtRelease) const
{
    // The release falls from the last held level, so a note let go during its attack doesn't jump.
    // The square makes it a quarter of that level halfway through.
    if (frame >= heldFrames)
    {
        const float left = 1.0f - float(frame - heldFrames) / float(mReleaseFrames);
        return levelAtRelease * left * left;
    }
    float level = 0.0f;
    if (frame < mAttackFrames)
    {
        level = float(frame) / float(mAttackFrames);
    }
    else
    {
        // decay is still 1 on the first frame after the attack, so the level begins at 1 and sinks
        // towards the sustain.
        level = float(mShape.sustain + (1.0 - mShape.sustain) * decay);
        decay *= mDecayStep;
    }
    levelAtRelease = level;
    return level;
}
