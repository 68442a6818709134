/*
 * Adds up voices block by block under one lock, then applies the gain and clips to 16 bits. The
 * public calls take the lock themselves and std::mutex is not recursive, so a thread holding a
 * Guard must not call them.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioVoice.h"

namespace Platform
{

void AudioMixer::Add(AudioVoice& voice)
{
    const Guard guard(*this);
    mVoices.push_back(&voice);
}

void AudioMixer::Remove(AudioVoice& voice)
{
    const Guard guard(*this);
    mVoices.erase(std::remove(mVoices.begin(), mVoices.end(), &voice), mVoices.end());
}

void AudioMixer::Mix(int16_t* out, int frames)
{
    const Guard guard(*this);
    // 600 frames are mixed as blocks of 256, 256 and 88.
    for (int done = 0; done < frames; done += kBlockFrames)
    {
        MixBlock(out + 2 * done, std::min(kBlockFrames, frames - done));
    }
}

void AudioMixer::SetGain(float gain)
{
    const Guard guard(*this);
    mGain = std::clamp(gain, 0.0f, 1.0f);
    mFixedGain = std::lround(double(mGain) * 65536.0);
}

float AudioMixer::GetGain()
{
    const Guard guard(*this);
    return mGain;
}

// Sums in 32 bits, so only the total is clipped.
void AudioMixer::MixBlock(int16_t* out, int frames)
{
    int32_t sum[2 * kBlockFrames] = {};
    for (AudioVoice* const voice : mVoices)
    {
        voice->MixInto(sum, frames);
    }
    for (int i = 0; i < 2 * frames; ++i)
    {
        // At gain 0.5 mFixedGain is 32768, so a sum of 40000 becomes 20000 and needs no clipping.
        const int64_t scaled = (int64_t(sum[i]) * mFixedGain) >> 16;
        out[i] = int16_t(std::clamp(scaled, int64_t(INT16_MIN), int64_t(INT16_MAX)));
    }
}

} // namespace Platform
