/*
 * Turns the shared bytes of a sound buffer into 16-bit frames, moving its own position on with
 * each read.
 */
#include "platform/audio/SoundBufferSource.h"

#include <algorithm>

#include "platform/audio/WavHeader.h"

namespace Platform
{

void SoundBufferSource::getFormat(int& channelCount, int& sampleRate) const
{
    channelCount = mSamples->format.nChannels;
    sampleRate = int(mSamples->format.nSamplesPerSec);
}

int SoundBufferSource::read(int frameCount, int16_t* buffer)
{
    const WAVEFORMATEX& format = mSamples->format;
    const int sampleBytes = format.wBitsPerSample / 8;
    const int64_t total = int64_t(mSamples->bytes.size()) / format.nBlockAlign;
    // With 100 frames in total, 90 of them played and 32 requested, this gives 10, and 0 at the
    // end. A negative request becomes 0, which keeps the clamp's bounds in order.
    const int frames = int(std::clamp<int64_t>(total - mNextFrame, 0, std::max(frameCount, 0)));
    const uint8_t* bytes = mSamples->bytes.data() + size_t(mNextFrame) * format.nBlockAlign;
    for (int i = 0; i < frames * format.nChannels; ++i, bytes += sampleBytes)
    {
        buffer[i] = PcmSample(bytes, format.wBitsPerSample);
    }
    mNextFrame += frames;
    return frames;
}

} // namespace Platform
