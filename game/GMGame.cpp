/*
 * Runs the play screen. StartLevel deals a board, then Refresh drives it frame by frame: click,
 * selection, hints, board step, specials and last the judge, whose verdict opens the dialog or box
 * that leads on. mPage tells the play, help and awards pages apart, and a change of page goes
 * through a fade that ends in ShowPage. Button codes arrive in OnMessage, which finds their
 * handler in CODES. Adventure, quick and unending play share all this and branch on mKind where
 * they differ.
 */
#include "game/GMGame.h"

#include <cstring>

#include "engine/audio/znSoundPool.h"
#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/math/znMath.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znScreenSize.h"
#include "engine/sys/znTrace.h"
#include "game/AwardPage.h"
#include "game/Game.h"
#include "game/GameText.h"
#include "game/LevelTable.h"
#include "game/MngTutorial.h"
#include "game/PanelFonts.h"
#include "game/ProfileStore.h"
#include "game/menu.h"
#include "platform/win32/Keyboard.h"

GMGame* gGMGame = nullptr;

namespace
{

const znResourceId kInterfaceImage = znMakeId('G', 'A', 'M', 'E');
const znResourceId kWinSound = znMakeId('W', 'I', 'N', 'L');
const char* const kPlayItf = "data\\itf\\game.itf";
const char* const kHelpItf = "data\\itf\\tutorial.itf";
const char* const kAwardsItf = "data\\itf\\awards.itf";
const znResourceId kAwardsImage = znMakeId('A', 'W', 'R', 'D');
// The frame drawn over the award icon, a part of the award page's image.
const int kIconFrameX = 269;
const int kIconFrameY = 600;
// What the trace calls each verdict of the judge.
const char* const kVerdictTrace[] = {"-", "won", "lost nomove", "lost timeout"};

// The visible board's kinds folded into one number, so two deals compare.
uint32_t KindDigest(const MngBlocks& board)
{
    // An empty cell counts as 0 and a block as its kind plus 1, so a gap differs from a block of
    // kind 0. The arithmetic is unsigned because it is meant to wrap.
    uint32_t digest = 2166136261u;
    for (int row = 0; row < BoardLattice::VISIBLE_ROWS; row++)
    {
        // A row uses every other column, starting at its own first one.
        for (int col = BoardLattice::FirstCol(row); col < BoardLattice::COLS; col += 2)
        {
            const Block* const block = board.AnyBlockAt(row, col);
            digest = (digest ^ uint32_t(block != nullptr ? block->mKind + 1 : 0)) * 16777619u;
        }
    }
    return digest;
}
const int kPauseButtonWidth = 200;
const int kSubmitButtonWidth = 350;
const char* const kPauseButtons[] = {"options", "resu", "atgm", "agai"};

// The help page's three demonstration blocks.
const znPoint kDemoPlaces[GMGame::DEMO_BLOCKS] = {{156.0f, 148.0f}, {156.0f, 220.0f}, {192.0f, 256.0f}};
// The outer two are of one kind: when the first has slid to 156, 220 it stands 36 pixels left of
// and 36 above the third at 192, 256.
const int kDemoKinds[GMGame::DEMO_BLOCKS] = {2, 4, 2};

// Indexes into g2DPopC.mFonts, so the values must follow the order of that array.
enum Font
{
    FONT_NORMAL = 0,
    FONT_SMALL = 1,
    FONT_NUMBERS = 2,
};

znFont& FontOf(int font)
{
    return g2DPopC.mFonts[font];
}

} // namespace

// The boxes built in code, with their titles, texts and button codes.
const GMGame::BoxLook GMGame::QUIT_ADVENTURE = {&GMGame::mQuitBox,
                                                znMessageBox::TYPE_YES_NO,
                                                znMakeId('T', 'Q', 'T', 'M'),
                                                znMakeId('M', 'Q', 'T', 'M'),
                                                {{"yes", "quityes", 0}, {"no", "quitno", 0}, {}}};
// Shares the box, buttons and codes of QUIT_ADVENTURE and differs in its text alone; OpenQuit
// picks one of the two by the kind of play.
const GMGame::BoxLook GMGame::QUIT_OTHER = {&GMGame::mQuitBox,
                                            znMessageBox::TYPE_YES_NO,
                                            znMakeId('T', 'Q', 'T', 'M'),
                                            znMakeId('M', 'Q', 'T', '2'),
                                            {{"yes", "quityes", 0}, {"no", "quitno", 0}, {}}};
const GMGame::BoxLook GMGame::CONNECT = {&GMGame::mConnectBox,
                                         znMessageBox::TYPE_OK_CANCEL,
                                         znMakeId('T', 'C', 'T', 'I'),
                                         znMakeId('M', 'C', 'T', 'I'),
                                         {{"ok", "okconnect", 0}, {"cancel", "cancelconnect", 0}, {}}};
const GMGame::BoxLook GMGame::QUICK_END = {
    &GMGame::mQuickEndBox,
    znMessageBox::TYPE_YES_NO,
    znMakeId('G', 'A', 'O', 'V'),
    znMakeId('E', 'Q', 'G', 'M'),
    {{"yes", "yeseolqg", znMakeId('A', 'G', 'A', 'I')}, {"no", "noeolqg", znMakeId('M', 'M', 'N', 'U')}, {}}};
const GMGame::BoxLook GMGame::NO_MOVE = {
    &GMGame::mNoMoveBox,
    znMessageBox::TYPE_YES_NO,
    znMakeId('G', 'A', 'O', 'V'),
    znMakeId('G', 'O', 'M', 'O'),
    {{"yes", "agai", znMakeId('A', 'G', 'A', 'I')}, {"no", "goma", znMakeId('G', 'O', 'M', 'A')}, {}}};
const GMGame::BoxLook GMGame::TIME_OUT = {
    &GMGame::mTimeOutBox,
    znMessageBox::TYPE_YES_NO,
    znMakeId('G', 'A', 'O', 'V'),
    znMakeId('G', 'O', 'T', 'I'),
    {{"yes", "agai", znMakeId('A', 'G', 'A', 'I')}, {"no", "goma", znMakeId('G', 'O', 'M', 'A')}, {}}};
// Text id 0 leaves the box without a text; the title and three buttons say it all.
const GMGame::BoxLook GMGame::QUICK_TIME_OUT = {&GMGame::mTimeOutBox,
                                                znMessageBox::TYPE_THREE,
                                                znMakeId('G', 'A', 'O', 'V'),
                                                0,
                                                {{"1", "higo", znMakeId('H', 'I', 'S', 'C')},
                                                 {"2", "agai", znMakeId('A', 'G', 'A', 'I')},
                                                 {"3", "gomm", znMakeId('M', 'M', 'N', 'U')}}};
const GMGame::BoxLook GMGame::HELP_BOX = {&GMGame::mHelpBox,
                                          znMessageBox::TYPE_NONE,
                                          znMakeId('H', 'L', 'P', 'M'),
                                          znMakeId('T', 'U', 'T', '0'),
                                          {}};

// Rows are tried from the top by exact text. "gomm" and "goma", which the boxes above send, have
// no row here and so go on to the game, as does any other code without one. A handler's result
// becomes the result of OnMessage.
const GMGame::CodeRow GMGame::CODES[] = {
    {"eolcont", &GMGame::Continue},      {"yeseolqg", &GMGame::NewQuickGame},
    {"noeolqg", &GMGame::ToMenu},        {"gameover", &GMGame::ToMap},
    {"agai", &GMGame::PlayAgain},        {"hssubmit", &GMGame::OpenConnect},
    {"bftt", &GMGame::LeaveHelp},        {"bfaw", &GMGame::LeaveAwards},
    {"tuto", &GMGame::OpenHelp},         {"higo", &GMGame::OpenHiscoresAfterTimeOut},
    {"hisc", &GMGame::OpenHiscores},     {"hsclose", &GMGame::CloseHiscores},
    {"menu", &GMGame::OpenPause},        {"atgm", &GMGame::OpenQuit},
    {"quityes", &GMGame::QuitToMenu},    {"quitno", &GMGame::BackToPause},
    {"awardok", &GMGame::ShowAwardList}, {"cancelconnect", &GMGame::Nothing},
    {"okconnect", &GMGame::Submit},
};

// The game must exist before this screen: the submission takes the game's store here, and the
// screen registers itself with the game.
GMGame::GMGame()
    : mPage(PAGE_PLAY), mKind(KIND_ADVENTURE), mCity(0), mLevel(0), mTimeBonus(0), mQuickElapsed(0.0f),
      mAwardKind(-1), mAwardGrade(-1), mFirstVisit(false), mSubmission(gGame->GetStore()), mSelected(nullptr),
      mShownSelection(nullptr), mBoardStarted(false), mSpecialTipShown(false), mHelpClock(0.0f),
      mAwardClock(0.0f)
{
    gGMGame = this;
    mSubmission.SetTableListener(this);
    mManagers.PushActive();
    gGame->SetPlayScreen(this);
}

GMGame::~GMGame()
{
    // Both pointers are cleared just when they still name this object; a newer play screen may
    // have registered itself in the meantime and must keep its place.
    if (gGame != nullptr && gGame->GetPlayScreen() == this)
    {
        gGame->SetPlayScreen(nullptr);
    }
    if (gGMGame == this)
    {
        gGMGame = nullptr;
    }
}

bool GMGame::Init()
{
    znGameMode::Init();
    // Has to be known before AdaptPlayButtons, which renames or hides a button by it.
    mKind = gGame != nullptr ? gGame->GetPlayKind() : KIND_ADVENTURE;
    gInterface.Clear();
    gInterface.LoadItf(kPlayItf, this);
    gInterface.SetDrawHook(&mScroll);
    AdaptPlayButtons();
    mLayer.Create("GMGame", 10, 30);
    mAwardLayer.Create("GMGameAward", 2, 19);
    LoadScreens();
    for (int i = 0; i < DEMO_BLOCKS; ++i)
    {
        // These blocks belong to the screen and not to the board's cells, so RefreshHelp and
        // DrawHelp have to move and draw them.
        mDemo[i].Reset(&mBlocks);
        mDemo[i].SetKind(kDemoKinds[i]);
        mDemo[i].SetType(kDemoKinds[i]);
        mDemo[i].mX = kDemoPlaces[i].x;
        mDemo[i].mY = kDemoPlaces[i].y;
        mDemo[i].mState = BLOCK_RESTING;
    }
    int city = gGame != nullptr ? gGame->GetCity() : 0;
    int level = gGame != nullptr ? gGame->GetCityLevel() : 0;
    if (mKind != KIND_ADVENTURE)
    {
        // Quick and unending play have no place on the map and use the last record of the level
        // table instead.
        city = LevelTable::CITIES - 1;
        level = LevelTable::LEVELS - 1;
    }
    StartLevel(city, level);
    // True on the very first level until the profile has it done. It opens the help page at once
    // and later lets the hints know that the player is new.
    mFirstVisit = city == 0 && level == 0 && !GetStore().GetCurrentProfile().GetProgress().IsDone(0, 0);
    if (mFirstVisit)
    {
        ShowPage(PAGE_HELP);
    }
    // Requirements count in adventure play alone, while the timer runs in quick games too.
    mReqs.SetDisabled(mKind != KIND_ADVENTURE);
    mTimer.SetDisabled(mKind == KIND_UNENDING);
    return true;
}

// Loads the dialogs once for the mode's whole life; ShowScreen opens them later. A button that a
// dialog does not have is passed over and the rest still works.
void GMGame::LoadScreens()
{
    mEndOfLevel.Load("data\\itf\\eol.dlg", this, 0, -1, -1, 0);
    mPause.Load("data\\itf\\pause.dlg", this, 0, -1, -1, 0);
    for (const char* name : kPauseButtons)
    {
        if (znButton* const button = mPause.FindButton(name))
        {
            button->mWidth = kPauseButtonWidth;
        }
    }
    mHiscores.Load("data\\itf\\hiscores.dlg", this, 0, -1, -1, 0);
    if (znButton* const submit = mHiscores.FindButton("hssubmit"))
    {
        submit->mWidth = kSubmitButtonWidth;
    }
    mAward.Load("data\\itf\\award.dlg", this, 0, -1, -1, 0);
}

// The play page's "tuto" button: the hi-scores in a quick game, none in
// unending play.
void GMGame::AdaptPlayButtons()
{
    // Must run after each load of the play interface, since loading brings the button back as the
    // file has it. Under the name "hisc" it leads to OpenHiscores instead of OpenHelp.
    znButton* const tuto = gInterface.FindButton("tuto");
    if (tuto == nullptr)
    {
        return;
    }
    if (mKind == KIND_QUICK)
    {
        tuto->SetText("Hiscores");
        tuto->SetName("hisc");
    }
    else if (mKind == KIND_UNENDING)
    {
        tuto->mHidden = true;
    }
}

bool GMGame::Term()
{
    if (gTutorial != nullptr)
    {
        gTutorial->CloseTip();
    }
    // Listeners are let go before the effects are killed, so no effect can call back into a screen
    // that is closing.
    gParticles.DetachListeners();
    gParticles.KillAll();
    // A page fade may still be running and would report to OnFadeDone after the mode has ended.
    if (g2DPopC.mFadeListener == this)
    {
        g2DPopC.mFadeListener = nullptr;
    }
    mLayer.Destroy();
    mAwardLayer.Destroy();
    // The hook is the member mScroll, so the interface must drop it before this object goes.
    gInterface.SetDrawHook(nullptr);
    gInterface.Clear();
    return true;
}

// Deals a level from the start, for the first try as well as for later ones, so whatever belongs
// to one try has to be put back here.
void GMGame::StartLevel(int city, int level)
{
    mCity = city;
    mLevel = level;
    mQuickElapsed = 0.0f;
    mHiscoreContents.ClearFlags();
    const LevelTable* const table = gGame != nullptr ? &gGame->GetLevels() : nullptr;
    const LevelDef* const record =
        table != nullptr ? table->GetRecord(LevelTable::IndexOf(city, level)) : nullptr;
    // Without a record the level is played with the defaults of LevelDef.
    mLevelDef = record != nullptr ? *record : LevelDef();
    mJudge.Reset();
    // The board begins to appear in the first RefreshPlay that follows, so it waits while the help
    // page or a dialog is in front.
    mBoardStarted = false;
    mSpecialTipShown = false;
    unsigned seed = 0;
    // The generator has to be seeded before the board is filled, or a given seed would not lead to
    // the same deal. Without a waiting seed it simply runs on.
    if (gGame != nullptr && gGame->TakeBoardSeed(seed))
    {
        znMath::Seed(seed);
    }
    mBlocks.ClearPool();
    mBlocks.Fill(BoardLattice::ROWS);
    mBlocks.ApplyBlockedCells(mLevelDef.mBoard);
    znTrace::Line("board %d %d kind %d digest %08x", city, level, mKind, KindDigest(mBlocks));
    // The selection may point to a block of the board just replaced.
    ClearSelection();
    mHints.Reset();
    mSpecials.Start(mLevelDef);
    if (gTutorial != nullptr)
    {
        if (city == 0 && level == 1)
        {
            gTutorial->ShowTip(MngTutorial::TOPIC_FIRST_LEVEL, true);
        }
        // The second level of the first city explains the basic topic and leaves the specials out.
        // Elsewhere the types from FIRST_SPECIAL up to and including BLOCKED_CELL are tested, and
        // a level that introduces two of them asks for two tips.
        for (int type = LevelDef::FIRST_SPECIAL; type <= LevelDef::BLOCKED_CELL && !(city == 0 && level == 1);
             ++type)
        {
            if (IsIntroduction(type))
            {
                gTutorial->ShowSpecialTip(znMath::RandInt(0, Block::KIND_COUNT - 1), type, true);
            }
        }
    }
    mTimer.SetLevelTime(mLevelDef.mTime);
    mReqs.SetRequirements(&mLevelDef);
    mScore.Reset();
}

// Compares addresses and not contents: both records come from the game's level table, so equal
// pointers mean that this very level is the first with the type. mLevelDef is a copy and cannot
// stand in for the record here. A type without a first level gives false.
bool GMGame::IsIntroduction(int type) const
{
    const LevelDef* const first = gGame != nullptr ? gGame->GetLevels().GetFirstLevel(type) : nullptr;
    const LevelDef* const here =
        gGame != nullptr ? gGame->GetLevels().GetRecord(LevelTable::IndexOf(mCity, mLevel)) : nullptr;
    return first != nullptr && first == here;
}

// Entering WON fixes the time bonus in mTimeBonus, which the tally shows and Continue later adds
// to the score. The best score is read now, before Continue records the new result, so the tally
// gets the old best.
void GMGame::SetState(int state)
{
    mJudge.SetState(static_cast<LevelJudge::State>(state));
    if (state == LevelJudge::WON)
    {
        mTimeBonus = mTimer.GetTimeScore();
        TallyFigures figures;
        figures.city = mCity;
        figures.level = mLevel;
        figures.score = mScore.mScore;
        figures.bonus = mTimeBonus;
        figures.best = GetStore().GetCurrentProfile().GetProgress().GetBestScore(mCity, mLevel);
        mTally.Start(figures);
    }
}

// An open screen blocks the play. A tip does as well, unless it is the tutorial's small one, under
// which play goes on.
bool GMGame::IsInputAllowed() const
{
    if (gInterface.IsScreenOpen())
    {
        return false;
    }
    return gTutorial == nullptr || !gTutorial->IsShowing() || gTutorial->GetScreen() == &gTutorial->mSmall;
}

// One reason is enough: an open screen, a blocking tip, another page, a board still appearing or a
// game that is not active. With no game object the last of these does not count.
bool GMGame::IsPaused()
{
    const bool active = gGame == nullptr || gGame->IsActive();
    return !(IsInputAllowed() && mPage == PAGE_PLAY && !mBlocks.IsAppearing() && active);
}

bool GMGame::GetOption(Option option)
{
    // Indexed by Option, so the entries must stay in the order of that enum.
    static const int kOptions[] = {ProfileStore::MUSIC, ProfileStore::SOUND_EFFECTS, ProfileStore::HINTS,
                                   ProfileStore::FULL_SCREEN};
    return GetStore().IsOptionOn(kOptions[option]);
}

ProfileStore& GMGame::GetStore()
{
    return gGame->GetStore();
}

bool GMGame::IsCheatOn()
{
    return gCheatCode != 0 && mKind == KIND_ADVENTURE;
}

void GMGame::Select(Block* block)
{
    mSelected = block;
}

void GMGame::ClearSelection()
{
    mSelected = nullptr;
}

void GMGame::OnMoveMade()
{
    mHints.Reset();
}

void GMGame::RequestTip(int tip)
{
    if (gTutorial != nullptr)
    {
        gTutorial->ShowTip(tip, false);
    }
}

znImage* GMGame::GetInterfaceImage()
{
    return gResource.GetImage(kInterfaceImage);
}

// A match of more than three where area blasts come in explains them.
void GMGame::OnGroups(int count, const MatchGroup* groups)
{
    for (int i = 0; i < count; ++i)
    {
        // The flag is shared with RunSpecials: the two together show one such tip during a level,
        // until StartLevel clears it.
        if (groups[i].mCount > 3 && IsIntroduction(BLOCK_TYPE_AREA_BLAST) && !mSpecialTipShown &&
            gTutorial != nullptr)
        {
            mSpecialTipShown = true;
            gTutorial->ShowSpecialTip(znMath::RandInt(0, Block::KIND_COUNT - 1), BLOCK_TYPE_AREA_BLAST,
                                      false);
        }
    }
}

bool GMGame::Refresh(float dt)
{
    // The awards page keeps its own clock and skips all that follows, Escape included; its back
    // button leads out through LeaveAwards.
    if (mPage == PAGE_AWARDS)
    {
        mAwardClock += dt;
        gGame->GetAwards().UpdateAwardPage(mAwardClock, mAwardKind, mAwardGrade);
        return true;
    }
    // Runs ahead of the checks below, so the demonstration keeps moving under an open dialog.
    RefreshHelp(dt);
    if (RunAwardCheck())
    {
        return true;
    }
    if (gInterface.IsScreenOpen())
    {
        // The tally counts up only while its dialog stands fully faded in and is not closing, so
        // the player sees it from the start.
        if (mJudge.GetState() == LevelJudge::WON && gInterface.GetScreen() == &mEndOfLevel &&
            mEndOfLevel.mAlpha >= 255.0f && !mEndOfLevel.mClosing)
        {
            mTally.Advance(dt);
        }
        return true;
    }
    // Comes after the test for an open screen, so this Escape cannot act on the page beneath a
    // dialog.
    if (gDev.GetKey(VK_ESCAPE).justPressed)
    {
        if (mPage == PAGE_PLAY)
        {
            ShowScreen(mPause);
        }
        else
        {
            GoToPage(PAGE_PLAY);
        }
        return true;
    }
    if (mPage == PAGE_PLAY)
    {
        // Not reached while a screen is open, so the board, the hints and the judge stand still
        // behind it.
        RefreshPlay(dt);
    }
    return true;
}

// At most one award a frame, saved before its dialog can close.
bool GMGame::RunAwardCheck()
{
    AwardPage& awards = gGame->GetAwards();
    const bool tipShown = gTutorial != nullptr && gTutorial->IsShowing();
    int kind = -1;
    int grade = -1;
    // The search comes last in the test and is skipped while a screen or tip is showing; an award
    // earned meanwhile waits for a later frame.
    if (gInterface.IsScreenOpen() || tipShown || !awards.FindNewAward(kind, grade))
    {
        return false;
    }
    mAwardKind = kind;
    mAwardGrade = grade;
    awards.Grant(mAwardKind, mAwardGrade);
    gGame->Save();
    char text[AwardPage::TEXT_SIZE];
    awards.FormatAwardText(mAwardKind, mAwardGrade, text);
    // One dialog serves for all awards, so the lines of the previous one are dropped before the
    // new text is wrapped into it.
    mAward.mTextCount = 0;
    mAward.WrapText(text, AWARD_LINE_HEIGHT, AWARD_FIRST_LINE);
    ShowScreen(mAward);
    awards.StartAwardEffect(mAwardKind, mAwardGrade);
    return true;
}

// The order counts: a click is taken and its selection marked before the board moves, and the
// judge comes last so that it sees the board as this frame leaves it.
void GMGame::RefreshPlay(float dt)
{
    if (!mBoardStarted)
    {
        mBlocks.StartAppearing();
        mBoardStarted = true;
    }
    if (mKind == KIND_UNENDING)
    {
        AddUnendingTime(dt);
    }
    TakeClick();
    FollowSelection();
    RunHints(dt);
    mBlocks.Step(dt);
    RunSpecials(dt);
    Judge();
    if (mKind == KIND_QUICK)
    {
        mQuickElapsed += dt;
        // The rate grows in a straight line with the seconds played and has no upper limit here.
        // StartLevel sets the seconds back to 0 for a new game.
        mTimer.SetRate(QUICK_RATE + QUICK_RATE_GROWTH * mQuickElapsed);
    }
}

// Called from RefreshPlay alone, so time spent on the help page or in a dialog is not added.
void GMGame::AddUnendingTime(float dt)
{
    PlayerProfile profile = GetStore().GetCurrentProfile();
    profile.SetUnendingTime(mUnendingTime.Add(profile.GetUnendingTime(), dt));
}

void GMGame::TakeClick()
{
    if (gDev.GetKey(VK_LBUTTON).justPressed)
    {
        mInput.Click(mBlocks.GetHovered());
    }
}

// The selected block blinks, with arrows toward the cells it may move to.
void GMGame::FollowSelection()
{
    Block* const selected = mInput.GetSelected();
    // Blink and arrows are set when the selection changes and not in every frame.
    if (selected == mShownSelection)
    {
        return;
    }
    // The block shown before may have left the board since; it is touched only while its slot is
    // in use.
    if (mShownSelection != nullptr && mShownSelection->mInUse != 0)
    {
        mShownSelection->SetBlink(false);
        mShownSelection->SetMoveArrows(0.0f, 0.0f);
    }
    mShownSelection = selected;
    if (selected != nullptr)
    {
        selected->SetBlink(true);
        // The cells looked at are the two diagonal ones in the row of the next lower index. A
        // block at row 4, column 3 gets its left arrow if row 3, column 2 holds a block, and its
        // right one if row 3, column 4 does.
        const bool left = mBlocks.BlockAt(selected->mRow - 1, selected->mCol - 1) != nullptr;
        const bool right = mBlocks.BlockAt(selected->mRow - 1, selected->mCol + 1) != nullptr;
        selected->SetMoveArrows(left ? 1.0f : 0.0f, right ? 1.0f : 0.0f);
    }
}

void GMGame::RunHints(float dt)
{
    if (GetStore().IsOptionOn(ProfileStore::HINTS))
    {
        mHints.Update(dt, mBlocks.IsSettled(), mFirstVisit, mBlocks);
    }
}

// Update returns a block it has made special in this frame, or null. The tip uses that block's own
// kind and type, so it shows what the player sees on the board.
void GMGame::RunSpecials(float dt)
{
    Block* const made = mSpecials.Update(dt, mBlocks.IsSettled(), mBlocks);
    if (made != nullptr && IsIntroduction(made->mType) && !mSpecialTipShown && gTutorial != nullptr)
    {
        mSpecialTipShown = true;
        gTutorial->ShowSpecialTip(made->mKind, made->mType, false);
    }
}

void GMGame::Judge()
{
    // The values stand in the order of the fields of LevelJudge::Board. With three null pointers
    // GetHint just answers whether a move is left, without saying which.
    const LevelJudge::Board board = {mBlocks.IsSettled(), mBlocks.GetHint(nullptr, nullptr, nullptr),
                                     mReqs.AllDone(), mTimer.GetTimeLeft()};
    const LevelJudge::Verdict verdict = mJudge.Update(board, mKind == KIND_ADVENTURE);
    if (verdict != LevelJudge::NONE)
    {
        // The verdict is used as an index, so kVerdictTrace has to keep the order of the enum,
        // with NONE first.
        znTrace::Line("level %s score %d", kVerdictTrace[verdict], mScore.mScore);
    }
    switch (verdict)
    {
    case LevelJudge::WIN:
        Win();
        break;
    case LevelJudge::NO_MOVE:
        ShowBox(NO_MOVE);
        break;
    case LevelJudge::TIME_OUT:
        TimeOut();
        break;
    case LevelJudge::NONE:
        break;
    }
}

// The state is set before the dialog opens because that starts the tally the dialog shows.
void GMGame::Win()
{
    SetState(LevelJudge::WON);
    ShowScreen(mEndOfLevel);
    if (GetOption(OPTION_SOUND))
    {
        PlaySound(kWinSound);
    }
}

// Adventure and unending play get their box at once. A quick game first records and saves its
// score and opens the hi-scores; its box follows from CloseHiscores.
void GMGame::TimeOut()
{
    if (mKind != KIND_QUICK)
    {
        ShowTimeOutBox();
        return;
    }
    mHiscoreContents.RecordTimeOut(GetStore(), mScore.mScore);
    znTrace::Line("quick timeout score %d slot %d", mScore.mScore, mHiscoreContents.GetSlot());
    gGame->Save();
    ShowScreen(mHiscores);
}

void GMGame::ShowTimeOutBox()
{
    ShowBox(TimeOutLook());
}

const GMGame::BoxLook& GMGame::TimeOutLook() const
{
    return mKind == KIND_QUICK ? QUICK_TIME_OUT : TIME_OUT;
}

void GMGame::ShowBox(const BoxLook& look)
{
    CodedBox::Show(*this, look, nullptr);
}

void GMGame::ShowScreen(znScreen& screen)
{
    screen.Show(false, false);
}

void GMGame::PlaySound(uint32_t id)
{
    znSoundPool* const pool = gResource.GetSoundPool(id);
    if (pool != nullptr)
    {
        pool->Play();
    }
}

// Nothing changes at once: the page number rides along as the fade's parameter, and OnFadeDone
// switches over when the picture is dark. Until then the old page stays current.
void GMGame::GoToPage(int page)
{
    g2DPopC.StartFadeOut(PAGE_FADE_TIME, this, page);
}

void GMGame::OnFadeDone(bool fadedIn, int param)
{
    if (fadedIn)
    {
        return;
    }
    ShowPage(param == 0 ? PAGE_PLAY : param);
    // No listener this time, so the fade in does not report back here.
    g2DPopC.StartFadeIn(PAGE_FADE_TIME, nullptr, 0);
}

// Swaps the interface and puts the page clocks back to 0 but leaves the level alone, so coming
// back from the help page resumes the same board.
void GMGame::ShowPage(int page)
{
    mPage = page;
    znTrace::Line("page %d", page);
    mHelpClock = 0.0f;
    mAwardClock = 0.0f;
    gInterface.Clear();
    const char* const file = page == PAGE_HELP ? kHelpItf : page == PAGE_AWARDS ? kAwardsItf : kPlayItf;
    gInterface.LoadItf(file, this);
    if (page == PAGE_PLAY)
    {
        AdaptPlayButtons();
        // On a first visit Init opens the help page, so this box greets the player on the way back
        // from it.
        if (mCity == 0 && mLevel == 0 && mFirstVisit)
        {
            ShowBox(HELP_BOX);
        }
    }
    else if (gTutorial != nullptr)
    {
        gTutorial->CloseTip();
    }
    if (page == PAGE_AWARDS)
    {
        gGame->GetAwards().TraceCells();
        // The awards mode loads the same file, and there "gomm" leads to the title screen. Renamed
        // to "bfaw", the button reaches LeaveAwards and returns to the level.
        if (znButton* const back = gInterface.FindButton("gomm"))
        {
            back->SetText(GameText(znMakeId('B', 'A', 'C', 'K')));
            back->SetName("bfaw");
        }
    }
}

// The help page shows a move: three blocks selected, then the top one
// sliding down onto the cell of the one below it while arrows blink.
void GMGame::RefreshHelp(float dt)
{
    if (mPage != PAGE_HELP)
    {
        return;
    }
    mHelpClock += dt;
    if (mHelpClock >= HELP_CYCLE)
    {
        mHelpClock = 0.0f;
    }
    const float t = mHelpClock;
    Block& first = mDemo[0];
    for (Block& block : mDemo)
    {
        block.SetBlink(t < 4.0f);
        block.Update(dt);
    }
    // The block goes back to its start in each frame and its place is worked out anew from the
    // clock, so no error adds up and the cycle can begin again at any moment.
    first.mX = kDemoPlaces[0].x;
    first.mY = kDemoPlaces[0].y;
    first.SetMoveArrows(0.0f, 0.0f);
    if (t >= 4.0f)
    {
        // The slide lasts from second 4 to second 5 and is then held at 1. At t = 4.5 progress is
        // 0.5, which puts the block at 148 + 0.5 * 72 = 184; from t = 5 on it rests at 220.
        const float progress = t - 4.0f < 1.0f ? t - 4.0f : 1.0f;
        first.mY = kDemoPlaces[0].y + progress * (kDemoPlaces[1].y - kDemoPlaces[0].y);
        if (t >= 5.0f)
        {
            // Changes five times a second: at t = 5.1 the product 25.5 is cut to 25, odd, so the
            // arrow is dim; at t = 5.3 it is 26, even, so it is bright.
            const bool bright = static_cast<int>(5.0f * t) % 2 == 0;
            first.SetMoveArrows(bright ? 1.0f : 0.5f, 0.5f);
        }
    }
}

bool GMGame::Draw()
{
    if (mPage == PAGE_AWARDS)
    {
        gGame->GetAwards().DrawAwardPage();
        return true;
    }
    if (mPage == PAGE_HELP)
    {
        DrawHelp();
    }
    if (mPage == PAGE_PLAY)
    {
        DrawScreenContents();
    }
    DrawLabels();
    return true;
}

// The tally over the end-of-level dialog, the tables over the hi-score one.
void GMGame::DrawScreenContents()
{
    // A box over the dialog hides what the dialog shows.
    const znScreen* const open = gInterface.GetModal() == nullptr ? gInterface.GetScreen() : nullptr;
    if (open == &mEndOfLevel && mJudge.GetState() == LevelJudge::WON)
    {
        mTally.Draw(mEndOfLevel.mX, mEndOfLevel.mY, mEndOfLevel.mWidth);
    }
    if (open == &mHiscores)
    {
        // A screen's alpha goes up to 255 and the tables take 0 to 1, so they fade together with
        // their dialog.
        mHiscoreContents.Draw(GetStore(), mHiscores.mAlpha / 255.0f);
    }
    if (open == &mAward)
    {
        DrawAwardIcon();
    }
}

// The award's own cell of the award page, framed, over the dialog's middle.
void GMGame::DrawAwardIcon()
{
    const AwardPage& awards = gGame->GetAwards();
    znImage* const image = gResource.GetImage(kAwardsImage);
    const int x = gScreenWidth / 2 - AwardPage::ICON_WIDTH / 2;
    const int y = gScreenHeight / 2 - AWARD_ICON_RAISE;
    const float alpha = mAward.mAlpha / 255.0f;
    // The kind is -1 until a first award has been found, and then there is no cell to show.
    if (image == nullptr || mAwardKind < 0)
    {
        return;
    }
    mAwardLayer.Push(image, awards.CellX(mAwardKind, mAwardGrade), awards.CellY(mAwardKind, mAwardGrade),
                     AwardPage::ICON_WIDTH, AwardPage::ICON_HEIGHT, x, y, alpha, 0xFFFFFFFF);
    mAwardLayer.Push(image, kIconFrameX, kIconFrameY, AwardPage::ICON_WIDTH, AwardPage::ICON_HEIGHT, x, y,
                     alpha, 0xFFFFFFFF);
}

void GMGame::DrawHelp()
{
    for (Block& block : mDemo)
    {
        block.Draw(mLayer);
        block.DrawOverlay(mLayer);
    }
}

void GMGame::DrawLabels()
{
    // Nothing below names this object. It is kept for its lifetime, so it has to stay a named
    // local until the last label is printed.
    const PanelFonts panel;
    znFont& normal = FontOf(FONT_NORMAL);
    znFont& small = FontOf(FONT_SMALL);
    if (mKind == KIND_ADVENTURE)
    {
        if (mPage == PAGE_PLAY)
        {
            // City and level count from 0 inside and from 1 on the panel: city 0, level 4 reads
            // 1-5.
            FontOf(FONT_NUMBERS).PrintfCentered(114, 60, "%d", mCity + 1);
            FontOf(FONT_NUMBERS).PrintfCentered(142, 60, "%d", mLevel + 1);
            small.PrintfCentered(128, 58, "-");
        }
        if (mPage != PAGE_HELP)
        {
            normal.PrintfCentered(128, 39, "LEVEL");
        }
        return;
    }
    PlayerProfile profile = GetStore().GetCurrentProfile();
    if (mKind == KIND_QUICK)
    {
        normal.PrintfCentered(128, 65, "QUICK GAME");
        normal.PrintfCentered(128, 300, "Your best score:");
        normal.PrintfCentered(128, 330, "%d", int(profile.GetBestQuickScore()));
        return;
    }
    normal.PrintfCentered(128, 65, "UNENDING");
    normal.PrintfCentered(128, 290, "Game Time:");
    const int seconds = static_cast<int>(profile.GetUnendingTime());
    // The font is shared with other text, so its scale is put back after this one line.
    const float scale = small.mDrawScale;
    small.mDrawScale = 0.35f;
    // 3725 seconds print as 1 hr 02 min 05 sec: 3725 / 3600 is 1, 3725 / 60 is 62 and 62 % 60 is
    // 2, and 3725 % 60 is 5.
    small.PrintfFixed(10, 320, "%d hr %02d min %02d sec", seconds / 3600, seconds / 60 % 60, seconds % 60);
    small.mDrawScale = scale;
}

bool GMGame::OnMessage(const char* code, int value)
{
    for (const CodeRow& row : CODES)
    {
        if (std::strcmp(row.code, code) == 0)
        {
            return (this->*row.action)();
        }
    }
    return gGame != nullptr ? gGame->OnMessage(code, value) : true;
}

// The level's result into the profile, then on to the map; the first
// completion of the first city's last level leaves the map a message, the
// last level missing starts the end sequence.
bool GMGame::Continue()
{
    LevelProgressTable progress = GetStore().GetCurrentProfile().GetProgress();
    // Must be read before the result is recorded, since afterwards the table could no longer tell
    // a first completion from a repeat.
    const bool doneBefore = progress.IsDone(mCity, mLevel);
    progress.RecordResult(mCity, mLevel, mScore.mScore + mTimeBonus);
    gGame->Save();
    if (!doneBefore)
    {
        if (mCity == 0 && mLevel == LevelTable::LEVELS - 1)
        {
            gGame->SetMapMessage(znMakeId('T', 'F', 'R', 'S'), znMakeId('M', 'F', 'R', 'S'));
        }
        // Tested for a first completion only, so replaying a level of a finished adventure leads
        // to the map and not to the end sequence again.
        if (progress.AllDone())
        {
            // Tells the end mode to show its congratulation box, which it does once.
            gGame->SetEndSequence(true);
            gModuleManager->SetNextMode(Game::MODE_END, true);
            return true;
        }
    }
    gModuleManager->SetNextMode(Game::MODE_MAP, true);
    return true;
}

bool GMGame::NewQuickGame()
{
    StartLevel(mCity, mLevel);
    return true;
}

bool GMGame::ToMenu()
{
    gModuleManager->SetNextMode(Game::MODE_MENU, true);
    return true;
}

bool GMGame::ToMap()
{
    gModuleManager->SetNextMode(Game::MODE_MAP, true);
    return true;
}

// In a quick game the hi-scores came up before the box with this button, so they are sent off,
// fading from full strength, while the same level is dealt anew.
bool GMGame::PlayAgain()
{
    mHiscores.mAlpha = 255.0f;
    mHiscores.mClosing = true;
    StartLevel(mCity, mLevel);
    return true;
}

bool GMGame::OpenConnect()
{
    ShowBox(CONNECT);
    return false;
}

bool GMGame::LeaveHelp()
{
    GoToPage(PAGE_PLAY);
    return true;
}

bool GMGame::LeaveAwards()
{
    gGame->GetAwards().ReleaseEffect();
    GoToPage(PAGE_PLAY);
    return true;
}

bool GMGame::OpenHelp()
{
    GoToPage(PAGE_HELP);
    return true;
}

// The contents are told which way they were opened, here and in OpenHiscores, because
// CloseHiscores has to know what comes next.
bool GMGame::OpenHiscoresAfterTimeOut()
{
    mHiscoreContents.OpenFromTimeOutBox();
    ShowScreen(mHiscores);
    return true;
}

bool GMGame::OpenHiscores()
{
    mHiscoreContents.OpenFromPlayPage();
    ShowScreen(mHiscores);
    return false;
}

bool GMGame::CloseHiscores()
{
    // After a time-out the game is over and the player still has to choose how to go on; opened
    // from the play page, the tables simply close.
    if (mHiscoreContents.IsTimedOut())
    {
        ShowTimeOutBox();
        return false;
    }
    return true;
}

bool GMGame::OpenPause()
{
    ShowScreen(mPause);
    return true;
}

bool GMGame::OpenQuit()
{
    ShowBox(mKind == KIND_ADVENTURE ? QUIT_ADVENTURE : QUIT_OTHER);
    return true;
}

bool GMGame::QuitToMenu()
{
    gModuleManager->SetNextMode(Game::MODE_MENU, true);
    // Takes the quit box down, so that no box is left in front while the mode changes.
    gInterface.SetModal(nullptr);
    return true;
}

bool GMGame::BackToPause()
{
    ShowScreen(mPause);
    return true;
}

bool GMGame::ShowAwardList()
{
    // Ends the effects still running, so that none flies on over the award page.
    gParticles.KillAll();
    GoToPage(PAGE_AWARDS);
    return true;
}

// Gives "cancelconnect" a row of its own in CODES, which keeps it from going on to the game.
bool GMGame::Nothing()
{
    return true;
}

bool GMGame::Submit()
{
    mSubmission.Start();
    return false;
}

// Called through the listener set in the constructor; the save keeps what the submission brought
// in.
void GMGame::OnOnlineTableFilled()
{
    gGame->Save();
}
