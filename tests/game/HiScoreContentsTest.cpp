/*
 * Plays out the end of a timed game against a small store of profiles and scores, then checks what
 * was stored and what would be printed. RecordTimeOut() comes first in each test: it enters the
 * score in the local table, raises the profile's best and prepares the score text. Printed() then
 * turns the prints into strings, so a test can compare position, style and text at once. The store
 * and the contents object are shared by all steps of a test, and loops over cases refill the store
 * themselves.
 */
#include "game/HiScoreContents.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/ProfileStore.h"
#include "tests/game/TextPrints.h"

namespace
{

typedef std::vector<std::string> Lines;

class HiScoreContentsTest : public ::testing::Test
{
protected:
    // Profile 1, "Kim", is playing with a best of 900; the local table
    // holds 2000 and 800, the online one Ann's 500.
    void SetUp() override
    {
        mStore.SetCurrentProfileIndex(1);
        mStore.GetProfile(1).SetName("Kim");
        mStore.GetProfile(1).SetBestQuickScore(900);
        mStore.GetLocalScores().Clear();
        mStore.GetLocalScores().Insert("Ada", 2000, 0);
        mStore.GetLocalScores().Insert("Bo", 800, 2);
        mStore.GetOnlineScores().Set(0, "Ann", 500, 0);
    }

    Lines Printed()
    {
        TextPrint prints[HiScoreContents::MAX_PRINTS];
        // Prints() is an argument here, so it has filled the array before Describe() starts
        // reading it, and its result is passed on as the second argument.
        return Describe(prints, mContents.Prints(mStore, prints));
    }

    ProfileStore mStore;
    HiScoreContents mContents;
};

// With 2000 and 800 in the table, 500 lands in slot 2 and leaves the best at 900, while 1200 lands
// in slot 1 and raises it. A score of 900 only equals the old best, yet already gets the best
// score text.
TEST_F(HiScoreContentsTest, TheTimeOutEntersTheLocalTableAndRecordsTheBestBeforeAnythingIsDrawn)
{
    const struct
    {
        int score;
        int slot;
        int best;
        const char* text;
    } cases[] = {
        {500, 2, 900, "Your score is: 500. Your best score is: 900."},
        {900, 1, 900, "Your score is: 900. This is your best score!"},
        {1200, 1, 1200, "Your score is: 1200. This is your best score!"},
    };
    for (const auto& c : cases)
    {
        // GoogleTest runs SetUp() once per test, so it is called again to give each case the same
        // table and a best of 900.
        SetUp();
        mContents.RecordTimeOut(mStore, c.score);
        EXPECT_EQ(mContents.GetSlot(), c.slot) << c.score;
        EXPECT_EQ(mStore.GetLocalScores().GetScore(c.slot), c.score) << c.score;
        EXPECT_EQ(mStore.GetLocalScores().GetValue(c.slot), 1) << c.score;
        EXPECT_EQ(mStore.GetProfile(1).GetBestQuickScore(), c.best) << c.score;
        EXPECT_STREQ(mContents.GetScoreText(), c.text);
        EXPECT_TRUE(mContents.IsTimedOut());
        EXPECT_TRUE(mContents.HasScoreText());
    }
}

TEST_F(HiScoreContentsTest, TheTablesShowRanksNamesAndScoresWithTheNewEntryHighlighted)
{
    mContents.RecordTimeOut(mStore, 1200);
    const Lines printed = Printed();
    // Ten rows of six prints, rank, name and score for the online and then the local table, plus
    // the score text.
    ASSERT_EQ(printed.size(), 61u);
    // Row 1 of both tables, then row 2, and the score text last.
    const Lines expected = {
        "SL 50,180  1.",  "SL 75,180 Ann",  "NF 285,180 x0.6      500",
        "SL 415,180  1.", "SL 440,180 Ada", "NF 650,180 x0.6     2000",
        "SL 50,205  2.",  "SL 75,205 -",    "NF 285,205 x0.6        0",
        "SL 415,205  2.", "NL 440,205 Kim", "NF 650,205 x0.6     1200",
    };
    EXPECT_EQ(Lines(printed.begin(), printed.begin() + 12), expected);
    // Six prints a row and 25 pixels between rows: index 6 * 2 + 4 is the local name in the third
    // row, at y 180 + 2 * 25 = 230.
    EXPECT_EQ(printed[6 * 2 + 4], "SL 440,230 Bo");
    EXPECT_EQ(printed[6 * 9 + 3], "SL 415,405 10.");
    EXPECT_EQ(printed.back(), "SC 400,500 Your score is: 1200. This is your best score!");
}

TEST_F(HiScoreContentsTest, AScoreBelowTheWholeTableLeavesItAndHighlightsNothing)
{
    for (int slot = 0; slot < HighScoreTable::ENTRIES; ++slot)
    {
        mStore.GetLocalScores().Set(slot, "Top", 5000, 0);
    }
    mContents.RecordTimeOut(mStore, 100);
    EXPECT_EQ(mContents.GetSlot(), -1);
    EXPECT_EQ(mStore.GetLocalScores().GetScore(9), 5000);
    for (const std::string& line : Printed())
    {
        EXPECT_NE(line.substr(0, 2), "NL") << line;
    }
}

TEST_F(HiScoreContentsTest, TheScoreTextShowsOnlyRightAfterTheTimeOut)
{
    const struct
    {
        void (HiScoreContents::*open)();
        bool timedOut;
    } opens[] = {
        {&HiScoreContents::OpenFromTimeOutBox, true},
        {&HiScoreContents::OpenFromPlayPage, false},
        {&HiScoreContents::ClearFlags, false},
    };
    for (const auto& open : opens)
    {
        // Without the refill, the 1200 from the case before would still be in the table and
        // compete with the new one for the second row.
        SetUp();
        mContents.RecordTimeOut(mStore, 1200);
        (mContents.*open.open)();
        EXPECT_EQ(mContents.IsTimedOut(), open.timedOut);
        EXPECT_FALSE(mContents.HasScoreText());
        const Lines printed = Printed();
        EXPECT_EQ(printed.size(), 60u);
        EXPECT_EQ(printed[10], "NL 440,205 Kim") << "the last entry stays highlighted";
    }
}

} // namespace
