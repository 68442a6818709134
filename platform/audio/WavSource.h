#pragma once
// The frames of a PCM WAV file in memory; 8-bit samples become (b - 128) x 256.

#include "platform/audio/AdrSampleSource.h"
#include "platform/audio/WavHeader.h"

namespace adr
{
class File;
}

namespace Platform
{

class WavSource : public adr::SampleSource
{
public:
    // Null when the file is not a WAV file we play.
    static WavSource* Open(adr::File& file);

    void getFormat(int& channelCount, int& sampleRate) const override;
    int read(int frameCount, int16_t* buffer) override;
    void reset() override { mNextFrame = 0; }

private:
    WavSource(adr::File& file, const WavHeader& header);
    ~WavSource() override;

    adr::File& mFile;
    const WavHeader mHeader;
    int64_t mNextFrame = 0;
};

} // namespace Platform
