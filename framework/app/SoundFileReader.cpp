/*
 * Turns the bytes of a sound file into a PcmSound: channels, rate, bits per sample and one run of
 * sample bytes. ReadFile loads the bytes, and each format reader then checks for its own header
 * and gives false on a mismatch, so a caller can try them in turn on the same data. A reader
 * leaves the target untouched until its header is accepted, then resets it and fills it. WAV
 * samples are copied as they are, while Ogg and mu-law samples are decoded to 16 bits and stored
 * low byte first.
 */
#include "framework/app/SoundFileReader.h"

#include <cstdio>
#include <cstring>

#include "platform/audio/AdrFile.h"
#include "platform/audio/OggSource.h"
#include "platform/audio/WavHeader.h"
#include "platform/win32/PathLookup.h"

namespace Tern
{

namespace
{

const size_t kAuHeaderSize = 24;
// A declared data size of this value means the length is not given, and the samples run to the end
// of the file.
const uint32_t kAuAllTheRest = 0xFFFFFFFF;
const int kDecodeFrames = 4096;

// The AU encodings played, and the bits of a sample each gives.
struct AuEncoding
{
    uint32_t code;
    int bits;
};
const AuEncoding kAuEncodings[] = {
    {1, 16}, // 8-bit mu-law
    {2, 8},  // 8-bit linear, signed
};

uint32_t Be32(const uint8_t* p)
{
    // Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Name length (16 bits), the name, the source's last-write time.
bool ReadSource(const uint8_t* body, size_t size, PcmSound* sound)
{
    if (size < 2)
    {
        return false;
    }
    const size_t length = size_t(body[0] | body[1] << 8);
    // The 8 is the two halves of the time. A 5-byte name therefore needs a body of at least 2 + 5
    // + 8 = 15 bytes. The first check keeps size - 2 from wrapping around.
    if (size - 2 < length + 8)
    {
        return false;
    }
    sound->hasSource = true;
    sound->sourcePath.assign(reinterpret_cast<const char*>(body + 2), length);
    sound->sourceTime.dwLowDateTime = Platform::Le32(body + 2 + length);
    sound->sourceTime.dwHighDateTime = Platform::Le32(body + 6 + length);
    return true;
}

void PutSample16(int16_t sample, std::vector<uint8_t>* bytes)
{
    // Going through uint16_t gives negative samples a defined bit pattern: -2 becomes 0xFFFE,
    // stored as FE FF.
    bytes->push_back(uint8_t(uint16_t(sample) & 0xFF));
    bytes->push_back(uint8_t(uint16_t(sample) >> 8));
}

} // namespace

bool SoundFileReader::ReadFile(const std::string& name, std::vector<uint8_t>* bytes)
{
    FILE* const file = Platform::OpenFile(name.c_str(), "rb");
    if (file == nullptr)
    {
        return false;
    }
    bytes->clear();
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
    {
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    // fread gives 0 both at the end of the file and on an error, and only ferror tells them apart.
    // After an error the bytes read so far stay in the vector.
    const bool ok = ferror(file) == 0;
    fclose(file);
    return ok;
}

bool SoundFileReader::ReadWav(const uint8_t* data, size_t size, PcmSound* sound)
{
    Platform::WavHeader header;
    if (!Platform::WavHeader::Parse(data, size, header))
    {
        return false;
    }
    *sound = PcmSound();
    // The source note is optional, but one that is present and malformed rejects the whole file,
    // with the sound already reset.
    if (header.depSize > 0 && !ReadSource(data + header.depOffset, header.depSize, sound))
    {
        return false;
    }
    sound->channels = header.channels;
    sound->rate = header.rate;
    sound->bits = header.bits;
    const uint8_t* const samples = data + header.dataOffset;
    sound->bytes.assign(samples, samples + size_t(header.frames) * size_t(header.FrameBytes()));
    return true;
}

bool SoundFileReader::ReadOgg(const uint8_t* data, size_t size, PcmSound* sound)
{
    adr::File* const file = new adr::File(data, size);
    file->ref();
    Platform::OggSource* const source = Platform::OggSource::Open(*file);
    if (source != nullptr)
    {
        source->ref();
        *sound = PcmSound();
        sound->bits = 16;
        source->getFormat(sound->channels, sound->rate);
        // Room for one full read: a frame holds one sample per channel, so stereo needs 8192
        // values.
        std::vector<int16_t> frames(size_t(kDecodeFrames) * size_t(sound->channels));
        int got = 0;
        do
        {
            got = source->read(kDecodeFrames, frames.data());
            for (int i = 0; i < got * sound->channels; ++i)
            {
                PutSample16(frames[size_t(i)], &sound->bytes);
            }
        } while (got == kDecodeFrames);
        // The source is given up before the file it was opened on.
        source->unref();
    }
    file->unref();
    return source != nullptr;
}

// Big-endian words: ".snd", data offset, data size, encoding, rate, channels.
bool SoundFileReader::ReadAu(const uint8_t* data, size_t size, PcmSound* sound)
{
    if (size < kAuHeaderSize || memcmp(data, ".snd", 4) != 0)
    {
        return false;
    }
    const uint32_t offset = Be32(data + 4);
    const uint32_t declared = Be32(data + 8);
    const uint32_t encoding = Be32(data + 12);
    const uint32_t rate = Be32(data + 16);
    const uint32_t channels = Be32(data + 20);
    const AuEncoding* kind = nullptr;
    for (const AuEncoding& entry : kAuEncodings)
    {
        kind = entry.code == encoding ? &entry : kind;
    }
    // Channels and rate are checked while still unsigned, so their later conversion to int cannot
    // go negative. An offset equal to the size passes and gives an empty sound.
    if (kind == nullptr || offset > size || channels < 1 || channels > 2 || rate == 0 ||
        rate > uint32_t(Platform::WavHeader::kMaxRate))
    {
        return false;
    }
    const size_t rest = size - offset;
    // A declared size beyond the end of the file is cut to what is there, so a truncated file
    // still plays.
    const size_t length = declared == kAuAllTheRest || declared > rest ? rest : declared;
    *sound = PcmSound();
    sound->channels = int(channels);
    sound->rate = int(rate);
    sound->bits = kind->bits;
    // Both encodings use one byte per sample, so bytes divided by channels gives whole frames. An
    // odd last byte of a stereo file is dropped.
    const size_t frames = length / channels;
    for (size_t i = 0; i < frames * channels; ++i)
    {
        const uint8_t byte = data[offset + i];
        if (kind->bits == 16)
        {
            PutSample16(MuLawToLinear(byte), &sound->bytes);
        }
        else
        {
            // Signed to the buffer's unsigned.
            sound->bytes.push_back(uint8_t(byte ^ 0x80));
        }
    }
    return true;
}

int16_t SoundFileReader::MuLawToLinear(uint8_t value)
{
    // Mu-law bytes are stored inverted. Example: 0x5A inverts to 0xA5, whose low bits 5 give (40 +
    // 132) << 2 = 688. The top bit is set, so the result is 132 - 688 = -556.
    const int inverted = ~value & 0xFF;
    const int magnitude = (((inverted & 0x0F) << 3) + 0x84) << ((inverted & 0x70) >> 4);
    return int16_t((inverted & 0x80) != 0 ? 0x84 - magnitude : magnitude - 0x84);
}

} // namespace Tern
