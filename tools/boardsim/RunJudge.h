#pragma once
// How a level ends, tested once per play update after the cascade step, as
// the play screen does: won when the board is ready and every requirement is
// met; lost when a ready board has had no move for more than five updates in
// a row, or when it is ready with the clock run out. The driver adds a cap on
// the time played.

enum RunOutcome
{
    RUN_PLAYING,
    RUN_WON,
    RUN_TIME,
    RUN_NO_MOVE,
    RUN_CAP,
};

class RunJudge
{
public:
    static constexpr int NO_MOVE_UPDATES = 5;
    static constexpr int CAP_FRAMES = 360000;

    struct Board
    {
        bool ready;
        bool requirementsMet;
        bool hasMove;
        float timeLeft;
    };

    void Reset() { mNoMoveUpdates = 0; }
    // frames: updates played so far, this one included.
    RunOutcome Judge(const Board& board, int frames);

    static const char* Name(RunOutcome outcome);

private:
    int mNoMoveUpdates = 0;
};
