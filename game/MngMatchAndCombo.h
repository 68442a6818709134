#pragma once
// Hears every cascade step that found groups: plays the match sound rising
// along the combo, counts the current profile's match statistics, pops the
// combo counter and, when the combo ends, records it and hands it to the
// score.

#include <cstdint>

#include "engine/kernel/znManager.h"
#include "engine/layer/znLayer.h"
#include "game/ComboRecord.h"
#include "game/GroupListener.h"

class MngScore;
class PlayScreen;
struct MatchGroup;

class MngMatchAndCombo : public znManager, public GroupListener
{
public:
    static constexpr int PITCH_STEPS = 13;
    static constexpr float MATCH_VOLUME = 0.7f;
    static constexpr float POP_INTERVAL = 0.15f;
    static constexpr int COUNTER_X = 538;
    static constexpr int COUNTER_Y = 338;
    static constexpr int FIRST_SHOWN = 2;

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "MngMatchAndCombo"; }

    void SetLinks(PlayScreen* screen, MngScore* score);
    void OnGroups(int count, const MatchGroup* groups) override;
    void OnComboEnd() override;

    // The sound's pitch at a combo step; the last entry from there on.
    static float PitchAt(int step);

    int32_t mStep = 0;
    ComboRecord mCombo;
    float mPopTime = 0.0f;
    int32_t mTarget = 0;
    int32_t mShown = FIRST_SHOWN;
    znLayer mLayer;

private:
    void PlayMatchSound();
    void CountGroup(const MatchGroup& group);
    void CountStatistics(const MatchGroup& group);

    PlayScreen* mScreen = nullptr;
    MngScore* mScore = nullptr;
};
