#pragma once
// One playing of a loaded sound on a channel of the sound manager. Volumes
// are 0..1 and multiply; pans are hundredths of a decibel off the far side
// and add.

namespace Tern
{

class SoundInstance
{
public:
    virtual ~SoundInstance() {}
    // Stops; the manager reuses the channel.
    virtual void Release() = 0;
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // In semitones from the sound's own frequency.
    virtual void AdjustPitch(double steps) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    // An auto-release instance releases itself once it has played to its end.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsReleased() = 0;
    virtual double GetVolume() = 0;
};

} // namespace Tern
