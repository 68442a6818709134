/*
 * Plays a WAV file straight from its bytes in memory, converting samples as they are read. Open
 * makes a source only when the header parses, so read can rely on a valid format and data range.
 */
#include "platform/audio/WavSource.h"

#include <algorithm>

#include "platform/audio/AdrFile.h"

namespace Platform
{

WavSource* WavSource::Open(adr::File& file)
{
    WavHeader header;
    if (!WavHeader::Parse(file.data(), file.size(), header))
    {
        return nullptr;
    }
    return new WavSource(file, header);
}

WavSource::WavSource(adr::File& file, const WavHeader& header) : mFile(file), mHeader(header)
{
    // Held until the destructor, because read takes its samples directly from the file's bytes.
    mFile.ref();
}

WavSource::~WavSource()
{
    mFile.unref();
}

void WavSource::getFormat(int& channelCount, int& sampleRate) const
{
    channelCount = mHeader.channels;
    sampleRate = mHeader.rate;
}

int WavSource::read(int frameCount, int16_t* buffer)
{
    // Limited to the frames left, so a read at the end returns 0.
    const int frames = int(std::clamp<int64_t>(mHeader.frames - mNextFrame, 0, std::max(frameCount, 0)));
    const int sampleBytes = mHeader.bits / 8;
    const uint8_t* bytes = mFile.data() + mHeader.dataOffset + size_t(mNextFrame) * mHeader.FrameBytes();
    for (int i = 0; i < frames * mHeader.channels; ++i, bytes += sampleBytes)
    {
        buffer[i] = PcmSample(bytes, mHeader.bits);
    }
    mNextFrame += frames;
    return frames;
}

} // namespace Platform
