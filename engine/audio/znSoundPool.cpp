/*
 * Holds a fixed group of sounds made from one file and lends out the first idle one. Create fills
 * the group through the audio module, GetFree searches it, and both play methods start what
 * GetFree finds.
 */
#include "engine/audio/znSoundPool.h"

#include <cstddef>

#include "engine/audio/znAudio.h"

znSoundPool::~znSoundPool()
{
    delete[] mSounds;
}

bool znSoundPool::Create(znSoundFile* file, int n)
{
    if (n < 0)
    {
        return false;
    }
    delete[] mSounds;
    mCount = n;
    mSounds = new znSound*[size_t(n)];
    for (int i = 0; i < n; ++i)
    {
        mSounds[i] = gAudio.CreateSound(file, false);
        if (mSounds[i] != nullptr)
        {
            // Without this mark the audio module's Refresh would drop the sound while it is idle,
            // and the pointer kept here would name a free slot.
            mSounds[i]->mPoolOwned = true;
        }
    }
    return true;
}

znSound* znSoundPool::GetFree()
{
    for (int i = 0; i < mCount; ++i)
    {
        // With three sounds and the first two playing, the third is returned.
        if (mSounds[i] != nullptr && !mSounds[i]->IsPlaying())
        {
            return mSounds[i];
        }
    }
    return nullptr;
}

znSound* znSoundPool::Play()
{
    znSound* const sound = GetFree();
    if (sound != nullptr)
    {
        sound->Play();
    }
    return sound;
}

znSound* znSoundPool::PlayAt(float pitch, float volume)
{
    znSound* const sound = GetFree();
    if (sound == nullptr)
    {
        return nullptr;
    }
    // Volume and pitch are set before the start and stay with the sound, so a later Play that
    // picks it uses them again.
    if (volume != KEEP_VOLUME)
    {
        sound->SetVolume(volume);
    }
    sound->SetPitch(pitch);
    sound->Play();
    return sound;
}
