// The play screen: a level started, played, frozen by a screen, won or lost
// by kind, and left for the map or the end sequence.

#include "game/GMGame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/math/znMath.h"
#include "game/MngTutorial.h"
#include "tests/engine/sys/TraceFile.h"
#include "tests/game/GameFixture.h"

namespace
{

// Plays the adventure, quick and unending kinds on a real play screen with no window. Start sets
// the kind and level on the game, makes the screen and starts the managers before it; Run steps
// them in that same order, and Leave takes them down again, screen first. Tests reach an outcome
// quickly by setting the score, the clock or the state by hand, then read the result from the
// screen, the profile store, the pending mode or the trace. The screen and its managers depend on
// mGame and the tips, so Leave has to run before either goes.
class GMGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, because UsePlayContent loads the levels into the mGame made there.
        GameFixture::SetUp();
        UsePlayContent();
        mGame->GetStore().GetCurrentProfile().SetName("Kim Lee");
    }

    void TearDown() override
    {
        // The screen ends before the tips and the interface it uses, and the base comes last
        // because it destroys mGame, through which Leave reaches the kernel.
        Leave();
        gTutorial->Term();
        gInterface.Clear();
        GameFixture::TearDown();
    }

    // The screen as the kernel starts it: its managers first.
    GMGame& Start(int kind, int city = 0, int level = 0)
    {
        // Ends the former screen, so a test can call Start repeatedly. A reference from an earlier
        // Start is dead from here on.
        Leave();
        // Kind and level are set on the game before the screen is made, as the screen gets them
        // from there and not as arguments.
        mGame->SetPlayKind(kind);
        mGame->SetCityLevel(city, level);
        mPlay = std::make_unique<GMGame>();
        Kernel().InitActiveModes();
        mPlay->Init();
        return *mPlay;
    }

    void Leave()
    {
        if (mPlay == nullptr)
        {
            return;
        }
        // The reverse of Start: the screen, then its managers, and the object itself last.
        mPlay->Term();
        Kernel().TermActiveModes();
        mPlay.reset();
    }

    // Frames as the kernel runs them: the managers, then the screen.
    void Run(float seconds, float dt = 0.05f)
    {
        // Stopping half a frame early keeps rounding in the sum from adding a frame. For 1 s at
        // 0.05 the limit is 0.975, so t runs from 0 to 0.95 and gives 20 frames; Run(0.05f) gives
        // exactly one.
        for (float t = 0.0f; t < seconds - dt / 2; t += dt)
        {
            for (int i = 0; i < Kernel().GetActiveModeCount(); i++)
            {
                Kernel().GetActiveMode(i)->Refresh(dt);
            }
            mPlay->Refresh(dt);
        }
    }

    // Frames until the board has come in and settled.
    void Settle()
    {
        // At most 400 frames, or 20 s of play, so a board that does not settle fails below instead
        // of looping forever.
        for (int i = 0; i < 400 && !(mPlay->mBlocks.IsSettled() && !mPlay->mBlocks.IsAppearing()); i++)
        {
            Run(0.05f);
        }
        // A failed ASSERT leaves this helper but not the test that called it, so later checks
        // still run.
        ASSERT_TRUE(mPlay->mBlocks.IsSettled());
    }

    // The kinds of the board, row by row.
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (int row = 0; row < BoardLattice::VISIBLE_ROWS; row++)
        {
            for (int col = 0; col < BoardLattice::COLS; col++)
            {
                const Block* const block = mPlay->mBlocks.AnyBlockAt(row, col);
                // An empty cell counts as -1, so the list has the same length for any board and
                // two boards compare cell by cell.
                kinds.push_back(block != nullptr ? block->mKind : -1);
            }
        }
        return kinds;
    }

    // Goes through mGame on each call, because a test may replace the game.
    znModuleManager& Kernel() { return mGame->mKernel; }

    // The last trace line that starts with the prefix, or "".
    static std::string LastLine(const TraceFile& trace, const std::string& prefix)
    {
        std::string found;
        for (const std::string& line : trace.Lines())
        {
            if (line.compare(0, prefix.size(), prefix) == 0)
            {
                // Later matches overwrite earlier ones. An empty result means no match, so a test
                // that compares two results must also rule out "".
                found = line;
            }
        }
        return found;
    }

    // Null between Leave and the next Start.
    std::unique_ptr<GMGame> mPlay;
};

TEST_F(GMGameTest, AnOpenScreenFreezesTheBoardTheClockAndTheCounters)
{
    GMGame& play = Start(GMGame::KIND_ADVENTURE, 0, 2);
    Settle();
    Run(1.0f);
    const float left = play.mTimer.GetTimeLeft();
    // Shows that the clock was running before the screen opened; otherwise the equality after the
    // pause would mean nothing.
    EXPECT_LT(left, play.mLevelDef.mTime);
    EXPECT_TRUE(play.OnMessage("menu", 0));
    EXPECT_TRUE(play.IsPaused());
    const std::vector<int> kinds = Kinds();
    Run(5.0f);
    // Compared exactly, since a frozen clock is not touched at all during the 5 s.
    EXPECT_EQ(play.mTimer.GetTimeLeft(), left);
    EXPECT_EQ(Kinds(), kinds);
    EXPECT_EQ(play.GetState(), LevelJudge::PLAYING);
}

TEST_F(GMGameTest, TheFirstVisitOpensOnTheHelpPageThenTheHelpBox)
{
    GMGame& play = Start(GMGame::KIND_ADVENTURE, 0, 0);
    EXPECT_TRUE(play.mFirstVisit);
    EXPECT_EQ(play.GetPage(), PlayScreen::PAGE_HELP);
    EXPECT_TRUE(play.OnMessage("bftt", 0));
    EXPECT_EQ(g2DPopC.mFadeState, zn2DPopC::FADE_OUT);
    // Run does not step the layers' fade, so the test reports the end of the fade-out itself. The
    // page changes at that point and not when the button's code arrives.
    play.OnFadeDone(false, PlayScreen::PAGE_PLAY);
    EXPECT_EQ(play.GetPage(), PlayScreen::PAGE_PLAY);
    EXPECT_EQ(gInterface.GetModal(), &play.mHelpBox);

    // Once the first level is done, no help page.
    mGame->GetStore().GetCurrentProfile().GetProgress().RecordResult(0, 0, 10);
    EXPECT_FALSE(Start(GMGame::KIND_ADVENTURE, 0, 0).mFirstVisit);
    EXPECT_EQ(mPlay->GetPage(), PlayScreen::PAGE_PLAY);
}

TEST_F(GMGameTest, TheQuickGameDrainsFasterAsItGoesOnAndUnendingNeverEnds)
{
    GMGame& quick = Start(GMGame::KIND_QUICK);
    // A quick game takes city 9 and level 9 although Start was given 0 and 0.
    EXPECT_EQ(quick.mCity, 9);
    EXPECT_EQ(quick.mLevel, 9);
    Settle();
    // One frame short of 100 s, so the single frame that follows reaches the point where the rate
    // becomes 0.75.
    quick.mQuickElapsed = 100.0f - 0.05f;
    Run(0.05f);
    EXPECT_FLOAT_EQ(quick.mTimer.mRate, 0.75f);

    GMGame& unending = Start(GMGame::KIND_UNENDING);
    Settle();
    Run(2.0f);
    // After two seconds of play the clock still shows the whole level time, while the profile's
    // unending time has moved on.
    EXPECT_EQ(unending.mTimer.GetTimeLeft(), unending.mLevelDef.mTime);
    EXPECT_EQ(unending.GetState(), LevelJudge::PLAYING);
    EXPECT_GT(mGame->GetStore().GetCurrentProfile().GetUnendingTime(), 1.0f);
}

TEST_F(GMGameTest, AQuickGameTimeOutEntersTheScoreOnlyWhenItMakesTheTable)
{
    HighScoreTable table = mGame->GetStore().GetLocalScores();
    for (int i = 0; i < HighScoreTable::ENTRIES; i++)
    {
        // Fills the table with scores from 5000 up, so that 100 finds no place (slot -1) and 9000
        // goes to the top (slot 0).
        table.Insert("Ann", 5000 + i, 1);
    }
    const struct
    {
        int score;
        int slot;
    } cases[] = {{100, -1}, {9000, 0}};
    // The scores rise from case to case. The profile is kept between them, so each score has to
    // beat the last to be the best one.
    for (const auto& c : cases)
    {
        GMGame& play = Start(GMGame::KIND_QUICK);
        Settle();
        play.mScore.mScore = c.score;
        // With no time left, the next frame is the time-out.
        play.mTimer.SetLevelTime(0.0f);
        Run(0.05f);
        EXPECT_EQ(play.GetState(), LevelJudge::LOST);
        EXPECT_EQ(play.mHiscoreContents.GetSlot(), c.slot) << c.score;
        EXPECT_TRUE(play.mHiscoreContents.HasScoreText());
        EXPECT_EQ(gInterface.GetScreen(), &play.mHiscores);
        // The best score is kept at the time-out, whatever is drawn after.
        EXPECT_EQ(mGame->GetStore().GetCurrentProfile().GetBestQuickScore(), c.score);
    }
}

TEST_F(GMGameTest, TheEndOfALevelGoesToTheMapOrAtTheLastMissingLevelToTheEnd)
{
    // A first win of level 9 in city 0 leaves a message for the map, and winning it again leaves
    // none. Winning the one level still missing, here level 4 of city 3, goes to the end sequence
    // instead.
    const struct
    {
        int city;
        int level;
        bool doneBefore;
        bool allOthersDone;
        znResourceId message;
        int mode;
    } cases[] = {
        {0, 9, false, false, znMakeId('T', 'F', 'R', 'S'), Game::MODE_MAP},
        {0, 9, true, false, 0, Game::MODE_MAP},
        {3, 4, false, true, 0, Game::MODE_END},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.city * 10 + c.level);
        // Progress, map message and end flag outlast a screen, so each case clears what the one
        // before it set.
        mGame->GetStore().GetCurrentProfile().Reset();
        mGame->SetMapMessage(0, 0);
        mGame->SetEndSequence(false);
        LevelProgressTable progress = mGame->GetStore().GetCurrentProfile().GetProgress();
        for (int city = 0; city < LevelProgressTable::CITIES && c.allOthersDone; city++)
        {
            for (int level = 0; level < LevelProgressTable::LEVELS; level++)
            {
                // The case's own level is left open, so winning it is what completes the table.
                if (city != c.city || level != c.level)
                {
                    progress.RecordResult(city, level, 1);
                }
            }
        }
        if (c.doneBefore)
        {
            progress.RecordResult(c.city, c.level, 1);
        }
        GMGame& play = Start(GMGame::KIND_ADVENTURE, c.city, c.level);
        play.mScore.mScore = 700;
        play.SetState(LevelJudge::WON);
        EXPECT_TRUE(play.OnMessage("eolcont", 0));
        // progress was taken before the level was played, and must still show what the screen
        // recorded since.
        EXPECT_TRUE(progress.IsDone(c.city, c.level));
        EXPECT_EQ(mGame->GetMapMessageTitle(), c.message);
        EXPECT_EQ(mGame->IsEndSequence(), c.mode == Game::MODE_END);
        // The switch is just pending here, because the kernel makes it once the fade-out has
        // ended.
        EXPECT_EQ(Kernel().mPendingModeId, c.mode);
    }
}

TEST_F(GMGameTest, TheTraceGivesTheHintAsTheCentresAPlayerClicksAndTheQuickTimeOutWithItsSlot)
{
    TraceFile trace;
    GMGame& play = Start(GMGame::KIND_QUICK);
    EXPECT_EQ(LastLine(trace, "board ").rfind("board 9 9 kind 1 digest ", 0), 0u);
    Settle();
    // Half a second beyond the delay with no move made, so the hint has been given.
    Run(HintRoutine::DELAY + 0.5f);
    int x = 0;
    int y = 0;
    int tx = 0;
    int ty = 0;
    // Without a hint line LastLine gives "", from which sscanf reads nothing, and the test stops
    // here.
    ASSERT_EQ(std::sscanf(LastLine(trace, "hint ").c_str(), "hint %d %d %d %d", &x, &y, &tx, &ty), 4);
    // The centres the trace gives are where the mouse finds the hinted blocks.
    const struct
    {
        int x;
        int y;
        int hintDirection;
    } centres[] = {{x, y, 0}, {tx, ty, -1}};
    // The hint's first block must point in some direction, and the second must have -1. The 0 in
    // the table stands for any direction other than -1.
    for (const auto& c : centres)
    {
        Block* found = nullptr;
        for (Block& block : play.mBlocks.mPool)
        {
            const float size = float(BoardLattice::CELL_SIZE);
            // The point must lie in the block's square and close to its middle: 2 pixels across
            // and 1 down adds up to 3 and passes, 2 and 2 makes 4 and fails.
            if (block.mInUse != 0 && block.mRow < BoardLattice::SPAWN_ROW && c.x >= block.mX &&
                c.x < block.mX + size && c.y >= block.mY && c.y < block.mY + size &&
                std::abs(c.x - int(block.mX) - int(size) / 2) +
                        std::abs(c.y - int(block.mY) - int(size) / 2) <
                    4)
            {
                found = &block;
            }
        }
        ASSERT_NE(found, nullptr) << c.x << " " << c.y;
        EXPECT_EQ(found->mHinted, 1);
        EXPECT_EQ(found->mHintDirection == -1, c.hintDirection == -1);
    }

    play.mScore.mScore = 4321;
    play.mTimer.SetLevelTime(0.0f);
    Run(0.05f);
    EXPECT_EQ(LastLine(trace, "level "), "level lost timeout score 4321");
    EXPECT_EQ(LastLine(trace, "quick "), "quick timeout score 4321 slot 0");
}

TEST_F(GMGameTest, TheSameSeedDealsTheSameFirstBoard)
{
    TraceFile trace;
    std::vector<int> boards[2];
    std::string dealt[2];
    for (int run = 0; run < 2; run++)
    {
        // A new Game for each run, because every board takes the next seed: a second board of the
        // same game would be dealt from 4, not 3. The old screen and tips end first, and the
        // levels and tips are then loaded again for the new game.
        Leave();
        gTutorial->Term();
        mGame = std::make_unique<Game>();
        mGame->HandleParameter("seed", "3");
        ASSERT_TRUE(mGame->GetLevels().Load());
        ASSERT_TRUE(gTutorial->Init());
        // Whatever was drawn before (particles, frames), the deal is the seed's.
        for (int i = 0; i < run * 7; i++)
        {
            // The first run draws nothing here and the second draws 7 numbers, so the generator is
            // in a different state before each deal.
            znMath::Rand();
        }
        Start(GMGame::KIND_QUICK);
        // Taken before any frame has run, so this is the deal itself.
        boards[run] = Kinds();
        dealt[run] = LastLine(trace, "board ");
    }
    EXPECT_EQ(boards[0], boards[1]);
    EXPECT_NE(dealt[0], "");
    EXPECT_EQ(dealt[0], dealt[1]);
    // Two boards of empty cells would also be equal, so at least one cell must hold a block.
    EXPECT_NE(std::count(boards[0].begin(), boards[0].end(), -1), int(boards[0].size()));
}

} // namespace
