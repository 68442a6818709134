/*
 * Finds the format and the samples in a RIFF WAVE file by walking its chunks, and converts single
 * samples to 16 bits. Parse stops at the first data chunk, so a format or "dep " chunk after it is
 * not seen.
 */
#include "platform/audio/WavHeader.h"

#include <algorithm>
#include <cstring>

namespace Platform
{

namespace
{

const size_t kRiffHeaderSize = 12;
const size_t kChunkHeaderSize = 8;
const size_t kFormatSize = 16;
const int kPcmTag = 1;

bool IsId(const uint8_t* p, const char* id)
{
    return memcmp(p, id, 4) == 0;
}

bool ReadFormat(const uint8_t* body, size_t bodySize, WavHeader& out)
{
    if (bodySize < kFormatSize || Le16(body) != kPcmTag)
    {
        return false;
    }
    out.channels = int(Le16(body + 2));
    // The cap keeps a huge rate from turning negative as an int: 0xFFFFFFFF becomes kMaxRate + 1,
    // which the check below refuses.
    out.rate = int(std::min<uint32_t>(Le32(body + 4), WavHeader::kMaxRate + 1));
    out.bits = int(Le16(body + 14));
    return out.channels >= 1 && out.channels <= 2 && (out.bits == 8 || out.bits == 16) && out.rate > 0 &&
           out.rate <= WavHeader::kMaxRate;
}

} // namespace

uint32_t Le16(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Le32(const uint8_t* p)
{
    return Le16(p) | Le16(p + 2) << 16;
}

bool WavHeader::Matches(const uint8_t* data, size_t size)
{
    return size >= kRiffHeaderSize && IsId(data, "RIFF") && IsId(data + 8, "WAVE");
}

bool WavHeader::Parse(const uint8_t* data, size_t size, WavHeader& out)
{
    if (!Matches(data, size))
    {
        return false;
    }
    bool haveFormat = false;
    size_t at = kRiffHeaderSize;
    // Here at never exceeds size, so the subtraction cannot wrap.
    while (size - at >= kChunkHeaderSize)
    {
        const uint8_t* const chunk = data + at;
        const size_t body = at + kChunkHeaderSize;
        const uint64_t declared = Le32(chunk + 4);
        // A declared size beyond the file is cut to the bytes present.
        const size_t available = size_t(std::min<uint64_t>(declared, size - body));
        if (IsId(chunk, "fmt "))
        {
            haveFormat = ReadFormat(data + body, available, out);
        }
        else if (IsId(chunk, "data"))
        {
            out.dataOffset = body;
            // Without an accepted format FrameBytes could be 0, so the division is skipped.
            out.frames = haveFormat ? int64_t(available) / out.FrameBytes() : 0;
            return haveFormat;
        }
        else if (IsId(chunk, "dep "))
        {
            out.depOffset = body;
            out.depSize = available;
        }
        // Chunks are padded to an even size; "dep " is not.
        const uint64_t pad = IsId(chunk, "dep ") ? 0 : (declared & 1);
        // Summed in 64 bits so that a large declared size cannot wrap where size_t has 32. A body
        // at 20 with 5 bytes declared puts the next chunk at 26, or at 25 after "dep ".
        const uint64_t next = uint64_t(body) + declared + pad;
        if (next >= size)
        {
            break;
        }
        at = size_t(next);
    }
    return false;
}

int16_t PcmSample(const uint8_t* bytes, int bits)
{
    if (bits == 8)
    {
        // Unsigned 8-bit samples are centred on 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        return int16_t((int(bytes[0]) - 128) * 256);
    }
    return int16_t(uint16_t(bytes[0] | bytes[1] << 8));
}

} // namespace Platform
