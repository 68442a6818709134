#pragma once
// Where sounds play: a mixer and what drives it. The default device is the
// platform's one audio output, driven by its callback; a device named "test"
// has a mixer of its own and no thread, and its owner calls Render.

#include <cstdint>
#include <memory>

#include "platform/audio/AdrRefCounted.h"
#include "platform/audio/AudioMixer.h"

namespace Platform
{
class SDLAudioOutput;
}

namespace adr
{

class AudioDevice : public RefCounted
{
public:
    // A device with its own mixer, driven by Render.
    AudioDevice();
    // A device on the platform's output, acquired by the caller; released
    // when the device goes.
    explicit AudioDevice(Platform::SDLAudioOutput& output);

    Platform::AudioMixer& GetMixer() { return *mMixer; }
    // Mixes the next frames (16-bit stereo) into out.
    void Render(int16_t* out, int frames) { mMixer->Mix(out, frames); }

private:
    ~AudioDevice() override;

    std::unique_ptr<Platform::AudioMixer> mOwnMixer;
    Platform::SDLAudioOutput* mOutput = nullptr;
    Platform::AudioMixer* mMixer;
};

} // namespace adr
