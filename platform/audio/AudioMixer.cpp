#include "platform/audio/AudioMixer.h"

#include <algorithm>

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
    for (int done = 0; done < frames; done += kBlockFrames)
    {
        MixBlock(out + 2 * done, std::min(kBlockFrames, frames - done));
    }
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
        out[i] = int16_t(std::clamp(sum[i], int32_t(INT16_MIN), int32_t(INT16_MAX)));
    }
}

} // namespace Platform
