#pragma once
// Whether a level is won or lost, judged on the play screen's every update
// while the board is ready: all blocks collected wins (adventure only: quick
// and unending games borrow the last level's board and play on), no move for
// more than five updates in a row or the clock at zero loses.

class LevelJudge
{
public:
    enum State
    {
        PLAYING = 0,
        WON = 1,
        LOST = 2,
    };
    enum Verdict
    {
        NONE,
        WIN,
        NO_MOVE,
        TIME_OUT,
    };
    static constexpr int IDLE_UPDATES = 5;

    struct Board
    {
        bool ready;
        bool hasMove;
        bool requirementsDone;
        float timeLeft;
    };

    // A level's start: playing, no idle update counted.
    void Reset();
    // The verdict reached this update, which also sets the state.
    Verdict Update(const Board& board, bool adventure);

    State GetState() const { return mState; }
    void SetState(State state) { mState = state; }
    int GetIdleUpdates() const { return mIdleUpdates; }

private:
    State mState = PLAYING;
    int mIdleUpdates = 0;
};
