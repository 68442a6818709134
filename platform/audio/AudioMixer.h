#pragma once
// Sums the playing voices into 16-bit stereo at 44,100 Hz. One lock guards
// every voice: the output's callback holds it while mixing, and every change
// to a voice takes it, so a voice never changes halfway through a mix.

#include <cstdint>
#include <mutex>
#include <vector>

namespace Platform
{

class AudioVoice;

class AudioMixer
{
public:
    // Holds the voice lock for the life of the object.
    class Guard
    {
    public:
        explicit Guard(AudioMixer& mixer) : mLock(mixer.mLock) {}

    private:
        std::lock_guard<std::mutex> mLock;
    };

    void Add(AudioVoice& voice);
    void Remove(AudioVoice& voice);
    // frames stereo frames into out; silence when nothing plays.
    void Mix(int16_t* out, int frames);
    // 0..1 on the sum of every voice.
    void SetGain(float gain);
    float GetGain();

private:
    static constexpr int kBlockFrames = 256;

    void MixBlock(int16_t* out, int frames);

    std::mutex mLock;
    std::vector<AudioVoice*> mVoices;
    float mGain = 1.0f;
    // mGain in 1/65536.
    int64_t mFixedGain = 1 << 16;
};

} // namespace Platform
