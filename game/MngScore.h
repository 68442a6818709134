#pragma once
// The level's score: points for each cascade step's groups, for each finished
// combo and for each score bonus that arrives; shown as six digits counting
// up toward it.

#include <cstdint>

#include "engine/kernel/znManager.h"
#include "engine/particles/znParticleListener.h"
#include "game/ComboRecord.h"
#include "game/GroupListener.h"

class PlayScreen;
struct MatchGroup;

class MngScore : public znManager, public GroupListener, public znParticleListener
{
public:
    static constexpr int32_t BONUS_POINTS = 1000;
    static constexpr int32_t HINT_POINTS = 50;
    static constexpr int32_t SPECIAL_POINTS = 500;
    static constexpr float COUNT_SPEED = 5000.0f;
    static constexpr int SCORE_X = 85;
    static constexpr int SCORE_Y = 143;

    bool Refresh(float dt) override;
    bool Draw() override;
    const char* GetName() override { return "MngScore"; }

    void SetScreen(PlayScreen* screen) { mScreen = screen; }
    // Score and shown score to 0, at the start of a level.
    void Reset();

    void OnGroups(int count, const MatchGroup* groups) override;
    using GroupListener::OnComboEnd;
    void OnComboEnd(const ComboRecord& combo);
    // A score bonus's collect effect arrived.
    void OnEffectEvent(intptr_t param) override;

    static int32_t GroupPoints(const MatchGroup& group);
    static int32_t ComboPoints(const ComboRecord& combo);

    int32_t mScore = 0;
    float mShown = 0.0f;

private:
    PlayScreen* mScreen = nullptr;
};
