/*
 * Runs a real board against recorders, so that a test can read back what the board said and in
 * what order. SetUp links the board to them, and it must run before the first Step. Combo, score
 * and clock are told of groups directly, while the screen passes its call on to a fourth listener;
 * the four write to one journal, so its line order is the call order across them. Arrivals at
 * collect targets go to separate lists. TearDown then resets the engine globals that outlive the
 * fixture.
 */
#pragma once
// A play screen, group listeners and collect targets that record what the
// board tells them, and a fixture that owns a live board and leaves no layer,
// effect or template behind.

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/dev/znDev.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/math/znMath.h"
#include "engine/particles/znParticles.h"
#include "game/CollectTarget.h"
#include "game/LevelDef.h"
#include "game/MatchGroup.h"
#include "game/MngBlocks.h"
#include "game/PlayScreen.h"

typedef std::vector<std::string> BoardJournal;

// Writes "name:<count>" and, per group entry, whether its block still rests
// on the board when told.
class RecordingGroupListener : public GroupListener
{
public:
    // Keeps references to the journal and the board, so both must outlive the listener.
    RecordingGroupListener(const std::string& name, BoardJournal& journal, const MngBlocks& board)
        : mName(name), mJournal(journal), mBoard(board)
    {
    }

    void OnGroups(int count, const MatchGroup* groups) override
    {
        std::string line = mName + ":" + std::to_string(count);
        for (int g = 0; g < count; g++)
        {
            line += " ";
            for (int i = 0; i < groups[g].mCount; i++)
            {
                const MatchEntry& entry = groups[g].mEntries[i];
                // The cell is looked up during the call, so the same group reads "+++" before its
                // blocks are removed and "---" afterwards.
                line += mBoard.BlockAt(entry.row, entry.col) != nullptr ? "+" : "-";
            }
        }
        mJournal.push_back(line);
    }
    void OnComboEnd() override { mJournal.push_back(mName + ":combo end"); }

    std::string mName;
    BoardJournal& mJournal;
    const MngBlocks& mBoard;
};

class FakePlayScreen : public PlayScreen
{
public:
    int GetPage() override { return mPage; }
    bool IsPaused() override { return mPaused; }
    bool IsIdle() override { return mPage == PAGE_PLAY && !mPaused; }
    bool GetOption(Option option) override { return mOptions[option]; }
    const LevelDef& GetLevel() override { return mLevel; }
    // Dereferences mStore, which starts null: a test whose code gets here must set it first.
    ProfileStore& GetStore() override { return *mStore; }
    bool IsCheatOn() override { return mCheat; }
    Block* GetSelected() override { return mSelected; }
    void Select(Block* block) override { mSelected = block; }
    void ClearSelection() override { mSelected = nullptr; }
    void OnMoveMade() override { mMoves++; }
    void RequestTip(int tip) override { mTips.push_back(tip); }
    znImage* GetInterfaceImage() override { return nullptr; }
    MngBlocks* GetBoard() override { return mBoard; }
    void OnGroups(int count, const MatchGroup* groups) override
    {
        // Without a listener the groups are dropped, so the screen also works outside
        // BoardFixture.
        if (mListener != nullptr)
        {
            mListener->OnGroups(count, groups);
        }
    }

    int mPage = PAGE_PLAY;
    bool mPaused = false;
    // Indexed directly by the Option value, so a new option needs a new entry here.
    bool mOptions[4] = {true, true, true, false};
    bool mCheat = false;
    LevelDef mLevel;
    ProfileStore* mStore = nullptr;
    Block* mSelected = nullptr;
    int mMoves = 0;
    std::vector<int> mTips;
    GroupListener* mListener = nullptr;
    // SetUp links the board to the screen but not the screen to the board, so this stays null
    // until a test sets it.
    MngBlocks* mBoard = nullptr;
};

// Every arrival's parameter (the kind), at a fixed box per target.
class RecordingCollectTarget : public CollectTarget
{
public:
    explicit RecordingCollectTarget(znPoint box) : mBox(box) {}

    znPoint GetCollectPoint(int kind) override
    {
        (void)kind;
        return mBox;
    }
    void OnEffectEvent(intptr_t param) override { mArrivals.push_back(param); }

    znPoint mBox;
    std::vector<intptr_t> mArrivals;
};

class RecordingArrivals : public znParticleListener
{
public:
    void OnEffectEvent(intptr_t param) override { mArrivals.push_back(param); }

    std::vector<intptr_t> mArrivals;
};

// A live board on the play page, linked to recording managers; cells are
// set by hand with Put.
class BoardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mBoard.Init();
        mBoard.ClearPool();
        mScreen.mListener = &mScreenGroups;
        BoardLinks links;
        links.screen = &mScreen;
        links.combo = &mCombo;
        links.score = &mScore;
        links.clock = &mClock;
        links.requirements = &mRequirements;
        links.clockTarget = &mClockTarget;
        links.scoreTarget = &mScoreTarget;
        mBoard.SetLinks(links);
        // Makes the draws of each test repeatable; tests that compare draws seed again themselves.
        znMath::Seed(1);
    }

    void TearDown() override
    {
        mBoard.Term();
        gParticles.Term();
        // gParticles is shared by the tests of a process, so a template left in a slot would show
        // up in the next one.
        for (znParticleTemplate& slot : gParticles.mTemplates)
        {
            slot = znParticleTemplate();
        }
        g2DPopC.Term();
        // Keeps gDev from holding a pointer to a mouse source that dies with its test.
        gDev.SetMouseSource(nullptr);
    }

    // A resting block of a kind (and a type, the kind's own by default).
    Block* Put(int row, int col, int kind, int type = -1)
    {
        Block* const block = mBoard.AllocBlock();
        block->SetKind(kind);
        // Any negative type means the kind's own: Put(12, 0, 2) gives type 2, while passing
        // BLOCK_TYPE_WILDCARD gives a wildcard that still has its kind.
        block->SetType(type < 0 ? kind : type);
        block->SetCell(row, col);
        block->Settle();
        return block;
    }

    // Advances Refresh alone: Refresh(0.01f, 50) passes half a second without a Step.
    void Refresh(float dt, int frames)
    {
        for (int i = 0; i < frames; i++)
        {
            mBoard.Refresh(dt);
        }
    }

    // The board and the journal come before the listeners that refer to them, so they are built
    // first and destroyed last.
    MngBlocks mBoard;
    BoardJournal mJournal;
    FakePlayScreen mScreen;
    RecordingGroupListener mCombo{"combo", mJournal, mBoard};
    RecordingGroupListener mScore{"score", mJournal, mBoard};
    RecordingGroupListener mClock{"clock", mJournal, mBoard};
    RecordingGroupListener mScreenGroups{"screen", mJournal, mBoard};
    RecordingCollectTarget mRequirements{{100.0f, 100.0f}};
    RecordingCollectTarget mClockTarget{{400.0f, 10.0f}};
    RecordingArrivals mScoreTarget;
};
