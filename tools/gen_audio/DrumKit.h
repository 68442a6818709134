#pragma once
// The music's two drums, made once per track: a soft kick and a closed hat.

#include <vector>

class DrumKit
{
public:
    explicit DrumKit(int sampleRate);

    const std::vector<float>& Kick() const { return mKick; }
    const std::vector<float>& Hat() const { return mHat; }

private:
    std::vector<float> mKick;
    std::vector<float> mHat;
};
