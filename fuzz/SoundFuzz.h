#pragma once
// What every sound reader must keep on any bytes: a bound on the frames the
// bytes can give, the same frames again after a reset, and the same sound
// from a streamed and a whole decode.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/audio/Adr.h"

namespace SoundFuzz
{

// Longer sounds are checked in their first part only, to keep runs fast.
const int kMaxFrames = 1 << 18;

inline std::vector<int16_t> Decode(adr::SampleSource& source, int channels)
{
    std::vector<int16_t> all;
    int16_t chunk[1024 * 2];
    int got = 0;
    while (all.size() < size_t(kMaxFrames) * size_t(channels) && (got = source.read(1024, chunk)) > 0)
    {
        FuzzCheck(got <= 1024, "a read gives no more frames than asked");
        all.insert(all.end(), chunk, chunk + got * channels);
    }
    return all;
}

inline std::vector<int16_t> Render(adr::AudioDevice& device, adr::SampleSource& source, bool streaming,
                                   int frames)
{
    adr::OutputStream* const stream = AdrOpenSound(&device, &source, streaming);
    stream->ref();
    stream->play();
    std::vector<int16_t> out(size_t(frames) * 2);
    device.Render(out.data(), frames);
    stream->unref();
    return out;
}

// framesPerByte: the most frames one byte of the file can stand for.
inline void Check(const uint8_t* data, size_t size, adr::FileFormat format, size_t framesPerByte)
{
    adr::File* const file = AdrCreateMemoryFile(data, int(size));
    file->ref();
    adr::SampleSource* const source = AdrOpenSampleSourceFromFile(file, format);
    file->unref();
    if (source == nullptr)
    {
        return;
    }
    source->ref();
    int channels = 0;
    int rate = 0;
    source->getFormat(channels, rate);
    FuzzCheck(channels == 1 || channels == 2, "one or two channels");
    FuzzCheck(rate > 0, "a rate");
    const std::vector<int16_t> first = Decode(*source, channels);
    const size_t frames = first.size() / size_t(channels);
    FuzzCheck(frames <= size * framesPerByte, "no more frames than the bytes can give");
    source->reset();
    FuzzCheck(Decode(*source, channels) == first, "a reset source gives the same frames");

    adr::AudioDevice* const device = AdrOpenDevice("test", nullptr);
    device->ref();
    const int rendered = int(frames) + 2;
    source->reset();
    const std::vector<int16_t> whole = Render(*device, *source, false, rendered);
    source->reset();
    FuzzCheck(Render(*device, *source, true, rendered) == whole, "streamed and whole decodes sound the same");
    device->unref();
    source->unref();
}

} // namespace SoundFuzz
