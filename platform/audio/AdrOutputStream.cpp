/*
 * Forwards each control call to the voice under the device mixer's lock, so a change waits for a
 * mix in progress. The voice joins the mixer last in the constructor and leaves it first in the
 * destructor.
 */
#include "platform/audio/AdrOutputStream.h"

#include "platform/audio/AdrAudioDevice.h"
#include "platform/audio/AdrSampleSource.h"
#include "platform/audio/AudioMixer.h"

namespace adr
{

using Guard = Platform::AudioMixer::Guard;

OutputStream::OutputStream(AudioDevice& device, SampleSource& source, bool streaming)
    : mDevice(device), mSource(source), mVoice(source, streaming)
{
    mDevice.ref();
    mSource.ref();
    // The voice is complete by now, and an unstreamed sound was decoded without holding up the
    // mixer.
    mDevice.GetMixer().Add(mVoice);
}

OutputStream::~OutputStream()
{
    // Once this returns no mix can reach the voice or read its source, so both refs can go.
    mDevice.GetMixer().Remove(mVoice);
    mSource.unref();
    mDevice.unref();
}

void OutputStream::play()
{
    const Guard guard(mDevice.GetMixer());
    mVoice.Play();
}

void OutputStream::stop()
{
    const Guard guard(mDevice.GetMixer());
    mVoice.Stop();
}

bool OutputStream::isPlaying()
{
    const Guard guard(mDevice.GetMixer());
    return mVoice.IsPlaying();
}

void OutputStream::setRepeat(bool repeat)
{
    const Guard guard(mDevice.GetMixer());
    mVoice.SetRepeat(repeat);
}

bool OutputStream::getRepeat()
{
    const Guard guard(mDevice.GetMixer());
    return mVoice.GetRepeat();
}

void OutputStream::setVolume(float volume)
{
    const Guard guard(mDevice.GetMixer());
    mVoice.SetVolume(volume);
}

float OutputStream::getVolume()
{
    const Guard guard(mDevice.GetMixer());
    return mVoice.GetVolume();
}

void OutputStream::setPitchShift(float shift)
{
    const Guard guard(mDevice.GetMixer());
    mVoice.SetPitch(shift);
}

float OutputStream::getPitchShift()
{
    const Guard guard(mDevice.GetMixer());
    return mVoice.GetPitch();
}

} // namespace adr
