// Music and sound-effect volumes and the mute count. Mutes made on minimise
// and focus loss are counted apart from the player's own, so that the
// automatic unmutes that follow them never cancel the player's mute.
// The volumes are kept here; nothing plays through them.

#include "framework/app/TernAppBase.h"

namespace Tern
{

double TernAppBase::GetMasterVolume()
{
    return 0.0;
}

void TernAppBase::SetMasterVolume(double volume)
{
    (void)volume;
}

void TernAppBase::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
}

void TernAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
}

void TernAppBase::Mute(bool automatic)
{
    ++mMuteCount;
    if (automatic)
    {
        ++mAutoMuteCount;
    }
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void TernAppBase::Unmute(bool automatic)
{
    // An automatic unmute without an automatic mute to undo (the window
    // being restored at start-up) would take away the player's mute.
    const bool undo = mMuteCount > 0 && (!automatic || mAutoMuteCount > 0);
    if (undo)
    {
        --mMuteCount;
        if (automatic)
        {
            --mAutoMuteCount;
        }
    }
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void TernAppBase::PlaySound(int soundId)
{
    (void)soundId;
}

void TernAppBase::PlaySoundPanned(int soundId, int pan)
{
    (void)soundId;
    (void)pan;
}

} // namespace Tern
