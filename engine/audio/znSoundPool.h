#pragma once
// Identical sounds from one file, so one effect can overlap itself.

class znSound;
class znSoundFile;

class znSoundPool
{
public:
    ~znSoundPool();

    // n sounds, not streamed, pool-owned; one that cannot be made stays null.
    bool Create(znSoundFile* file, int n);
    // The first sound that exists and is not playing, or null.
    znSound* GetFree();
    // Null when every sound is busy (nothing is played).
    znSound* Play();
    // Play with this pitch and volume; KEEP_VOLUME leaves the sound's own.
    znSound* PlayAt(float pitch, float volume = KEEP_VOLUME);

    static constexpr float KEEP_VOLUME = -1.0f;

    int mCount = 0;
    // Owned array; the sounds themselves stay in the audio module's slots.
    znSound** mSounds = nullptr;
};
