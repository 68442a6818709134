/*
 * Checks the lines of the level tally at chosen moments after its start. LinesAt() builds a new
 * tally for each call and advances it in a single step, so every time is counted from the start
 * and no case depends on the one before. City and level are counted from 0 in the figures and from
 * 1 in the title, which turns 2 and 6 into "Level 3 - 7".
 */
#include "game/LevelTally.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/game/ScopedTexts.h"
#include "tests/game/TextPrints.h"

namespace
{

typedef std::vector<std::string> Lines;

// A dialog at (150, 100), 500 wide: its middle is at x 400.
Lines LinesAt(float t, int best)
{
    TallyFigures figures;
    figures.city = 2;
    figures.level = 6;
    figures.score = 1000;
    figures.bonus = 400;
    figures.best = best;
    LevelTally tally;
    tally.Start(figures);
    tally.Advance(t);
    TextPrint prints[LevelTally::MAX_LINES];
    return Describe(prints, tally.Lines(150, 100, 500, prints));
}

class LevelTallyTest : public ::testing::Test
{
protected:
    // Texts with a conversion in them are printed as they are.
    ScopedTexts mTexts{"SMSC Score:\nSMTB Bonus %s:\nSBST Best: \nSHSC New best!\n"};
};

const std::string TITLE = "SC 400,230 Level 3 - 7";

TEST_F(LevelTallyTest, LinesComeAndGoAndTheBonusCountsIntoTheScore)
{
    const struct
    {
        float t;
        Lines lines;
    } cases[] = {
        {0.9f, {TITLE}},
        {1.1f, {TITLE, "SL 300,260 Score:   001000"}},
        {2.0f, {TITLE, "SL 300,260 Score:   001000"}},
        {2.1f, {TITLE, "SL 300,260 Score:   001000", "SL 300,290 Bonus %s:   000400"}},
        {3.0f, {TITLE, "SL 300,260 Score:   001000", "SL 300,290 Bonus %s:   000400"}},
        {4.0f, {TITLE, "SL 300,260 Score:   001200", "SL 300,290 Bonus %s:   000200"}},
        {5.5f, {TITLE, "SL 300,260 Score:   001400", "SL 300,290 Bonus %s:   000000"}},
        {5.6f, {TITLE, "SL 300,260 Score:   001400"}},
        {5.7f, {TITLE, "SL 300,260 Score:   001400"}},
        {5.8f, {TITLE, "SL 300,260 Score:   001400", "SC 400,295 Best: 1500"}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LinesAt(c.t, 1500), c.lines) << "at " << c.t << " s";
    }
}

TEST_F(LevelTallyTest, AScoreWithItsBonusThatReachesTheBestIsANewBest)
{
    // The best is compared with 1000 + 400 = 1400: a best of 1401 stands, while an equal one
    // already counts as beaten.
    const struct
    {
        int best;
        std::string line;
    } cases[] = {
        {1401, "SC 400,295 Best: 1401"},
        {1400, "SC 400,295 New best!"},
        {0, "SC 400,295 New best!"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LinesAt(5.8f, c.best).back(), c.line) << c.best;
    }
}

} // namespace
