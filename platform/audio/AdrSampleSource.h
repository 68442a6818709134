#pragma once
// Decoded sound, 16-bit samples, one or two channels interleaved. A source
// holds the file it decodes.

#include <cstdint>

#include "platform/audio/AdrRefCounted.h"

namespace adr
{

class SampleSource : public RefCounted
{
public:
    virtual void getFormat(int& channelCount, int& sampleRate) const = 0;
    // Up to frameCount frames into buffer; fewer only at the end.
    virtual int read(int frameCount, int16_t* buffer) = 0;
    // Back to the first frame.
    virtual void reset() = 0;
};

} // namespace adr
