#pragma once
// A pitched voice of the music: a single-cycle wave of a few harmonics,
// read from a table, shaped by attack, decay to a sustain level, and a
// release that lands on silence.

#include <vector>

class Instrument
{
public:
    static constexpr int kHarmonics = 5;

    struct Shape
    {
        float harmonics[kHarmonics]; // level of harmonic 1..5
        double attackSeconds;
        double decaySeconds; // time constant from full level to the sustain
        double sustain;      // 0 for a pluck that only decays
        double releaseSeconds;
    };

    Instrument(const Shape& shape, int sampleRate);

    // A held note of the given length and its release, mono.
    std::vector<float> Render(double hz, double seconds) const;

private:
    float Envelope(int frame, int heldFrames, float& decay, float& levelAtRelease) const;

    Shape mShape;
    int mSampleRate;
    int mAttackFrames;
    int mReleaseFrames;
    float mDecayStep; // the decay's fall per frame
    std::vector<float> mTable;
};
