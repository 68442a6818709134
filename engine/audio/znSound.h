#pragma once
// One slot of the audio module: an output stream and the volume the game last
// asked for, kept while the sound is muted.

namespace adr
{
class OutputStream;
}

class znSound
{
public:
    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetRepeat(bool repeat);
    void SetPitch(float pitch);
    // Remembers the volume and applies it.
    void SetVolume(float volume);
    // Silences the stream; the remembered volume stays for Unmute.
    void Mute();
    void Unmute();

    // Null = free slot; one reference held.
    adr::OutputStream* mStream = nullptr;
    float mVolume = -1.0f;
    bool mPoolOwned = false;
};
