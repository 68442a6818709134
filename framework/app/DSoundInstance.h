#pragma once
// A sound instance on its own duplicate of the sound's DirectSound buffer.
// Its volume is the manager's effects volume times its base and own volumes;
// its pan is its base pan plus its own.

#include <cstdint>

#include "framework/app/SoundInstance.h"
#include "platform/audio/DSound.h"

namespace Tern
{

class DSoundManager;

class DSoundInstance : public SoundInstance
{
public:
    // Takes over the reference to the buffer.
    DSoundInstance(DSoundManager* manager, IDirectSoundBuffer* buffer);
    ~DSoundInstance() override;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double steps) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;

    IDirectSoundBuffer* GetBuffer() const { return mBuffer; }

private:
    void ApplyVolume();
    void ApplyPan();

    DSoundManager* mManager;
    IDirectSoundBuffer* mBuffer;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    double mBaseVolume = 1.0;
    int mBasePan = 0;
    int mPan = 0;
    double mVolume = 1.0;
    int32_t mDefaultFrequency = 44100;
};

} // namespace Tern
