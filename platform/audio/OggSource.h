#pragma once
// An Ogg Vorbis file in memory, decoded by Tremor at the source's own
// position in the file. Every link of a chained file must keep the first
// one's channels and rate; decoding ends where one does not.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio/AdrSampleSource.h"

struct OggVorbis_File;

namespace adr
{
class File;
}

namespace Platform
{

class OggSource : public adr::SampleSource
{
public:
    // Where Tremor reads in the file.
    struct Cursor
    {
        adr::File& file;
        size_t position;
    };

    static bool Matches(const uint8_t* data, size_t size);
    // Null when the file is not Ogg Vorbis of one or two channels.
    static OggSource* Open(adr::File& file);

    void getFormat(int& channelCount, int& sampleRate) const override;
    int read(int frameCount, int16_t* buffer) override;
    void reset() override;

private:
    explicit OggSource(adr::File& file);
    ~OggSource() override;

    bool Start();
    bool KeepsFormat(int link);

    adr::File& mFile;
    Cursor mCursor;
    std::unique_ptr<OggVorbis_File> mVorbis;
    bool mOpen = false;
    bool mEnded = false;
    int mChannels = 0;
    int mRate = 0;
};

} // namespace Platform
