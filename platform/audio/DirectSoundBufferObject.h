#pragma once
// A DirectSound buffer: the primary one only holds a format; a secondary one
// is a voice of the device's mixer over samples it may share with its
// duplicates. Every change to the voice takes the mixer's lock.

#include <memory>

#include "platform/audio/AudioVoice.h"
#include "platform/audio/DSound.h"
#include "platform/audio/SoundBufferSource.h"
#include "platform/ddraw/ComObject.h"

namespace Platform
{

class DirectSoundObject;

class DirectSoundBufferObject final : public ComObject<DirectSoundBufferObject, IDirectSoundBuffer>
{
public:
    static DirectSoundBufferObject* CreatePrimary(DirectSoundObject& device);
    // Null when the format is not 8- or 16-bit PCM of one or two channels.
    static DirectSoundBufferObject* Create(DirectSoundObject& device, const WAVEFORMATEX& format,
                                           DWORD bytes);
    DirectSoundBufferObject* Duplicate();

    // Gain of hundredths of a decibel: 10^(d/2000); -10000 and below is silence.
    static double Gain(LONG hundredthsDb);

    HRESULT QueryInterface(REFIID riid, void** object) override;

    HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override;
    HRESULT GetFrequency(LPDWORD frequency) override;
    HRESULT GetStatus(LPDWORD status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, LPDWORD size1, void** part2, LPDWORD size2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* part1, DWORD size1, void* part2, DWORD size2) override;

private:
    friend class ComObject<DirectSoundBufferObject, IDirectSoundBuffer>;
    DirectSoundBufferObject(DirectSoundObject& device, std::shared_ptr<SoundBufferSamples> samples);
    ~DirectSoundBufferObject();

    // The volume or the pan, within its range.
    HRESULT SetLevel(LONG value, LONG low, LONG high, LONG* level);
    void ApplyGains();

    DirectSoundObject& mDevice;
    std::shared_ptr<SoundBufferSamples> mSamples;
    SoundBufferSource* mSource = nullptr;
    std::unique_ptr<AudioVoice> mVoice;
    WAVEFORMATEX mPrimaryFormat = {};
    LONG mVolume = 0;
    LONG mPan = 0;
    DWORD mFrequency = 0;
};

} // namespace Platform
