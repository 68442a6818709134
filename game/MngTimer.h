#pragma once
// The level's clock: the time left drains with the frame time, bonus seconds
// pour back in a little at a time, and the clock travels along the top of
// the screen as time runs out, pulsing a warning near the end.

#include <cstdint>

#include "engine/kernel/znManager.h"
#include "engine/layer/znLayer.h"
#include "game/CollectTarget.h"
#include "game/GroupListener.h"

class PlayScreen;

class MngTimer : public znManager, public GroupListener, public CollectTarget
{
public:
    // The clock and its warning.
    static constexpr int LAYER_CAPACITY = 2;
    static constexpr float WARNING_TIME = 15.0f;
    static constexpr int WARNING_TIP = 3;
    // A time bonus block is worth this share of the level's time.
    static constexpr float TIME_BONUS_SHARE = 0.25f;
    static constexpr float FULL_TIME_SCORE = 20000.0f;

    explicit MngTimer(PlayScreen& screen);

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "MngTimer"; }

    // A full clock: both the time left and the level's time.
    void SetLevelTime(float seconds);
    void SetRate(float rate) { mRate = rate; }
    void SetDisabled(bool disabled) { mDisabled = disabled ? 1 : 0; }
    void AddBonus(float seconds) { mPendingBonus += seconds; }
    void OnBlockArrived();
    znPoint GetClockPos() const;
    int GetTimeScore() const;
    float GetTimeLeft() const { return mTimeLeft; }
    float GetPendingBonus() const { return mPendingBonus; }

    // GroupListener: every matched block beyond two earns the level's bonus.
    void OnGroups(int count, const MatchGroup* groups) override;
    // CollectTarget
    znPoint GetCollectPoint(int kind) override;
    void OnEffectEvent(intptr_t param) override;

    float mTimeLeft;
    float mLevelTime;
    float mRate;
    float mPendingBonus;
    uint8_t mTipShown;
    uint8_t mDisabled;
    znLayer mLayer;

private:
    void Drain(float dt);
    void DrawWarning(const znPoint& pos, float shown);

    PlayScreen& mScreen;
};
