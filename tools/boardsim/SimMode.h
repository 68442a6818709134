#pragma once
// The level driver's play screen: one run of one level. It holds the five
// play managers on the kernel's active list in the game's order, starts the
// level as the play screen does (no tips), and plays the board's hint by two
// clicks through the click routine whenever the board has settled, nothing
// appears and the delay has passed. Ends as the play screen judges a level:
// won, out of time or out of moves; or at the driver's cap.

#include "engine/kernel/znGameMode.h"
#include "engine/layer/znLayer.h"
#include "game/LevelDef.h"
#include "game/MoveInput.h"
#include "game/PlayManagers.h"
#include "game/PlayScreen.h"
#include "tools/boardsim/RunJudge.h"
#include "tools/boardsim/RunRecord.h"
#include "tools/boardsim/SimMouse.h"

class SimMode : public znGameMode, public PlayScreen
{
public:
    struct Run
    {
        const LevelDef* level;
        // Counted from 0.
        int city;
        int levelInCity;
        unsigned int seed;
        // Updates to wait on a settled board before each move.
        int delayFrames;
    };

    SimMode(const Run& run, ProfileStore& store);
    ~SimMode() override;

    // Seeds the run, then starts the level.
    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "SimMode"; }

    // Filled when the run has ended (the mode is done then).
    const RunRecord& GetRecord() const { return mRecord; }

    // PlayScreen
    int GetPage() override { return PAGE_PLAY; }
    bool IsPaused() override { return false; }
    bool IsIdle() override { return true; }
    bool GetOption(Option option) override;
    const LevelDef& GetLevel() override { return mLevel; }
    ProfileStore& GetStore() override { return mStore; }
    bool IsCheatOn() override { return false; }
    Block* GetSelected() override { return mSelected; }
    void Select(Block* block) override { mSelected = block; }
    void ClearSelection() override { mSelected = nullptr; }
    void OnMoveMade() override;
    void RequestTip(int tip) override { (void)tip; }
    znImage* GetInterfaceImage() override;
    void OnGroups(int count, const MatchGroup* groups) override;

private:
    enum ClickStage
    {
        CLICKS_NONE,
        // Pressed over the hint's block; its target comes next.
        CLICK_BLOCK,
        CLICK_TARGET,
    };

    void StartLevel();
    void TakeClick();
    void PlanHint();
    bool IsWaitOver();
    void Press(int x, int y);
    void CloseMove();
    void Finish(RunOutcome outcome);

    PlayManagers mManagers{*this};
    MngBlocks& mBoard = mManagers.mBlocks;
    MngReqs& mReqs = mManagers.mReqs;
    MngTimer& mTimer = mManagers.mTimer;
    MngScore& mScore = mManagers.mScore;
    MoveInput mInput{mBoard};
    SimMouse mMouse;
    RunJudge mJudge;
    znLayer mBackdrop;

    Run mRun;
    LevelDef mLevel;
    ProfileStore& mStore;
    RunRecord mRecord;
    Block* mSelected = nullptr;
    bool mStarted = false;
    int mFrames = 0;
    int mWaitFrames = 0;
    int mMoveFrame = -1;
    ClickStage mClickStage = CLICKS_NONE;
    int mTargetX = 0;
    int mTargetY = 0;
    bool mMoveOpen = false;
    bool mGroupSinceMove = false;
};
