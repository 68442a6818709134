/*
 * Implements sound buffers as voices in the device's mixer. A secondary buffer builds a chain of
 * sample bytes, a source that reads them as frames and a voice that plays the source, and Lock
 * gives the program direct access to those bytes. The primary buffer has neither samples nor
 * voice, and null checks on those two members tell the kinds apart. Volume and pan are stored here
 * and turned into left and right gains, while the play state lives in the voice. Each buffer holds
 * a reference to its device, because the mixer is reached through it up to the end of the
 * destructor.
 */
#include "platform/audio/DirectSoundBufferObject.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/DirectSoundObject.h"

namespace Platform
{

namespace
{

const DWORD kMaxRate = 384000;

// Passing this test keeps the block size between 1 byte (8-bit mono) and 4 bytes (16-bit stereo),
// so SoundBufferSource::read can divide by it.
bool IsPlayableFormat(const WAVEFORMATEX& format)
{
    return format.wFormatTag == WAVE_FORMAT_PCM && format.nChannels >= 1 && format.nChannels <= 2 &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nSamplesPerSec > 0 &&
           format.nSamplesPerSec <= kMaxRate;
}

} // namespace

DirectSoundBufferObject* DirectSoundBufferObject::CreatePrimary(DirectSoundObject& device)
{
    return new DirectSoundBufferObject(device, nullptr);
}

DirectSoundBufferObject* DirectSoundBufferObject::Create(DirectSoundObject& device,
                                                         const WAVEFORMATEX& format, DWORD bytes)
{
    if (!IsPlayableFormat(format))
    {
        return nullptr;
    }
    auto samples = std::make_shared<SoundBufferSamples>();
    samples->format = format;
    // The derived fields are computed afresh rather than taken from the caller. For 16-bit stereo
    // at 44100 Hz the block is 2 * 16 / 8 = 4 bytes and the byte rate 176400.
    samples->format.nBlockAlign = WORD(format.nChannels * format.wBitsPerSample / 8);
    samples->format.nAvgBytesPerSec = samples->format.nBlockAlign * format.nSamplesPerSec;
    samples->format.cbSize = 0;
    samples->bytes.assign(bytes, 0);
    return new DirectSoundBufferObject(device, std::move(samples));
}

// The new buffer shares the sample bytes, so a write through either one's Lock is heard in both,
// but it has its own source and voice and so plays from its own position. A primary buffer has
// nothing to share and gives null.
DirectSoundBufferObject* DirectSoundBufferObject::Duplicate()
{
    return mSamples != nullptr ? new DirectSoundBufferObject(mDevice, mSamples) : nullptr;
}

DirectSoundBufferObject::DirectSoundBufferObject(DirectSoundObject& device,
                                                 std::shared_ptr<SoundBufferSamples> samples)
    : mDevice(device), mSamples(std::move(samples))
{
    mDevice.AddRef();
    if (mSamples == nullptr)
    {
        return;
    }
    mFrequency = mSamples->format.nSamplesPerSec;
    mSource = new SoundBufferSource(mSamples);
    // This reference is the buffer's own and is given back in the destructor.
    mSource->ref();
    mVoice = std::make_unique<AudioVoice>(*mSource, true);
    // Added last, since the mixer may run the voice as soon as it knows it.
    mDevice.GetMixer().Add(*mVoice);
}

DirectSoundBufferObject::~DirectSoundBufferObject()
{
    if (mVoice != nullptr)
    {
        // The order matters: the mixer must forget the voice before it is destroyed, and the voice
        // refers to the source, so the source is let go after it. The device comes last because
        // the mixer is reached through it.
        mDevice.GetMixer().Remove(*mVoice);
        mVoice.reset();
        mSource->unref();
    }
    mDevice.Release();
}

double DirectSoundBufferObject::Gain(LONG hundredthsDb)
{
    // The cap at 0 means a level can only attenuate. For example, -2000 gives 10^-1 = 0.1 and 0
    // gives 1.0.
    return hundredthsDb <= DSBVOLUME_MIN ? 0.0 : std::pow(10.0, std::min<LONG>(hundredthsDb, 0) / 2000.0);
}

HRESULT DirectSoundBufferObject::QueryInterface(REFIID, void** object)
{
    if (object != nullptr)
    {
        *object = nullptr;
    }
    return E_NOINTERFACE;
}

HRESULT DirectSoundBufferObject::GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written)
{
    if (format == nullptr || size < sizeof(WAVEFORMATEX))
    {
        return DSERR_INVALIDPARAM;
    }
    *format = mSamples != nullptr ? mSamples->format : mPrimaryFormat;
    if (written != nullptr)
    {
        *written = sizeof(WAVEFORMATEX);
    }
    return DS_OK;
}

HRESULT DirectSoundBufferObject::GetFrequency(LPDWORD frequency)
{
    if (frequency == nullptr)
    {
        return DSERR_INVALIDPARAM;
    }
    if (mVoice == nullptr)
    {
        return DSERR_CONTROLUNAVAIL;
    }
    *frequency = mFrequency;
    return DS_OK;
}

HRESULT DirectSoundBufferObject::GetStatus(LPDWORD status)
{
    if (status == nullptr)
    {
        return DSERR_INVALIDPARAM;
    }
    *status = 0;
    if (mVoice != nullptr)
    {
        // The lock keeps the playing and repeat states consistent with each other while the mixer
        // runs.
        const AudioMixer::Guard guard(mDevice.GetMixer());
        if (mVoice->IsPlaying())
        {
            *status = DSBSTATUS_PLAYING | (mVoice->GetRepeat() ? DSBSTATUS_LOOPING : 0);
        }
    }
    return DS_OK;
}

HRESULT DirectSoundBufferObject::Lock(DWORD offset, DWORD bytes, void** part1, LPDWORD size1, void** part2,
                                      LPDWORD size2, DWORD)
{
    // An offset equal to the size is accepted and yields an empty range.
    if (mSamples == nullptr || part1 == nullptr || size1 == nullptr || offset > mSamples->bytes.size())
    {
        return DSERR_INVALIDPARAM;
    }
    *part1 = mSamples->bytes.data() + offset;
    *size1 = std::min<DWORD>(bytes, DWORD(mSamples->bytes.size() - offset));
    // The range is cut at the end of the buffer rather than wrapped to its start, so there is
    // never a second part. Locking 300 bytes at offset 900 of 1000 gives 100 bytes in the first
    // part and none in the second.
    if (part2 != nullptr)
    {
        *part2 = nullptr;
    }
    if (size2 != nullptr)
    {
        *size2 = 0;
    }
    return DS_OK;
}

HRESULT DirectSoundBufferObject::Play(DWORD, DWORD, DWORD flags)
{
    if (mVoice == nullptr)
    {
        // The primary buffer has no voice to start, so playing it succeeds and does nothing.
        return DS_OK;
    }
    const AudioMixer::Guard guard(mDevice.GetMixer());
    // Repeat is set before the start and under the same lock, so the mixer cannot run the voice
    // with the previous call's setting.
    mVoice->SetRepeat((flags & DSBPLAY_LOOPING) != 0);
    mVoice->Play();
    return DS_OK;
}

HRESULT DirectSoundBufferObject::SetCurrentPosition(DWORD position)
{
    // Rewinding to the start is the one move supported; other positions are refused.
    if (mVoice == nullptr || position != 0)
    {
        return DSERR_INVALIDPARAM;
    }
    const AudioMixer::Guard guard(mDevice.GetMixer());
    mVoice->Rewind();
    return DS_OK;
}

HRESULT DirectSoundBufferObject::SetFormat(const WAVEFORMATEX* format)
{
    if (mSamples != nullptr)
    {
        return DSERR_INVALIDCALL;
    }
    if (format == nullptr || !IsPlayableFormat(*format))
    {
        return DSERR_BADFORMAT;
    }
    // The format is only kept for GetFormat to return; it does not change how the mixer works.
    mPrimaryFormat = *format;
    return DS_OK;
}

HRESULT DirectSoundBufferObject::SetVolume(LONG volume)
{
    return SetLevel(volume, DSBVOLUME_MIN, DSBVOLUME_MAX, &mVolume);
}

HRESULT DirectSoundBufferObject::SetPan(LONG pan)
{
    return SetLevel(pan, DSBPAN_LEFT, DSBPAN_RIGHT, &mPan);
}

// A value out of range leaves the old level in place. On a primary buffer the level is stored, but
// ApplyGains has no voice to pass it to.
HRESULT DirectSoundBufferObject::SetLevel(LONG value, LONG low, LONG high, LONG* level)
{
    if (value < low || value > high)
    {
        return DSERR_INVALIDPARAM;
    }
    *level = value;
    ApplyGains();
    return DS_OK;
}

// 0 is the samples' own rate.
HRESULT DirectSoundBufferObject::SetFrequency(DWORD frequency)
{
    if (mVoice == nullptr)
    {
        return DSERR_CONTROLUNAVAIL;
    }
    if (frequency == 0)
    {
        frequency = mSamples->format.nSamplesPerSec;
    }
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)
    {
        return DSERR_INVALIDPARAM;
    }
    mFrequency = frequency;
    const AudioMixer::Guard guard(mDevice.GetMixer());
    mVoice->SetSourceRate(int(frequency));
    return DS_OK;
}

HRESULT DirectSoundBufferObject::Stop()
{
    if (mVoice != nullptr)
    {
        const AudioMixer::Guard guard(mDevice.GetMixer());
        mVoice->Pause();
    }
    return DS_OK;
}

HRESULT DirectSoundBufferObject::Unlock(void*, DWORD, void*, DWORD)
{
    // Lock handed out a pointer into the samples themselves, so there is nothing to copy back.
    return mSamples != nullptr ? DS_OK : DSERR_INVALIDCALL;
}

// A pan attenuates the far side only.
void DirectSoundBufferObject::ApplyGains()
{
    if (mVoice == nullptr)
    {
        return;
    }
    // A positive pan lowers the left side and a negative one the right. With volume -500 and pan
    // 1000, left is Gain(-1500), about 0.18, and right is Gain(-500), about 0.56. The sum may fall
    // below DSBVOLUME_MIN, which Gain turns into silence.
    const double left = Gain(mVolume - std::max<LONG>(mPan, 0));
    const double right = Gain(mVolume - std::max<LONG>(-mPan, 0));
    const AudioMixer::Guard guard(mDevice.GetMixer());
    mVoice->SetBalance(float(left), float(right));
}

} // namespace Platform
