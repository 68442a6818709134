/*
 * Ties a device to a mixer, either its own or the shared output's, and gives the output back on
 * destruction.
 */
#include "platform/audio/AdrAudioDevice.h"

#include "platform/audio/SDLAudioOutput.h"

namespace adr
{

// mOwnMixer is declared before mMixer, so it exists when get() runs.
AudioDevice::AudioDevice() : mOwnMixer(std::make_unique<Platform::AudioMixer>()), mMixer(mOwnMixer.get()) {}

AudioDevice::AudioDevice(Platform::SDLAudioOutput& output) : mOutput(&output), mMixer(&output.GetMixer()) {}

AudioDevice::~AudioDevice()
{
    if (mOutput != nullptr)
    {
        mOutput->Release();
    }
}

} // namespace adr
