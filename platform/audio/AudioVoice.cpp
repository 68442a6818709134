/*
 * Turns a source's frames into stereo sums at the output rate, with pitch, volume and balance
 * applied. MixInto steps a fixed-point position through the sound, and Ready sees that the frame
 * there is loaded, refilling a streamed voice's window or handling the end. An unstreamed voice
 * has mSourceDone set from construction on, so the same path never reads its source again.
 */
#include "platform/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AdrSampleSource.h"

namespace Platform
{

AudioVoice::AudioVoice(adr::SampleSource& source, bool streamed) : mSource(source), mStreamed(streamed)
{
    mSource.getFormat(mChannels, mRate);
    SetPitch(1.0f);
    if (!mStreamed)
    {
        DecodeWhole();
    }
}

void AudioVoice::Stop()
{
    mPlaying = false;
    Rewind();
}

void AudioVoice::SetVolume(float volume)
{
    mVolume = std::clamp(volume, 0.0f, 1.0f);
    UpdateGains();
}

void AudioVoice::SetPitch(float pitch)
{
    mPitch = std::clamp(pitch, 0.5f, 2.0f);
    UpdateStep();
}

void AudioVoice::SetBalance(float left, float right)
{
    mBalance[0] = std::clamp(left, 0.0f, 1.0f);
    mBalance[1] = std::clamp(right, 0.0f, 1.0f);
    UpdateGains();
}

void AudioVoice::SetSourceRate(int rate)
{
    // The floor of 1 keeps the step above zero: at pitch 0.5 it comes to 0.74 and rounds to 1.
    mRate = std::clamp(rate, 1, 100 * kOutputRate);
    UpdateStep();
}

void AudioVoice::UpdateGains()
{
    for (int side = 0; side < 2; ++side)
    {
        mGain[side] = std::lround(double(mVolume) * mBalance[side] * (1 << kFractionBits));
    }
}

void AudioVoice::UpdateStep()
{
    // A 22050 Hz source at pitch 1 gives 32768, half a source frame per output frame.
    mStep = uint64_t(std::llround(double(mRate) * mPitch * (1 << kFractionBits) / kOutputRate));
}

void AudioVoice::MixInto(int32_t* stereo, int frames)
{
    for (int done = 0; done < frames && mPlaying && Ready(); ++done)
    {
        AddFrame(stereo + 2 * done, Index());
        mPosition += mStep;
        // A sound ends as soon as its last frame has played.
        Ready();
    }
}

bool AudioVoice::Ready()
{
    if (Load(Index()))
    {
        return true;
    }
    AtEnd();
    // After a loop the wrapped position has to be loaded anew; after a stop this is false.
    return mPlaying && Load(Index());
}

void AudioVoice::DecodeWhole()
{
    int got = 0;
    do
    {
        // Room for a full window is added before each read. A short read marks the end, so a sound
        // of exactly 4096 frames needs a second read that returns 0.
        mFrames.resize(size_t(mCount + kWindowFrames) * size_t(mChannels));
        got = mSource.read(kWindowFrames, mFrames.data() + mCount * mChannels);
        mCount += got;
    } while (got == kWindowFrames);
    mFrames.resize(size_t(mCount) * size_t(mChannels));
    mFrames.shrink_to_fit();
    mSourceDone = true;
    mLength = mCount;
}

void AudioVoice::Rewind()
{
    mPosition = 0;
    if (mStreamed)
    {
        RestartSource();
    }
}

void AudioVoice::RestartSource()
{
    mSource.reset();
    mBase = 0;
    mCount = 0;
    mSourceDone = false;
}

bool AudioVoice::Load(int64_t index)
{
    // Looks one frame past index because AddFrame blends towards the next frame.
    while (!mSourceDone && index + 1 >= mBase + mCount)
    {
        Refill(index);
    }
    return index >= mBase && index < mBase + mCount;
}

// Keeps the frames from index on, then decodes behind them.
void AudioVoice::Refill(int64_t index)
{
    const int64_t end = mBase + mCount;
    // With frames 0 to 4095 loaded and index 4095, one frame is kept, mBase becomes 4095 and 4095
    // more are read. An index past the end keeps nothing, and Load calls again until it is
    // reached.
    const int64_t keep = index < end ? end - index : 0;
    mFrames.resize(size_t(kWindowFrames) * size_t(mChannels));
    memmove(mFrames.data(), mFrames.data() + (mCount - keep) * mChannels,
            size_t(keep * mChannels) * sizeof(int16_t));
    mBase = end - keep;
    mCount = keep;
    const int wanted = kWindowFrames - int(keep);
    const int got = mSource.read(wanted, mFrames.data() + keep * mChannels);
    mCount += got;
    if (got < wanted)
    {
        mSourceDone = true;
        mLength = mBase + mCount;
    }
}

void AudioVoice::AtEnd()
{
    // The zero length test also guards the modulo below against dividing by zero.
    if (!mRepeat || mLength == 0)
    {
        Stop();
        return;
    }
    // The remainder keeps the overshoot: position 1000.5 in a 1000-frame sound goes on at 0.5.
    mPosition %= uint64_t(mLength) << kFractionBits;
    if (mStreamed)
    {
        RestartSource();
    }
}

void AudioVoice::AddFrame(int32_t* stereo, int64_t index) const
{
    const int64_t fraction = int64_t(mPosition & ((1 << kFractionBits) - 1));
    // The last frame has no successor and blends with itself, even in a repeating sound.
    const bool hasNext = index + 1 < mBase + mCount;
    for (int channel = 0; channel < 2; ++channel)
    {
        const int64_t a = Sample(index, channel);
        const int64_t b = hasNext ? Sample(index + 1, channel) : a;
        // Halfway between 100 and 200 the fraction is 32768 and the result 150.
        const int64_t sample = a + (((b - a) * fraction) >> kFractionBits);
        stereo[channel] += int32_t((sample * mGain[channel]) >> kFractionBits);
    }
}

// A mono sound plays on both channels.
int AudioVoice::Sample(int64_t index, int channel) const
{
    const int64_t at = (index - mBase) * mChannels + (mChannels == 2 ? channel : 0);
    return mFrames[size_t(at)];
}

} // namespace Platform
