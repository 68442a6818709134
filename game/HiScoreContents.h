#pragma once
// What the hi-score dialog shows over its frame: the online table on the
// left, the local quick-game table on the right with the last insertion
// highlighted, and after a quick game's time-out the player's score against
// their best. The time-out itself is recorded here, when it happens, so a
// dialog never drawn loses nothing.

#include <cstdint>

#include "game/TextPrint.h"

class ProfileStore;

class HiScoreContents
{
public:
    static constexpr int ROWS = 10;
    // Rank, name and score for each row of the two tables, and the score text.
    static constexpr int MAX_PRINTS = 2 * ROWS * 3 + 1;

    // The quick game ended by time-out with this score: the current profile
    // enters the local table, its best quick-game score rises to a score
    // that equals or beats it, and the score text is set.
    void RecordTimeOut(ProfileStore& store, int32_t score);
    // Opened from the time-out box: the score text no longer shows.
    void OpenFromTimeOutBox();
    // Opened from the play page: neither flag.
    void OpenFromPlayPage();
    // A new level: neither flag; the highlighted slot stays.
    void ClearFlags();

    bool IsTimedOut() const { return mTimedOut; }
    bool HasScoreText() const { return mQuickEnded; }
    const char* GetScoreText() const { return mScoreText; }
    // The local slot of the last insertion, -1 for none.
    int GetSlot() const { return mSlot; }

    // Returns how many.
    int Prints(ProfileStore& store, TextPrint (&out)[MAX_PRINTS]) const;
    // Alpha 0-1, the dialog's.
    void Draw(ProfileStore& store, float alpha) const;

private:
    int mSlot = -1;
    bool mTimedOut = false;
    bool mQuickEnded = false;
    char mScoreText[TextPrint::TEXT_SIZE] = {};
};
