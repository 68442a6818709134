#pragma once
// The DirectSound device: it makes buffers that play through one mixer, the
// platform's output or, for tests, a mixer they drive themselves.

#include "platform/audio/DSound.h"
#include "platform/ddraw/ComObject.h"

namespace Platform
{

class AudioMixer;
class SDLAudioOutput;

class DirectSoundObject final : public ComObject<DirectSoundObject, IDirectSound>
{
public:
    // output, when given, was acquired for the device and is released with it.
    static DirectSoundObject* Create(AudioMixer& mixer, SDLAudioOutput* output);

    HRESULT QueryInterface(REFIID riid, void** object) override;

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                              IUnknown* outer) override;
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT GetMasterVolume(double* volume) override;
    HRESULT SetMasterVolume(double volume) override;

    AudioMixer& GetMixer() { return mMixer; }

private:
    friend class ComObject<DirectSoundObject, IDirectSound>;
    DirectSoundObject(AudioMixer& mixer, SDLAudioOutput* output) : mMixer(mixer), mOutput(output) {}
    ~DirectSoundObject();

    AudioMixer& mMixer;
    SDLAudioOutput* const mOutput;
};

// A device on the mixer, for tests that mix by hand.
HRESULT CreateDirectSoundOn(AudioMixer& mixer, IDirectSound** directSound);

} // namespace Platform
