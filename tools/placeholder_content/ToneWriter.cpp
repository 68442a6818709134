/*
 * Synthesises a mono tone as PCM bytes and puts a WAV header in front. Glide makes the samples and
 * Wav wraps them; both must get the same rate and bits, as the sample bytes do not carry them. The
 * result is returned in memory for the caller to store.
 */
#include "tools/placeholder_content/ToneWriter.h"

#include <cmath>
#include <string>

#include "tools/wav/WavHeader.h"

namespace
{

void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
    {
        out.push_back(uint8_t((value >> (8 * i)) & 0xFF));
    }
}

// The envelope: 5 ms up, then straight down to silence at the end.
double Envelope(double t, double seconds)
{
    const double attack = 0.005;
    if (t < attack)
    {
        return t / attack;
    }
    return (seconds - t) / (seconds - attack);
}

} // namespace

std::vector<uint8_t> ToneWriter::Glide(int sampleRate, int bits, double seconds, double startHz, double endHz,
                                       double volume)
{
    // Part frames are dropped: 0.05 s at 22050 Hz is 1102.5, so 1102.
    const int frames = int(seconds * sampleRate);
    std::vector<uint8_t> samples;
    double phase = 0.0;
    for (int i = 0; i < frames; i++)
    {
        const double t = double(i) / sampleRate;
        const double hz = startHz + (endHz - startHz) * t / seconds;
        // Summing the phase step by step keeps the wave continuous while the pitch changes.
        phase += 2.0 * M_PI * hz / sampleRate;
        const double value = std::sin(phase) * Envelope(t, seconds) * volume;
        if (bits == 8)
        {
            // 8-bit WAV samples are unsigned with silence at 128; 16-bit ones are signed.
            samples.push_back(uint8_t(128 + std::lround(value * 127.0)));
        }
        else
        {
            PutLittle(samples, uint32_t(int32_t(std::lround(value * 32767.0))) & 0xFFFFu, 2);
        }
    }
    return samples;
}

std::vector<uint8_t> ToneWriter::Wav(int sampleRate, int bits, const std::vector<uint8_t>& samples)
{
    const std::string header = WavHeader(sampleRate, 1, bits, uint32_t(samples.size()));
    std::vector<uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}
