/*
 * Renders each drum once, at construction; afterwards the kit only hands out references to the
 * finished samples. Both drums multiply an exponential decay by a short linear attack and a linear
 * fade over the whole length, so they start at zero and end next to it.
 */
#include "tools/gen_audio/DrumKit.h"

#include <cmath>

#include "tools/gen_audio/Noise.h"
#include "tools/gen_audio/SweptFilter.h"

namespace
{

// A sine falling from 120 Hz to 50 Hz: felt more than heard.
std::vector<float> RenderKick(int sampleRate)
{
    std::vector<float> out(size_t(sampleRate * 0.3));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / sampleRate;
        // The phase is summed frame by frame because the pitch moves; computing it from the
        // current pitch times t would bend the sweep.
        phase += 2.0 * M_PI * (50.0 + 70.0 * std::exp(-t / 0.03)) / sampleRate;
        const double fade = 1.0 - double(i) / double(out.size());
        out[i] = float(std::sin(phase) * std::exp(-t / 0.12) * std::min(1.0, t / 0.002) * fade);
    }
    return out;
}

std::vector<float> RenderHat(int sampleRate)
{
    std::vector<float> out(size_t(sampleRate * 0.08));
    Noise noise(0x4A7);
    SweptFilter bright(sampleRate, 0.9);
    // Needed before the first Process: the coefficients start at zero, which would let the noise
    // through unfiltered.
    bright.SetCorner(7000.0);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / sampleRate;
        const double fade = 1.0 - double(i) / double(out.size());
        out[i] = float(bright.Process(noise.Sample()).high * std::exp(-t / 0.02) * std::min(1.0, t / 0.001) *
                       fade);
    }
    return out;
}

} // namespace

DrumKit::DrumKit(int sampleRate) : mKick(RenderKick(sampleRate)), mHat(RenderHat(sampleRate)) {}
