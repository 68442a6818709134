#pragma once
// The play screen's hint: after five seconds on a ready board with no hint
// showing, the board's hint move lights up, its block with an arrow toward
// the target. At once on the player's first visit.

class MngBlocks;

class HintRoutine
{
public:
    static constexpr float DELAY = 5.0f;

    void Reset() { mClock = 0.0f; }
    // True when it lit a hint this frame.
    bool Update(float dt, bool boardReady, bool firstVisit, MngBlocks& board);

    float GetClock() const { return mClock; }

private:
    float mClock = 0.0f;
};
