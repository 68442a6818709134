#pragma once
// The play screen's own specials: every TS seconds, once the board is ready,
// a plain block well inside the board becomes a special type the level
// allows, each type up to its limit.

#include <cstdint>

#include "game/LevelDef.h"

class Block;
class MngBlocks;

class PowerBlockCountdown
{
public:
    static constexpr int TRIES = 100;
    // The first tries look only for a block that makes no match as a wildcard.
    static constexpr int STRICT_TRIES = 6;
    static constexpr int FIRST_ROW = 1;
    static constexpr int LAST_ROW = 11;
    static constexpr int FIRST_COL = 1;
    static constexpr int LAST_COL = 11;
    // Below 0 while due and waiting for the board.
    static constexpr float DUE = -1.0f;

    // A level's start: the countdown at TS, nothing made yet.
    void Start(const LevelDef& level);
    // The block made special this frame, or null.
    Block* Update(float dt, bool boardReady, MngBlocks& board);

    float GetCountdown() const { return mCountdown; }
    int GetMade(int type) const;

private:
    Block* Pick(MngBlocks& board);
    static bool IsCandidate(const MngBlocks& board, const Block& block);
    static bool StandsApart(const MngBlocks& board, const Block& block);

    const LevelDef* mLevel = nullptr;
    float mCountdown = 0.0f;
    int32_t mMade[LevelDef::SPECIALS] = {};
};
