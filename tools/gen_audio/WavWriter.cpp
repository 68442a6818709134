#include "tools/gen_audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out += char((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

std::vector<int16_t> WavWriter::ToPcm(const std::vector<float>& samples, double peak)
{
    float loudest = 0.0f;
    for (const float sample : samples)
    {
        loudest = std::max(loudest, std::fabs(sample));
    }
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
    std::string out = "RIFF";
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, uint32_t(channels), 2);
    PutLe(out, uint32_t(sampleRate), 4);
    PutLe(out, uint32_t(sampleRate * channels * 2), 4);
    PutLe(out, uint32_t(channels * 2), 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    size_t at = out.size();
    out.resize(at + dataBytes);
    for (const int16_t sample : samples)
    {
        out[at++] = char(uint16_t(sample) & 0xFF);
        out[at++] = char(uint16_t(sample) >> 8);
    }
    return out;
}

bool WavWriter::Write(const std::string& path, const std::string& bytes)
{
    FILE* const file = fopen(path.c_str(), "wb");
    const bool written = file != nullptr && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if ((file != nullptr && fclose(file) != 0) || !written)
    {
        fprintf(stderr, "gen_audio: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
