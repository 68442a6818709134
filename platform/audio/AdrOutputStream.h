#pragma once
// A sound opened on a device. It holds its source and its device; its voice
// is in the device's mixer from opening until the last unref.

#include "platform/audio/AdrRefCounted.h"
#include "platform/audio/AudioVoice.h"

namespace adr
{

class AudioDevice;
class SampleSource;

class OutputStream : public RefCounted
{
public:
    // Not streamed: the whole sound is decoded here.
    OutputStream(AudioDevice& device, SampleSource& source, bool streaming);

    void play();
    // Stops and rewinds.
    void stop();
    bool isPlaying();
    void setRepeat(bool repeat);
    bool getRepeat();
    // Clamped to 0..1.
    void setVolume(float volume);
    float getVolume();
    // Clamped to 0.5..2.0.
    void setPitchShift(float shift);
    float getPitchShift();

private:
    ~OutputStream() override;

    AudioDevice& mDevice;
    SampleSource& mSource;
    Platform::AudioVoice mVoice;
};

} // namespace adr
