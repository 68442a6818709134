// Music and sound-effect volumes and the mute count. Mutes made on minimise
// and focus loss are counted apart from the player's own, so that the
// automatic unmutes that follow them never cancel the player's mute. While
// muted the volumes are kept and the players get 0.

#include "framework/app/DSoundManager.h"
#include "framework/app/MusicInterface.h"
#include "framework/app/SoundInstance.h"
#include "framework/app/TernAppBase.h"

namespace Tern
{

MusicInterface* TernAppBase::CreateMusicInterface(HWND)
{
    return new MusicInterface();
}

double TernAppBase::GetMasterVolume()
{
    return mSoundManager != nullptr ? mSoundManager->GetMasterVolume() : 0.0;
}

void TernAppBase::SetMasterVolume(double volume)
{
    if (mSoundManager != nullptr)
    {
        mSoundManager->SetMasterVolume(volume);
    }
}

void TernAppBase::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
    if (mMusicInterface != nullptr)
    {
        mMusicInterface->SetVolume(IsMuted() ? 0.0 : volume);
    }
}

void TernAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager != nullptr)
    {
        mSoundManager->SetSfxVolume(IsMuted() ? 0.0 : volume);
    }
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
    PlaySoundPanned(soundId, 0);
}

void TernAppBase::PlaySoundPanned(int soundId, int pan)
{
    SoundInstance* const instance =
        mSoundManager != nullptr ? mSoundManager->CreateInstance(soundId) : nullptr;
    if (instance != nullptr)
    {
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

} // namespace Tern
