#pragma once
// One sound playing through the mixer: where it is, how loud, how fast. Its
// frames come from a source, decoded whole when it opens or, streamed, a
// window at a time while it plays. Every call but the constructor runs under
// the mixer's lock.

#include <cstdint>
#include <vector>

namespace adr
{
class SampleSource;
}

namespace Platform
{

class AudioVoice
{
public:
    static constexpr int kOutputRate = 44100;

    // The caller keeps the source alive for the voice's life.
    AudioVoice(adr::SampleSource& source, bool streamed);

    void Play() { mPlaying = true; }
    // Stops and goes back to the start.
    void Stop();
    // Stops where it is.
    void Pause() { mPlaying = false; }
    void Rewind();
    bool IsPlaying() const { return mPlaying; }
    void SetRepeat(bool repeat) { mRepeat = repeat; }
    bool GetRepeat() const { return mRepeat; }
    // 0..1, linear.
    void SetVolume(float volume);
    float GetVolume() const { return mVolume; }
    // 0.5..2.0, a factor on the source's rate.
    void SetPitch(float pitch);
    float GetPitch() const { return mPitch; }
    // Factors 0..1 on the volume of each side.
    void SetBalance(float left, float right);
    // The frames play at this many per second (at most 100 times the output
    // rate) instead of the source's own rate, from the next frame on.
    void SetSourceRate(int rate);

    // Adds the next frames to a stereo accumulator.
    void MixInto(int32_t* stereo, int frames);

private:
    static constexpr int kFractionBits = 16;
    static constexpr int kWindowFrames = 4096;

    void DecodeWhole();
    void UpdateGains();
    void UpdateStep();
    void RestartSource();
    int64_t Index() const { return int64_t(mPosition >> kFractionBits); }
    // True when the frame at the position is there; at the end the sound
    // loops or stops first.
    bool Ready();
    // True when the frame is there; its successor is loaded too when it exists.
    bool Load(int64_t index);
    void Refill(int64_t index);
    // The end was reached: loop or stop.
    void AtEnd();
    void AddFrame(int32_t* stereo, int64_t index) const;
    int Sample(int64_t index, int channel) const;

    adr::SampleSource& mSource;
    const bool mStreamed;
    int mChannels = 1;
    int mRate = kOutputRate;

    bool mPlaying = false;
    bool mRepeat = false;
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    float mBalance[2] = {1.0f, 1.0f};
    // Volume of each side in 1/65536.
    int64_t mGain[2] = {1 << kFractionBits, 1 << kFractionBits};
    // Source frames per output frame, fixed point.
    uint64_t mStep = 1 << kFractionBits;
    // Source frame, fixed point.
    uint64_t mPosition = 0;

    // Frames [mBase, mBase + mCount) of the sound, interleaved.
    std::vector<int16_t> mFrames;
    int64_t mBase = 0;
    int64_t mCount = 0;
    // The source gave its last frame: the sound has mLength frames.
    bool mSourceDone = false;
    int64_t mLength = 0;
};

} // namespace Platform
