// What the .dlg and .itf readers make of lines past the capacities, of bad
// numbers and of keys that only start like known ones.

#include <gtest/gtest.h>
#include <string>

#include "engine/interface/znKeyedLineReader.h"
#include "engine/interface/znScreen.h"
#include "tests/engine/interface/ScreenFixture.h"

namespace
{

// Builds on the shared screen fixture and adds a generator for numbered lines, so a table row can
// hold one line format and still fill a list past its capacity.
class znScreenFileTest : public ScreenFixture
{
protected:
    // The line once more than the capacity, numbered.
    static std::string Repeated(const char* format, int times)
    {
        // The index goes into the format's one %d, which keeps names apart: "c c%d 0 0" with 2
        // times gives "c c0 0 0" and "c c1 0 0". A format needs exactly one %d, because one int is
        // passed.
        std::string lines;
        for (int i = 0; i < times; ++i)
        {
            char line[128];
            snprintf(line, sizeof(line), format, i);
            lines += line;
            lines += "\n";
        }
        return lines;
    }
};

// Three lines more than fit are loaded for each kind. The load still succeeds and the counter
// stops at the capacity, so surplus lines are no error.
TEST_F(znScreenFileTest, LinesPastACapacityAreDropped)
{
    // A pointer to member lets one loop read a different counter for each row. "bt" and "bts"
    // lines share one counter and so one capacity.
    const struct
    {
        const char* line;
        int znScreen::*count;
        int capacity;
    } cases[] = {
        {"bt b%d 0 0 B", &znScreen::mButtonCount, znScreen::BUTTON_COUNT},
        {"bts b%d 0 0 80 B", &znScreen::mButtonCount, znScreen::BUTTON_COUNT},
        {"c c%d 0 0", &znScreen::mCheckBoxCount, znScreen::CHECK_BOX_COUNT},
        {"e e%d 0 0 100 8", &znScreen::mEditFieldCount, znScreen::EDIT_FIELD_COUNT},
        {"l l%d 0 0 100 3 5", &znScreen::mListCount, znScreen::LIST_COUNT},
        {"m m%d 0 0 0 0 10 10 0 0", &znScreen::mMenuItemCount, znScreen::MENU_ITEM_COUNT},
        {"t 0 %d 0 T", &znScreen::mTextCount, znScreen::TEXT_COUNT},
        {"r missing%d.tga", &znScreen::mBackgroundCount, znScreen::BACKGROUND_COUNT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        // A new screen for each row, so no count carries over from the row before.
        znScreen screen;
        ASSERT_TRUE(LoadScreen(screen, Repeated(c.line, c.capacity + 3)));
        EXPECT_EQ(screen.*c.count, c.capacity);
    }
}

// For a refused line the expected value is what the screen holds without it: -1 for the background
// index, 0 for a count, DEFAULT_WIDTH for the width. Two rows are accepted instead: "b 1 ..."
// gives index 1, and the width 2147483647 is held at 100000.
TEST_F(znScreenFileTest, BadValuesDropTheirLine)
{
    const struct
    {
        const char* line;
        int znScreen::*field;
        int expected;
    } cases[] = {
        {"b 2 0 0 10 10 0 0", &znScreen::mBackgroundIndex, -1},
        {"b -1 0 0 10 10 0 0", &znScreen::mBackgroundIndex, -1},
        {"b 0 10 10 5 20 0 0", &znScreen::mBackgroundIndex, -1},
        {"b 1 0 0 10 10 3 4", &znScreen::mBackgroundIndex, 1},
        {"l list 0 0 100 3 100000", &znScreen::mListCount, 0},
        {"l list 0 0 100 3 -1", &znScreen::mListCount, 0},
        {"s -4 10", &znScreen::mWidth, znScreen::DEFAULT_WIDTH},
        {"s 2147483647 8", &znScreen::mWidth, 100000},
        {"bts b 0 0 -5 B", &znScreen::mButtonCount, 0},
        {"bt b 0", &znScreen::mButtonCount, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        znScreen screen;
        // The load returns true even when its only line is refused: a bad line costs itself, not
        // the file.
        ASSERT_TRUE(LoadScreen(screen, std::string(c.line) + "\n"));
        EXPECT_EQ(screen.*c.field, c.expected);
    }
}

// "btx" and "tbx" begin like the keys "bt" and "tb" but must match neither. Matching by prefix
// would add a third button and a third text.
TEST_F(znScreenFileTest, AKeyIsTheWholeFirstWord)
{
    znScreen screen;
    // The last line starts with a tab, has two spaces after its key and ends in "\r\n". None of
    // these may end up in the title.
    ASSERT_TRUE(LoadScreen(screen, "bts wide 10 20 200 Wide one\n"
                                   "bt plain 10 20 Plain\n"
                                   "btx odd 1 2 Odd\n"
                                   "tbx 1 2 0 Odd\n"
                                   "t 1 2 1 Thin\n"
                                   "tb 1 2 2 Bold\n"
                                   "\tti  The title\r\n"));
    ASSERT_EQ(screen.mButtonCount, 2);
    EXPECT_EQ(screen.mButtons[0].mWidth, 200);
    EXPECT_STREQ(screen.mButtons[0].mText, "Wide one");
    // A "bt" line has no width field, unlike "bts", so the button gets the default.
    EXPECT_EQ(screen.mButtons[1].mWidth, znButton::DEFAULT_WIDTH);
    EXPECT_EQ(TextsOf(screen), (std::vector<std::string>{"Thin", "Bold"}));
    EXPECT_FALSE(screen.mTexts[0].mBold);
    EXPECT_TRUE(screen.mTexts[1].mBold);
    // The third number of a text line is its alignment: the 2 in "tb 1 2 2 Bold" means right.
    EXPECT_EQ(screen.mTexts[1].mAlignment, znTextLine::ALIGN_RIGHT);
    EXPECT_STREQ(screen.mTitle.mText, "The title");
}

TEST_F(znScreenFileTest, ItfNamesAndTextIdsAreCutToTheirSize)
{
    // The first two names have 16 characters or more and their lines are refused, so "short"
    // becomes button 0 and "huge" button 1. Text and image ids are cut to four characters instead:
    // "MBCAXYZW" is read as MBCA, which gives "Cancel", and "BRIKEXTRA" as BRIK.
    WriteWholeFile("mode.itf", "bt averyveryverylongbuttonname 1 2 3 MBOK\n"
                               "bt sixteenletters!! 1 2 3 MBOK\n"
                               "bt short 1 2 3 MBCAXYZW\n"
                               "bg BRIKEXTRA\n"
                               "bt huge 2147483647 20 2147483647 MBOK\n");
    ASSERT_TRUE(gInterface.LoadItf("mode.itf", nullptr));
    // The width 2147483647 is held at the reader's limit rather than refused.
    EXPECT_EQ(gInterface.mButtons[1].mWidth, znKeyedLineReader::NUMBER_LIMIT);
    // Draws while the oversized button is still visible, so the drawing code has to cope with a
    // width at the limit.
    gInterface.Draw();
    gInterface.mButtons[1].mHidden = true;
    EXPECT_STREQ(gInterface.mButtons[0].mName, "short") << "the names too long for a button are dropped";
    EXPECT_STREQ(gInterface.mButtons[0].mText, "Cancel");
    EXPECT_TRUE(gInterface.mButtons[1].mHidden);
    EXPECT_EQ(gInterface.mBackground, gResource.GetImage(znMakeId('B', 'R', 'I', 'K')));
}

// A failed load returns false and leaves nothing half filled: no buttons or texts on the screen,
// no background in the interface.
TEST_F(znScreenFileTest, MissingFilesLeaveEmptyScreensAndInterfaces)
{
    znScreen screen;
    EXPECT_FALSE(screen.Load("none.dlg", &mListener, 0, -1, -1, 0));
    EXPECT_EQ(screen.mButtonCount, 0);
    EXPECT_EQ(screen.mTextCount, 0);
    EXPECT_FALSE(gInterface.LoadItf("none.itf", &mListener));
    EXPECT_EQ(gInterface.mBackground, nullptr);
    // An empty name must find nothing, even though no button has been loaded to compare it with.
    EXPECT_EQ(gInterface.FindButton(""), nullptr);
}

} // namespace
