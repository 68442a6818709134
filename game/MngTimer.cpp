#include "game/MngTimer.h"

#include <cmath>

#include "engine/math/znMath.h"
#include "engine/sys/znSys.h"
#include "game/LevelDef.h"
#include "game/MatchGroup.h"
#include "game/PlayScreen.h"

namespace
{

constexpr int LAYER_DEPTH = 30;
// Bonus time pours in this many times faster than the clock drains.
constexpr float POUR_SPEED = 5.0f;

// The clock runs from the left end of its track when full to the right end
// when empty.
constexpr float TRACK_LEFT = 280.0f;
constexpr float TRACK_RIGHT = 706.0f;
constexpr float TRACK_Y = 8.0f;

// The help page runs a 40-second clock of its own along a shorter track.
constexpr float DEMO_CYCLE = 40.0f;
constexpr float DEMO_LEFT = 430.0f;
constexpr float DEMO_RIGHT = 620.0f;
constexpr float DEMO_Y = 315.0f;

// Cells of the interface image.
constexpr int CLOCK_SRC_X = 0;
constexpr int WARNING_SRC_X = 78;
constexpr int CLOCK_SRC_Y = 600;
constexpr int CLOCK_WIDTH = 78;
constexpr int CLOCK_HEIGHT = 74;
constexpr float WARNING_PULSE = 10.0f;
constexpr float WARNING_MIN_ALPHA = 0.2f;
constexpr float WARNING_MAX_ALPHA = 1.0f;

} // namespace

MngTimer::MngTimer(PlayScreen& screen)
    : mTimeLeft(1.0f), mLevelTime(0.0f), mRate(1.0f), mPendingBonus(0.0f), mTipShown(0), mDisabled(0),
      mScreen(screen)
{
}

bool MngTimer::Init()
{
    mLayer.Create("MngTimer", LAYER_CAPACITY, LAYER_DEPTH);
    mTimeLeft = 0.0f;
    mLevelTime = 0.0f;
    mTipShown = 0;
    return true;
}

bool MngTimer::Term()
{
    mLayer.Destroy();
    return true;
}

void MngTimer::SetLevelTime(float seconds)
{
    mTimeLeft = seconds;
    mLevelTime = seconds;
}

// The cheat stops the clock; the play screen reports it only where it
// applies.
bool MngTimer::Refresh(float dt)
{
    if (mDisabled != 0 || mScreen.IsCheatOn())
    {
        return true;
    }
    if (mScreen.IsIdle())
    {
        Drain(dt);
    }
    mTimeLeft = std::fmax(mTimeLeft, 0.0f);
    return true;
}

// What a full clock cannot hold of the poured bonus is lost.
void MngTimer::Drain(float dt)
{
    mTimeLeft -= dt * mRate;
    if (mPendingBonus <= 0.0f)
    {
        return;
    }
    const float poured = std::fmin(mPendingBonus, mRate * dt * POUR_SPEED);
    mPendingBonus -= poured;
    mTimeLeft = std::fmin(mTimeLeft + poured, mLevelTime);
}

void MngTimer::OnGroups(int count, const MatchGroup* groups)
{
    const float perBlock = mScreen.GetLevel().mBonusTime;
    for (int g = 0; g < count; g++)
    {
        AddBonus(perBlock * static_cast<float>(groups[g].mCount - 2));
    }
}

void MngTimer::OnBlockArrived()
{
    AddBonus(mLevelTime * TIME_BONUS_SHARE);
}

void MngTimer::OnEffectEvent(intptr_t param)
{
    (void)param;
    OnBlockArrived();
}

znPoint MngTimer::GetCollectPoint(int kind)
{
    (void)kind;
    return GetClockPos();
}

znPoint MngTimer::GetClockPos() const
{
    if (mScreen.GetPage() == PlayScreen::PAGE_HELP)
    {
        const float t = std::fmod(gSys.GetTime(), DEMO_CYCLE);
        return {
            static_cast<float>(static_cast<int>(znMath::Remap(t, 0.0f, DEMO_CYCLE, DEMO_LEFT, DEMO_RIGHT))),
            DEMO_Y};
    }
    const float x = znMath::Remap(mTimeLeft, mLevelTime, 0.0f, TRACK_LEFT, TRACK_RIGHT);
    return {static_cast<float>(static_cast<int>(x)), TRACK_Y};
}

// A level without time to play earns no time score.
int MngTimer::GetTimeScore() const
{
    if (!(mLevelTime > 0.0f))
    {
        return 0;
    }
    return static_cast<int>((mPendingBonus + mTimeLeft) / mLevelTime * FULL_TIME_SCORE);
}

bool MngTimer::Draw()
{
    const int page = mScreen.GetPage();
    if (page == PlayScreen::PAGE_AWARDS || mDisabled != 0)
    {
        return true;
    }
    const float shown =
        page == PlayScreen::PAGE_HELP ? DEMO_CYCLE - std::fmod(gSys.GetTime(), DEMO_CYCLE) : mTimeLeft;
    const znPoint pos = GetClockPos();
    mLayer.Push(mScreen.GetInterfaceImage(), CLOCK_SRC_X, CLOCK_SRC_Y, CLOCK_WIDTH, CLOCK_HEIGHT,
                static_cast<int>(pos.x), static_cast<int>(pos.y), 1.0f, 0xFFFFFFFF);
    if (shown < WARNING_TIME)
    {
        DrawWarning(pos, shown);
    }
    return true;
}

void MngTimer::DrawWarning(const znPoint& pos, float shown)
{
    if (mTipShown == 0)
    {
        mTipShown = 1;
        mScreen.RequestTip(WARNING_TIP);
    }
    const float alpha = znMath::CosRemap(shown * WARNING_PULSE, WARNING_MIN_ALPHA, WARNING_MAX_ALPHA);
    mLayer.Push(mScreen.GetInterfaceImage(), WARNING_SRC_X, CLOCK_SRC_Y, CLOCK_WIDTH, CLOCK_HEIGHT,
                static_cast<int>(pos.x), static_cast<int>(pos.y), alpha, 0xFFFFFFFF);
}
