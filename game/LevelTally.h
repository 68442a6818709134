#pragma once
// The end-of-level dialog's tally, on its own clock: the level, then the
// score with the time bonus counting into it, then the level's best score or
// the news of a new one.

#include "game/TextPrint.h"

struct TallyFigures
{
    int city = 0;
    int level = 0;
    int score = 0;
    int bonus = 0;
    // The level's best score before this result.
    int best = 0;
};

class LevelTally
{
public:
    static constexpr int MAX_LINES = 4;

    // The clock restarts at 0.
    void Start(const TallyFigures& figures);
    // While the dialog is fully shown.
    void Advance(float dt) { mTime += dt; }
    float GetTime() const { return mTime; }
    // The bonus counted into the score so far: none up to 3 s, all from 5 s.
    int MovedBonus() const;
    // The lines due now, placed in a dialog at (x, y) of that width; returns
    // how many.
    int Lines(int x, int y, int width, TextPrint (&out)[MAX_LINES]) const;
    // In the small font, at the dialog's place.
    void Draw(int x, int y, int width) const;

private:
    TallyFigures mFigures;
    float mTime = 0.0f;
};
