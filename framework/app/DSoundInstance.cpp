/*
 * Keeps the settings of one playing sound and passes them to its buffer. The volume and pan
 * setters store their own factor and then work out the combined value again, so they can be called
 * in any order. Release only stops the sound and marks it; the manager deletes the object later,
 * when IsReleased says so.
 */
#include "framework/app/DSoundInstance.h"

#include <algorithm>
#include <cmath>

#include "framework/app/DSoundManager.h"

namespace Tern
{

namespace
{

// The twelfth root of 2, so twelve steps double the frequency.
const double kSemitone = 1.0594630943592953;

} // namespace

DSoundInstance::DSoundInstance(DSoundManager* manager, IDirectSoundBuffer* buffer)
    : mManager(manager), mBuffer(buffer)
{
    DWORD frequency = 0;
    // If the query fails, the 44100 from the class stays as the base for pitch.
    if (mBuffer->GetFrequency(&frequency) == DS_OK)
    {
        mDefaultFrequency = int32_t(frequency);
    }
    ApplyVolume();
}

DSoundInstance::~DSoundInstance()
{
    mBuffer->Release();
}

void DSoundInstance::Release()
{
    Stop();
    mReleased = true;
}

void DSoundInstance::SetBaseVolume(double volume)
{
    mBaseVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetBasePan(int pan)
{
    mBasePan = pan;
    ApplyPan();
}

void DSoundInstance::AdjustPitch(double steps)
{
    // Starts from the default frequency, so calls do not add up: 12 steps on 22050 give 44100, and
    // 0 steps restore 22050.
    const double frequency = mDefaultFrequency * std::pow(kSemitone, steps);
    mBuffer->SetFrequency(DWORD(std::clamp(frequency, double(DSBFREQUENCY_MIN), double(DSBFREQUENCY_MAX))));
}

void DSoundInstance::SetVolume(double volume)
{
    mVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int pan)
{
    mPan = pan;
    ApplyPan();
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    // Stop also rewinds, so playing again starts from the beginning.
    Stop();
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    return mBuffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0) == DS_OK;
}

void DSoundInstance::Stop()
{
    mBuffer->Stop();
    mBuffer->SetCurrentPosition(0);
}

bool DSoundInstance::IsPlaying()
{
    DWORD status = 0;
    return mBuffer->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING) != 0;
}

bool DSoundInstance::IsReleased()
{
    // Automatic release happens only when someone asks. A looping sound qualifies once it has been
    // stopped.
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
    {
        Release();
    }
    return mReleased;
}

double DSoundInstance::GetVolume()
{
    return mVolume;
}

void DSoundInstance::ApplyVolume()
{
    mBuffer->SetVolume(DSoundManager::VolumeToDecibels(mManager->GetSfxVolume() * mBaseVolume * mVolume));
}

void DSoundInstance::ApplyPan()
{
    // Only the sum is limited: -8000 and -5000 give -13000, which is sent as -10000.
    mBuffer->SetPan(std::clamp(mBasePan + mPan, int(DSBPAN_LEFT), int(DSBPAN_RIGHT)));
}

} // namespace Tern
