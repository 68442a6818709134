#pragma once
// The end sequence, mode 6: rockets rise from the bottom edge at random
// intervals and burst into coloured sparks over a dark red screen. The
// congratulation box shows once, when the last level was just completed.

#include <cstdint>

#include "engine/interface/znMessageBox.h"
#include "engine/kernel/znGameMode.h"
#include "engine/layer/znLayer.h"
#include "engine/particles/znParticleListener.h"
#include "engine/resource/znResourceId.h"

class GMEnd : public znGameMode, public znParticleListener
{
public:
    static constexpr float LAUNCH_WAIT_MIN = 0.1f;
    static constexpr float LAUNCH_WAIT_MAX = 1.0f;
    // Rockets start this far from either side of the screen.
    static constexpr int LAUNCH_MARGIN = 100;
    static constexpr float DRIFT = 70.0f;
    static constexpr float FLIGHT_MIN = 0.8f;
    static constexpr float FLIGHT_MAX = 2.0f;
    static constexpr float LAUNCH_PITCH_MIN = 1.0f;
    static constexpr float LAUNCH_PITCH_MAX = 1.1f;
    static constexpr float BURST_PITCH_MIN = 1.0f;
    static constexpr float BURST_PITCH_MAX = 2.0f;
    static constexpr uint32_t BACKGROUND = 0xFF500A0A;
    static constexpr int LAYER_DEPTH = 300;
    static constexpr znResourceId ROCKET = znMakeId('F', 'W', 'S', 'T');
    static constexpr znResourceId BURST = znMakeId('F', 'W', 'E', 'X');
    static constexpr int COLOR_PAIRS = 7;
    // A burst's first and second colour, 0xAARRGGBB.
    static const uint32_t COLORS[COLOR_PAIRS][2];

    GMEnd();

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "GMEnd"; }

    // A rocket's flight has ended: param is its effect.
    void OnEffectEvent(intptr_t param) override;

    // Does nothing without a free effect slot.
    void Launch();

    znLayer mLayer;
    // Seconds to the next launch.
    float mCountdown;
    znMessageBox mBox;

private:
    // With sound effects on, one sound of the pool at a pitch drawn from the range.
    static void PlaySound(znResourceId id, float pitchMin, float pitchMax);
};
