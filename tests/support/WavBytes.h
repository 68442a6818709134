#pragma once
// WAV files as bytes, built chunk by chunk so tests can also make the odd
// ones: chunks out of order, a data chunk longer than the file.

#include <cstdint>
#include <string>
#include <vector>

namespace WavBytes
{

inline void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out += char((value >> (8 * i)) & 0xFF);
    }
}

// A chunk with its declared size, padded to an even size; with a size given,
// the body as it is.
inline std::string Chunk(const char* id, const std::string& body, int64_t declared = -1)
{
    std::string out(id, 4);
    PutLe(out, uint32_t(declared < 0 ? body.size() : uint64_t(declared)), 4);
    out += body;
    if (declared < 0 && body.size() % 2 != 0)
    {
        out += '\0';
    }
    return out;
}

inline std::string Format(int channels, int rate, int bits, int tag = 1)
{
    std::string body;
    PutLe(body, uint32_t(tag), 2);
    PutLe(body, uint32_t(channels), 2);
    PutLe(body, uint32_t(rate), 4);
    PutLe(body, uint32_t(rate * channels * bits / 8), 4);
    PutLe(body, uint32_t(channels * bits / 8), 2);
    PutLe(body, uint32_t(bits), 2);
    return Chunk("fmt ", body);
}

inline std::string Samples16(const std::vector<int16_t>& samples)
{
    std::string out;
    for (const int16_t sample : samples)
    {
        PutLe(out, uint16_t(sample), 2);
    }
    return out;
}

inline std::string Riff(const std::string& chunks)
{
    std::string out("RIFF");
    PutLe(out, uint32_t(chunks.size() + 4), 4);
    return out + "WAVE" + chunks;
}

// A plain 16-bit file: interleaved samples.
inline std::string Wav16(int channels, int rate, const std::vector<int16_t>& samples)
{
    return Riff(Format(channels, rate, 16) + Chunk("data", Samples16(samples)));
}

inline std::string Wav8(int channels, int rate, const std::string& samples)
{
    return Riff(Format(channels, rate, 8) + Chunk("data", samples));
}

} // namespace WavBytes
