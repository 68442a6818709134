#pragma once
// The play screen: a level played from its start to a win or a loss, with the
// five play managers on the kernel's active list, the play page and its help
// page, the pause, quit and game-over boxes, the end-of-level dialog and the
// hi-score dialog. The same screen serves adventure, quick game and unending
// play. One exists at a time, reached through gGMGame.

#include <cstdint>

#include "engine/interface/znMessageBox.h"
#include "engine/interface/znMessageListener.h"
#include "engine/interface/znScreen.h"
#include "engine/kernel/znGameMode.h"
#include "engine/layer/znFadeListener.h"
#include "engine/layer/znLayer.h"
#include "engine/math/znTimeSum.h"
#include "game/BackgroundScroll.h"
#include "game/Block.h"
#include "game/CodedBox.h"
#include "game/HiScoreContents.h"
#include "game/HintRoutine.h"
#include "game/LevelDef.h"
#include "game/LevelJudge.h"
#include "game/LevelTally.h"
#include "game/MoveInput.h"
#include "game/OnlineTableListener.h"
#include "game/PlayManagers.h"
#include "game/PlayScreen.h"
#include "game/PowerBlockCountdown.h"
#include "game/ScoreSubmission.h"

class GMGame : public znGameMode,
               public PlayScreen,
               public znMessageListener,
               public znFadeListener,
               public OnlineTableListener
{
public:
    enum Kind
    {
        KIND_ADVENTURE = 0,
        KIND_QUICK = 1,
        KIND_UNENDING = 2,
    };
    static constexpr float PAGE_FADE_TIME = 0.5f;
    static constexpr float HELP_CYCLE = 8.0f;
    static constexpr int DEMO_BLOCKS = 3;
    static constexpr float QUICK_RATE = 0.7f;
    static constexpr float QUICK_RATE_GROWTH = 0.0005f;
    // The award text in its dialog, and the award's icon above the middle.
    static constexpr int AWARD_LINE_HEIGHT = 20;
    static constexpr int AWARD_FIRST_LINE = 5;
    static constexpr int AWARD_ICON_RAISE = 10;

    GMGame();
    ~GMGame() override;

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "GMGame"; }

    // Counted from 0; also "agai" and a new quick game.
    void StartLevel(int city, int level);
    void SetState(int state);
    int GetState() const { return mJudge.GetState(); }
    // Faded out and in; 0 is the play page.
    void GoToPage(int page);
    void ShowPage(int page);

    // ---- PlayScreen ----
    int GetPage() override { return mPage; }
    bool IsPaused() override;
    bool IsIdle() override { return mPage == PAGE_PLAY && !IsPaused(); }
    bool GetOption(Option option) override;
    const LevelDef& GetLevel() override { return mLevelDef; }
    ProfileStore& GetStore() override;
    bool IsCheatOn() override;
    Block* GetSelected() override { return mSelected; }
    void Select(Block* block) override;
    void ClearSelection() override;
    void OnMoveMade() override;
    void RequestTip(int tip) override;
    znImage* GetInterfaceImage() override;
    MngBlocks* GetBoard() override { return &mBlocks; }
    void OnGroups(int count, const MatchGroup* groups) override;

    // The buttons of its screens, boxes and pages.
    bool OnMessage(const char* code, int value) override;
    void OnFadeDone(bool fadedIn, int param) override;
    // The server's list is kept at once.
    void OnOnlineTableFilled() override;

    // No interface screen is open and no tip but a small one shows.
    bool IsInputAllowed() const;

    PlayManagers mManagers{*this};
    MngBlocks& mBlocks = mManagers.mBlocks;
    MngReqs& mReqs = mManagers.mReqs;
    MngTimer& mTimer = mManagers.mTimer;
    MngScore& mScore = mManagers.mScore;

    znLayer mLayer;
    znLayer mAwardLayer;
    znScreen mEndOfLevel;
    znScreen mPause;
    znScreen mHiscores;
    znScreen mAward;
    znMessageBox mQuitBox;
    znMessageBox mConnectBox;
    znMessageBox mQuickEndBox;
    znMessageBox mNoMoveBox;
    znMessageBox mTimeOutBox;
    znMessageBox mHelpBox;

    int mPage;
    int mKind;
    int mCity;
    int mLevel;
    LevelDef mLevelDef;
    int32_t mTimeBonus;
    float mQuickElapsed;
    // The award the dialog and the award list show.
    int mAwardKind;
    int mAwardGrade;
    bool mFirstVisit;
    LevelTally mTally;
    HiScoreContents mHiscoreContents;
    ScoreSubmission mSubmission;

private:
    typedef CodedBoxLook<GMGame> BoxLook;
    static const BoxLook QUIT_ADVENTURE;
    static const BoxLook QUIT_OTHER;
    static const BoxLook CONNECT;
    static const BoxLook QUICK_END;
    static const BoxLook NO_MOVE;
    static const BoxLook TIME_OUT;
    static const BoxLook QUICK_TIME_OUT;
    static const BoxLook HELP_BOX;
    typedef bool (GMGame::*CodeAction)();
    struct CodeRow
    {
        const char* code;
        CodeAction action;
    };
    static const CodeRow CODES[];

    void LoadScreens();
    void AdaptPlayButtons();
    void ShowBox(const BoxLook& look);
    void ShowTimeOutBox();
    const BoxLook& TimeOutLook() const;
    void ShowScreen(znScreen& screen);
    void PlaySound(uint32_t id);

    void RefreshPlay(float dt);
    void TakeClick();
    void FollowSelection();
    void RunHints(float dt);
    void RunSpecials(float dt);
    void Judge();
    void Win();
    void TimeOut();
    void AddUnendingTime(float dt);
    bool IsIntroduction(int type) const;
    void RefreshHelp(float dt);
    // True when it has just shown an award.
    bool RunAwardCheck();
    void DrawAwardIcon();
    void DrawLabels();
    void DrawHelp();
    void DrawScreenContents();

    bool Continue();
    bool NewQuickGame();
    bool ToMenu();
    bool ToMap();
    bool PlayAgain();
    bool OpenConnect();
    bool LeaveHelp();
    bool LeaveAwards();
    bool OpenHelp();
    bool OpenHiscoresAfterTimeOut();
    bool OpenHiscores();
    bool CloseHiscores();
    bool OpenPause();
    bool OpenQuit();
    bool QuitToMenu();
    bool BackToPause();
    bool ShowAwardList();
    bool Nothing();
    bool Submit();

    MoveInput mInput{mBlocks};
    HintRoutine mHints;
    PowerBlockCountdown mSpecials;
    LevelJudge mJudge;
    BackgroundScroll mScroll;
    Block mDemo[DEMO_BLOCKS];
    Block* mSelected;
    // The selection's look was given to this block.
    Block* mShownSelection;
    bool mBoardStarted;
    bool mSpecialTipShown;
    float mHelpClock;
    float mAwardClock;
    znTimeSum mUnendingTime;
};

// The play screen, while it exists.
extern GMGame* gGMGame;
