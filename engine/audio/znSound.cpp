#include "engine/audio/znSound.h"

#include "platform/audio/Adr.h"

namespace
{

// A stream's volume before anyone set one.
const float kStartVolume = 1.0f;

} // namespace

void znSound::Play()
{
    if (mStream != nullptr)
    {
        mStream->play();
    }
}

void znSound::Stop()
{
    if (mStream != nullptr)
    {
        mStream->stop();
    }
}

bool znSound::IsPlaying() const
{
    return mStream != nullptr && mStream->isPlaying();
}

void znSound::SetRepeat(bool repeat)
{
    if (mStream != nullptr)
    {
        mStream->setRepeat(repeat);
    }
}

void znSound::SetPitch(float pitch)
{
    if (mStream != nullptr)
    {
        mStream->setPitchShift(pitch);
    }
}

void znSound::SetVolume(float volume)
{
    mVolume = volume;
    if (mStream != nullptr)
    {
        mStream->setVolume(volume);
    }
}

void znSound::Mute()
{
    if (mStream != nullptr)
    {
        mStream->setVolume(0.0f);
    }
}

// A sound never given a volume goes back to the stream's own.
void znSound::Unmute()
{
    if (mStream != nullptr)
    {
        mStream->setVolume(mVolume >= 0.0f ? mVolume : kStartVolume);
    }
}
