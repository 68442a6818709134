#pragma once
// What a RIFF WAVE file says about its sound: PCM, 8 or 16 bits, one or two
// channels. Chunks come in any order, but the format must come before the
// data; a data chunk that runs past the file's end has the frames that are
// there. A "dep " chunk (the sound cache's note of its source) is never
// padded, whatever its size.

#include <cstddef>
#include <cstdint>

namespace Platform
{

struct WavHeader
{
    static constexpr int kMaxRate = 384000;

    int channels = 0;
    int rate = 0;
    int bits = 0;
    size_t dataOffset = 0;
    int64_t frames = 0;
    // The body of a "dep " chunk before the data; size 0 when there is none.
    size_t depOffset = 0;
    size_t depSize = 0;

    int FrameBytes() const { return channels * bits / 8; }

    // False when the bytes are not a WAV file of that kind.
    static bool Parse(const uint8_t* data, size_t size, WavHeader& out);
    static bool Matches(const uint8_t* data, size_t size);
};

// One sample of 8 (unsigned) or 16 bits as a 16-bit one.
int16_t PcmSample(const uint8_t* bytes, int bits);
// Little-endian words, as RIFF chunks hold them.
uint32_t Le16(const uint8_t* p);
uint32_t Le32(const uint8_t* p);

} // namespace Platform
