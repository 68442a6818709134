#pragma once
// The samples of a DirectSound buffer, shared by the buffer and its
// duplicates, and the frames of them one buffer's voice plays, each from a
// position of its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AdrSampleSource.h"
#include "platform/audio/DSound.h"

namespace Platform
{

struct SoundBufferSamples
{
    WAVEFORMATEX format;
    std::vector<uint8_t> bytes;
};

class SoundBufferSource : public adr::SampleSource
{
public:
    explicit SoundBufferSource(std::shared_ptr<SoundBufferSamples> samples) : mSamples(std::move(samples)) {}

    void getFormat(int& channelCount, int& sampleRate) const override;
    int read(int frameCount, int16_t* buffer) override;
    void reset() override { mNextFrame = 0; }

private:
    ~SoundBufferSource() override = default;

    std::shared_ptr<SoundBufferSamples> mSamples;
    int64_t mNextFrame = 0;
};

} // namespace Platform
