#pragma once
// The game's one music track: a streamed, repeating sound of the audio
// module, held by the player (never dropped by the module's refresh, even
// when the stream stops by itself) until another track replaces it. While the
// window is inactive the music is muted and volume changes are only
// remembered for when it comes back.

class znSound;
class znSoundFile;

class MusicPlayer
{
public:
    static constexpr int NONE = -1;
    static constexpr int PLAY_TRACK = 1;

    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The same track goes on. Another stops and frees the old one; it starts
    // only when on is set. A file that fails is not tried again until
    // another track was asked for.
    void Play(int track, bool on);
    // Silence, and no track: the next Play starts whatever it is asked.
    void Stop();
    void SetVolume(float volume);
    void SetActive(bool active);

    static const char* FileFor(int track);
    static float VolumeFor(int track);
    int GetTrack() const { return mTrack; }
    float GetTrackVolume() const { return VolumeFor(mTrack); }
    // Null when silent.
    znSound* GetSound() const { return mSound; }

private:
    void Release();
    void Start();

    int mTrack;
    znSoundFile* mFile;
    znSound* mSound;
    bool mActive;
};
