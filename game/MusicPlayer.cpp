/*
 * Swaps one streamed sound and its file as tracks are asked for. Play remembers the track even
 * when nothing starts, so asking for it again does nothing until Stop or another track comes
 * between.
 */
#include "game/MusicPlayer.h"

#include "engine/audio/znAudio.h"

MusicPlayer::MusicPlayer() : mTrack(NONE), mFile(nullptr), mSound(nullptr), mActive(true) {}

MusicPlayer::~MusicPlayer()
{
    Release();
}

const char* MusicPlayer::FileFor(int track)
{
    return track == PLAY_TRACK ? "data\\music.ogg" : "data\\menu.ogg";
}

float MusicPlayer::VolumeFor(int track)
{
    return track == PLAY_TRACK ? 0.6f : 1.0f;
}

void MusicPlayer::Play(int track, bool on)
{
    if (track == mTrack)
    {
        return;
    }
    Release();
    mTrack = track;
    if (track != NONE && on)
    {
        Start();
    }
}

void MusicPlayer::Start()
{
    mFile = gAudio.LoadFile(FileFor(mTrack));
    mSound = gAudio.CreateSound(mFile, true);
    if (mSound == nullptr)
    {
        // The file may have loaded although the sound failed, so it is freed here; mTrack stays
        // set.
        Release();
        return;
    }
    mSound->mPoolOwned = true;
    mSound->SetRepeat(true);
    SetVolume(GetTrackVolume());
    mSound->Play();
}

void MusicPlayer::Stop()
{
    Release();
    mTrack = NONE;
}

void MusicPlayer::Release()
{
    // The sound goes first because it streams from the file.
    gAudio.ReleaseSound(mSound);
    gAudio.ReleaseFile(mFile);
    mSound = nullptr;
    mFile = nullptr;
}

void MusicPlayer::SetVolume(float volume)
{
    if (mSound == nullptr)
    {
        return;
    }
    if (mActive)
    {
        mSound->SetVolume(volume);
    }
    else
    {
        mSound->mVolume = volume;
        mSound->Mute();
    }
}

void MusicPlayer::SetActive(bool active)
{
    // Kept even without a sound, so a track started while inactive begins muted.
    mActive = active;
    if (mSound == nullptr)
    {
        return;
    }
    if (active)
    {
        mSound->Unmute();
    }
    else
    {
        mSound->Mute();
    }
}
