/*
 * Opens a sound from this file through the audio module and sets its volume before starting it, so
 * it is not heard at another level first.
 */
#include "engine/audio/znSoundFile.h"

#include "engine/audio/znAudio.h"

znSound* znSoundFile::Play(bool streaming, float volume)
{
    znSound* const sound = gAudio.CreateSound(this, streaming);
    if (sound == nullptr)
    {
        return nullptr;
    }
    sound->SetVolume(volume);
    sound->Play();
    return sound;
}
