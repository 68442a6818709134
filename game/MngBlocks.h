#pragma once
// The board manager: the cells, the pool of blocks, the match search, the
// cascade step with its refill, the hint and the board's settled state.

#include <cstdint>

#include "engine/kernel/znManager.h"
#include "engine/layer/znLayer.h"
#include "game/Block.h"
#include "game/BoardLattice.h"
#include "game/MatchGroup.h"

class CollectTarget;
class GroupListener;
class PlayScreen;
class znImage;
class znParticleListener;

// A cell's three references: the block resting in it, the block sliding into
// it and the block sliding out of it.
struct BlockCell
{
    Block* resting;
    Block* arriving;
    Block* leaving;
};

// Who hears of the board: the step's groups go to combo, score, clock and
// the screen in that order; collect effects fly to the targets.
struct BoardLinks
{
    PlayScreen* screen = nullptr;
    GroupListener* combo = nullptr;
    GroupListener* score = nullptr;
    GroupListener* clock = nullptr;
    CollectTarget* requirements = nullptr;
    CollectTarget* clockTarget = nullptr;
    znParticleListener* scoreTarget = nullptr;
};

class MngBlocks : public znManager
{
public:
    static constexpr int POOL_SIZE = 98;
    static constexpr int MAX_GROUPS = 32;
    static constexpr int MAX_HINTS = 8;
    static constexpr int REFILL_DRAWS = 20;
    static constexpr int BLOCKED_REDRAWS = 100000;
    static constexpr float COMBO_END_DELAY = 0.1f;

    MngBlocks();

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "MngBlocks"; }

    void SetLinks(const BoardLinks& links) { mLinks = links; }
    const BoardLinks& GetLinks() const { return mLinks; }
    const BoardLattice& GetLattice() const { return mLattice; }

    void ClearPool();
    void Fill(int rows);
    void StartAppearing();
    // 14 x 13 bytes, row * 13 + col; non-zero blocks the cell.
    void ApplyBlockedCells(const uint8_t* cells);
    // Null when the pool is spent.
    Block* AllocBlock();
    Block* BlockAt(int row, int col) const;
    Block* AnyBlockAt(int row, int col) const;
    // Null outside the lattice.
    BlockCell* CellAt(int row, int col);

    int FindMatches();
    const MatchGroup* GetGroups() const { return mGroups; }
    int GetGroupCount() const { return mGroupCount; }
    void Step(float dt);
    // Fills the free spawn cells; the end of every step.
    void Refill();

    bool SimulateMove(int row, int col, int dir, bool* createsMatch) const;
    bool FindHints();
    bool GetHint(int* row, int* col, int* dir) const;
    Block* GetHovered() const { return mHovered; }

    bool IsSettled() const { return mSettled != 0; }
    void ClearSettled() { mSettled = 0; }
    bool IsAppearing() const { return mAppearing != 0; }
    bool IsOnPlayPage() const;
    bool IsPaused() const;
    Block* GetSelected() const;

    BoardLattice mLattice;
    Block mPool[POOL_SIZE];
    BlockCell mCells[BoardLattice::ROWS][BoardLattice::COLS];
    int32_t mGroupCount;
    MatchGroup mGroups[MAX_GROUPS];
    uint8_t mHasHint;
    int32_t mHintRow;
    int32_t mHintCol;
    int32_t mHintDir;
    uint8_t mSettled;
    uint8_t mAppearing;
    float mIdleShine;
    znLayer mLayer;
    znLayer mOverLayer;
    znImage* mImage;
    Block* mHovered;
    float mComboEnd;

private:
    struct Scratch;
    struct WalkList;
    struct Move
    {
        int row;
        int col;
        int dir;
    };

    void DrawKinds(int rows);
    void Commit(const WalkList& walk);
    void UpdateOnce(Block* block, bool* updated, float dt);
    void BuildScratch(Scratch& scratch) const;
    void RedrawUnblocked();
    bool IsFillDone();
    void Walk(const Block& from, uint8_t* visited, WalkList& walk);
    void ExplodeGroup(const MatchGroup& group);
    void TellGroups(GroupListener* listener);
    bool CompletesLine(const Block& fresh, int col, int side) const;
    void UpdateHovered();
    void UpdateBlocks(float dt);
    void IdleShine(float dt);
    int CollectMoves(Move* moves) const;
    bool SettledAfterStill(bool still);

    int mFillRows;
    BoardLinks mLinks;
};
