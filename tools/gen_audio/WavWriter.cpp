/*
 * Float samples become a WAV file in three separate steps: scaling to 16-bit values, laying those
 * out as bytes behind a header, and writing the bytes to disk.
 */
#include "tools/gen_audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/wav/WavHeader.h"

std::vector<int16_t> WavWriter::ToPcm(const std::vector<float>& samples, double peak)
{
    float loudest = 0.0f;
    for (const float sample : samples)
    {
        loudest = std::max(loudest, std::fabs(sample));
    }
    // Silence gets scale 0, which avoids dividing by zero. A peak of 0.5 and a loudest sample of
    // 2.0 give 8191.75, so that sample becomes 16384.
    const double scale = loudest > 0.0f ? peak * 32767.0 / loudest : 0.0;
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        pcm[i] = int16_t(std::lround(samples[i] * scale));
    }
    return pcm;
}

std::string WavWriter::Bytes(int sampleRate, int channels, const std::vector<int16_t>& samples)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string out = WavHeader(sampleRate, channels, 16, dataBytes);
    size_t at = out.size();
    out.resize(at + dataBytes);
    for (const int16_t sample : samples)
    {
        // WAV stores the low byte first: -2 is 0xFFFE and goes out as FE, FF.
        out[at++] = char(uint16_t(sample) & 0xFF);
        out[at++] = char(uint16_t(sample) >> 8);
    }
    return out;
}

bool WavWriter::Write(const std::string& path, const std::string& bytes)
{
    FILE* const file = fopen(path.c_str(), "wb");
    const bool written = file != nullptr && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close comes first in the test so that it also happens after a short write; buffered data
    // may fail only here.
    if ((file != nullptr && fclose(file) != 0) || !written)
    {
        fprintf(stderr, "gen_audio: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
