// Music and sound-effect volumes and the mute count. Mutes made on minimise
// and focus loss are counted apart from the player's own, so that the
// automatic unmutes that follow them never cancel the player's mute.
//
// The sound manager and the music interface do not exist in this build yet:
// the volumes are kept and take effect once they do.

#include "framework/app/TernAppBase.h"

namespace Tern
{

double TernAppBase::GetMasterVolume()
{
    // The master volume lives in the sound manager.
    return 0.0;
}

void TernAppBase::SetMasterVolume(double volume)
{
    (void)volume;
}

void TernAppBase::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
    // The music interface gets IsMuted() ? 0 : volume.
}

void TernAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    // The sound manager gets IsMuted() ? 0 : volume.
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
    // Nothing without a sound manager.
    (void)soundId;
}

void TernAppBase::PlaySoundPanned(int soundId, int pan)
{
    (void)soundId;
    (void)pan;
}

} // namespace Tern
