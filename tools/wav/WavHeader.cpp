/*
 * Appends the RIFF fields to a string in file order; the samples are left out.
 */
#include "tools/wav/WavHeader.h"

namespace
{

void PutLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        // Lowest byte first: 44100 in 4 bytes becomes 44 AC 00 00.
        out += char((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

std::string WavHeader(int sampleRate, int channels, int bits, uint32_t dataBytes)
{
    // One sample for every channel: 2 channels at 16 bits give 4 bytes.
    const uint32_t blockAlign = uint32_t(channels * bits / 8);
    std::string out = "RIFF";
    // The 44 header bytes less the 8 up to here, plus the samples.
    PutLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2); // PCM
    PutLittle(out, uint32_t(channels), 2);
    PutLittle(out, uint32_t(sampleRate), 4);
    PutLittle(out, uint32_t(sampleRate) * blockAlign, 4);
    PutLittle(out, blockAlign, 2);
    PutLittle(out, uint32_t(bits), 2);
    out += "data";
    PutLittle(out, dataBytes, 4);
    return out;
}
