#pragma once
// The end screen's fireworks: rockets rise from the bottom edge on a fixed
// rhythm and burst in the colour pairs of the end sequence where they stop.

#include <vector>

#include "tools/contentview/PageView.h"

class EndView : public PageView
{
public:
    static constexpr float LAUNCH_PERIOD = 0.6f;
    static constexpr float FLIGHT_TIME = 1.2f;

    void Refresh(float dt) override;

private:
    struct Rocket
    {
        float x, y;
        float timeLeft;
        int colors;
    };

    void Launch();
    static void Burst(const Rocket& rocket);

    std::vector<Rocket> mRockets;
    float mSinceLaunch = LAUNCH_PERIOD;
    int mLaunched = 0;
};
