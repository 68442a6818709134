// The tips: one at a time, the small one closing by itself on the play
// screen, a special block explaining itself once when hovered, and the
// block drawn only in a special block's tip.

#include <cstring>

#include "game/Block.h"
#include "game/MngBlocks.h"
#include "game/MngTutorial.h"
#include "tests/engine/sys/TraceFile.h"
#include "tests/game/BoardFakes.h"
#include "tests/game/GameFixture.h"

namespace
{

class TutorialTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        UseContent();
        // Init comes after the content is in use, and the screen gets its board before the game
        // gets the screen.
        ASSERT_TRUE(gTutorial->Init());
        mScreen.mBoard = &mBoard;
        mGame->SetPlayScreen(&mScreen);
    }

    void TearDown() override
    {
        // The tutorial is shut down before the game fixture it was set up on.
        gTutorial->Term();
        GameFixture::TearDown();
    }

    void Run(float seconds, float dt = 0.05f)
    {
        // Steps in small frames like the game does, since one large step would skip the fading and
        // waiting stages the tests look at.
        for (float t = 0.0f; t < seconds; t += dt)
        {
            gTutorial->Refresh(dt);
        }
    }

    // The tip's text, its lines joined.
    static std::string TextOf(const znScreen& screen)
    {
        std::string text;
        for (int i = 0; i < screen.mTextCount; i++)
        {
            // A space between lines lets a test search for a phrase without knowing where it was
            // wrapped.
            text += std::string(i > 0 ? " " : "") + screen.mTexts[i].mText;
        }
        return text;
    }

    Block* Hover(int index, int kind, int type)
    {
        // Uses a block from the board's own pool. The block is returned so that a test can move
        // the hover away and later put it back on the same one.
        Block& block = mBoard.mPool[index];
        block.Reset(&mBoard);
        block.SetKind(kind);
        block.SetType(type);
        mBoard.mHovered = &block;
        return &block;
    }

    // Draw commands of the tip's own layer in one frame.
    int BlockCommands()
    {
        // Counts one frame only. The tip's text is not in this layer, so 0 means that no block was
        // drawn.
        gTutorial->mLayer.Clear();
        gTutorial->Draw();
        return gTutorial->mLayer.mCount;
    }

    FakePlayScreen mScreen;
    MngBlocks mBoard;
};

TEST_F(TutorialTest, ATipAskedForWhileOneShowsIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(gTutorial->ShowTip(MngTutorial::TOPIC_FIRST_LEVEL, false));
    const std::string shown = TextOf(gTutorial->mSmall);
    EXPECT_NE(shown.find("Clear the blocks"), std::string::npos);

    EXPECT_FALSE(gTutorial->ShowSpecialTip(2, BLOCK_TYPE_WILDCARD, false));
    EXPECT_FALSE(gTutorial->ShowSpecialTip(2, BLOCK_TYPE_WILDCARD, true));
    EXPECT_FALSE(gTutorial->ShowTip(MngTutorial::TOPIC_CLOCK, true));
    EXPECT_EQ(gTutorial->GetTopic(), MngTutorial::TOPIC_FIRST_LEVEL);
    EXPECT_EQ(gTutorial->GetScreen(), &gTutorial->mSmall);
    EXPECT_EQ(TextOf(gTutorial->mSmall), shown);
    // The refused calls asked for the big screen too, so it must not have been filled in advance.
    EXPECT_EQ(gTutorial->mBig.mTextCount, 0);
}

TEST_F(TutorialTest, TipsWaitForThePlayPageAndTheBlockedCellHasNone)
{
    // Asked for on the play page, so the refusal comes from the block type alone.
    EXPECT_FALSE(gTutorial->ShowSpecialTip(0, BLOCK_TYPE_BLOCKED, false));
    mScreen.mPage = PlayScreen::PAGE_HELP;
    EXPECT_FALSE(gTutorial->ShowTip(MngTutorial::TOPIC_CLOCK, false));
    EXPECT_FALSE(gTutorial->IsShowing());
    mScreen.mPage = PlayScreen::PAGE_PLAY;
    EXPECT_TRUE(gTutorial->ShowSpecialTip(0, BLOCK_TYPE_TIME_BONUS, true));
    EXPECT_NE(TextOf(gTutorial->mBig).find("Clock block"), std::string::npos);
}

TEST_F(TutorialTest, OnThePlayScreenOnlyTheSmallTipClosesAfterFiveSecondsShown)
{
    struct Row
    {
        bool big;
        bool playScreen;
        bool closes;
    };
    const Row rows[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "big " << row.big << " play screen " << row.playScreen);
        // Without a play screen the same small tip has to wait for the player.
        mGame->SetPlayScreen(row.playScreen ? &mScreen : nullptr);
        ASSERT_TRUE(gTutorial->ShowTip(MngTutorial::TOPIC_CLOCK, row.big));
        // 0.3 s of fading in, then 5 s read.
        Run(5.2f);
        // At 5.2 seconds the tip is still short of 0.3 + 5 = 5.3; the next 0.2 seconds take it
        // past that.
        EXPECT_FALSE(gTutorial->GetScreen()->mClosing);
        Run(0.2f);
        EXPECT_EQ(gTutorial->GetScreen()->mClosing, row.closes);
        // Long enough for a closing tip to disappear, and to show that the others do not close by
        // themselves.
        Run(60.0f);
        EXPECT_EQ(gTutorial->IsShowing(), !row.closes);
        // Closes the tips that stayed open, since the next row's ShowTip would be refused while
        // one shows. In the first row there is no tip left to close.
        gTutorial->OnMessage("closetut", 0);
        Run(1.0f);
        EXPECT_FALSE(gTutorial->IsShowing());
    }
}

TEST_F(TutorialTest, TheTraceHasATipWhenItShowsAndWhenItHasClosedNotWhenItIsRefused)
{
    TraceFile trace;
    ASSERT_TRUE(gTutorial->ShowSpecialTip(1, BLOCK_TYPE_TIME_BONUS, true));
    EXPECT_FALSE(gTutorial->ShowTip(MngTutorial::TOPIC_CLOCK, false));
    Run(1.0f);
    gTutorial->OnMessage("closetut", 0);
    Run(1.0f);
    std::vector<std::string> tips = trace.Lines();
    // Other parts write to the trace as well, so just the lines that start with "tip " are kept.
    // The refused tip would appear as a third line.
    std::erase_if(tips, [](const std::string& line) { return line.rfind("tip ", 0) != 0; });
    EXPECT_EQ(tips,
              (std::vector<std::string>{
                  "tip shown topic " + std::to_string(MngTutorial::TOPIC_SPECIAL) + " big", "tip closed"}));
}

TEST_F(TutorialTest, ASpecialBlockHoveredForASecondExplainsItselfOnce)
{
    // A block whose type equals its kind is a plain one; hovering it for three seconds brings no
    // tip.
    Hover(0, 3, 3);
    Run(3.0f);
    EXPECT_FALSE(gTutorial->IsShowing());

    Block* const special = Hover(1, 4, BLOCK_TYPE_SCORE_BONUS);
    Run(0.9f);
    EXPECT_FALSE(gTutorial->IsShowing());
    Run(0.2f);
    ASSERT_TRUE(gTutorial->IsShowing());
    EXPECT_EQ(gTutorial->GetTopic(), MngTutorial::TOPIC_SPECIAL);
    EXPECT_NE(TextOf(gTutorial->mSmall).find("Score block"), std::string::npos);
    // The small tip closes after about 5.3 seconds. The block stays hovered for well over another
    // second, yet must not explain itself again.
    Run(8.0f);
    EXPECT_FALSE(gTutorial->IsShowing());
    Run(3.0f);
    EXPECT_FALSE(gTutorial->IsShowing());

    // Moving off the block arms it again: the next full second on the same block shows the tip
    // once more.
    mBoard.mHovered = nullptr;
    Run(0.1f);
    mBoard.mHovered = special;
    Run(1.2f);
    EXPECT_TRUE(gTutorial->IsShowing());
}

TEST_F(TutorialTest, ATextTipAfterASpecialOneDrawsNoBlock)
{
    ASSERT_TRUE(gTutorial->ShowSpecialTip(1, BLOCK_TYPE_FIXED, false));
    EXPECT_GT(BlockCommands(), 0);
    // A text tip takes the place of the special tip still showing, where ShowTip would be refused.
    // The block of the old tip must go with it, or it would be drawn beside the new text.
    ASSERT_TRUE(gTutorial->ShowTextTip(znMakeId('G', 'M', 'A', 'D')));
    EXPECT_EQ(gTutorial->GetTopic(), MngTutorial::TOPIC_NONE);
    EXPECT_EQ(BlockCommands(), 0);
    // A second text tip is refused while the first one shows, and the text stays.
    EXPECT_FALSE(gTutorial->ShowTextTip(znMakeId('G', 'M', 'A', 'D')));
    EXPECT_NE(TextOf(gTutorial->mSmall).find("ten cities"), std::string::npos);
}

} // namespace
