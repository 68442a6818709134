/*
 * Exercises the single controls: button, edit field, menu item, list box and check box. The button
 * and the check box live in the global interface's arrays and are driven by whole frames with a
 * simulated mouse, so that their sounds and messages take the normal route. The others are local
 * objects whose Update is called directly with a time step and a key or mouse state. Rectangles
 * include their right and bottom edges, so the tests probe the last pixel inside and the first one
 * outside.
 */
#include <gtest/gtest.h>
#include <string>

#include "engine/interface/znEditField.h"
#include "engine/interface/znListBox.h"
#include "engine/interface/znMenuItem.h"
#include "tests/engine/interface/InterfaceFixture.h"

namespace
{

class znControlsTest : public InterfaceFixture
{
};

TEST_F(znControlsTest, AGlobalButtonSoundsOncePerEntryAndCallsItsListenerInTheUpdateOfTheClick)
{
    znButton& button = gInterface.mButtons[0];
    // A width of 0 selects the default width, here 150, so the button covers x 100 to 250 and y
    // 100 to 138.
    button.Init("go", 100, 100, 0, "Go", &mListener, 7);
    ASSERT_EQ(button.mWidth, znButton::DEFAULT_WIDTH);

    Frame(0.01f, 10, 10);
    Frame(0.01f, 120, 110);
    Frame(0.01f, 130, 110);
    Frame(0.01f, 250, 138);
    EXPECT_EQ(HoverSounds(), 1) << "still inside, edges included";
    // One pixel past the right edge counts as leaving, which arms the hover sound for the next
    // entry.
    Frame(0.01f, 251, 110);
    Frame(0.01f, 120, 110);
    EXPECT_EQ(HoverSounds(), 2);
    EXPECT_TRUE(mListener.mCodes.empty());

    Click(120, 110);
    // The message must arrive in the same Refresh that sees the click, with no further frame
    // needed.
    EXPECT_EQ(mListener.mCodes, std::vector<std::string>{"go"});
    EXPECT_EQ(mListener.mValues, std::vector<int>{7});
    EXPECT_EQ(ClickSounds(), 1);
}

TEST_F(znControlsTest, EditFieldTakesTypedKeysWithinItsRules)
{
    // A maximum length of 0 sets no limit of its own, and whatever the maximum, the text stops at
    // 64 characters. The last case types 66 keys with a maximum of 100 and loses X and Y.
    const struct
    {
        const char* what;
        int maxLength;
        bool alphanumericOnly;
        const char* keys;
        const char* text;
    } cases[] = {
        {"max length 8 takes 8, not the ninth", 8, false, "abcdefghi", "abcdefgh"},
        {"backspace on empty does nothing", 8, false, "\b\bab\bc", "ac"},
        {"alphanumeric filter", 0, true, "a-b c9!", "abc9"},
        {"tab and return add nothing", 0, false, "a\tb\rc", "abc"},
        {"64 at most", 100, false, "0123456789012345678901234567890123456789012345678901234567890123XY",
         "0123456789012345678901234567890123456789012345678901234567890123"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        znEditField field;
        // Wide enough that no width limit applies: unknown glyphs advance 8.
        field.Init("name", 1000, 100, 2000, c.maxLength);
        field.mAlphanumericOnly = c.alphanumericOnly;
        field.mFocus = true;
        for (const char* key = c.keys; *key != 0; ++key)
        {
            // One Update takes one key, so the string is typed a character per call.
            field.Update(0.01f, *key);
        }
        EXPECT_STREQ(field.mText, c.text);
    }
}

TEST_F(znControlsTest, EditFieldStopsBeforeTheTextReachesItsWidthAndIgnoresKeysWithoutFocus)
{
    znEditField field;
    // 8 per character; stops before width - half the style width (15): 45.
    field.Init("name", 100, 100, 60, 0);
    field.Update(0.01f, 'a');
    EXPECT_STREQ(field.mText, "") << "no focus";
    field.mFocus = true;
    for (int i = 0; i < 10; ++i)
    {
        field.Update(0.01f, 'a');
    }
    // Five characters are 40 wide and still fit below 45; a sixth would make 48 and is refused.
    EXPECT_STREQ(field.mText, "aaaaa");
}

TEST_F(znControlsTest, MenuItemHoverRisesFullInAFifthOfASecondAndEmptiesInATenthAfterLeaving)
{
    znMenuItem item;
    znImage* const skin = gResource.GetImage(znMakeId('I', 'N', 'T', 'R'));
    item.Init("item", 100, 100, 20, 10, nullptr, 0, 0, skin, 5, 6, &mListener, 0);
    // The offset moves the area that reacts as well as the picture: it spans x 110 to 130 and y
    // 100 to 110, so (130, 110) is its last corner.
    item.mOffsetX = 10;
    // At 0.05 seconds a step, four updates make the rise of 0.2 seconds and two make the fall of
    // 0.1.
    const float step = 0.05f;
    item.Update(step, 130, 110, false);
    item.Update(step, 130, 110, false);
    EXPECT_LT(item.mHover, 1.0f);
    item.Update(step, 130, 110, false);
    item.Update(step, 130, 110, false);
    EXPECT_EQ(item.mHover, 1.0f);

    item.Draw(0.5f);
    ASSERT_EQ(gInterface.mFront.mCount, 1);
    EXPECT_EQ(Queued(gInterface.mFront)[0], (std::vector<int>{5, 6, 20, 10, 110, 100}));
    EXPECT_EQ(gInterface.mFront.mCommands[0].mColor >> 24, 127u) << "half alpha, full hover";

    // x 131 is one pixel outside, so the first step only lowers the hover and the second brings it
    // to 0.
    item.Update(step, 131, 110, false);
    EXPECT_GT(item.mHover, 0.0f) << "just outside";
    item.Update(step, 131, 110, false);
    EXPECT_EQ(item.mHover, 0.0f);
    gInterface.mFront.Clear();
    item.Draw(1.0f);
    // An item without any hover queues nothing at all.
    EXPECT_EQ(gInterface.mFront.mCount, 0);
}

TEST_F(znControlsTest, ListOfFiveRowsThreeVisibleScrollsDownUntilItsFirstVisibleRowIsTwo)
{
    znListBox list;
    list.Init("list", 100, 100, 8, 300, 3);
    for (const char* row : {"one", "two", "three", "four", "five"})
    {
        ASSERT_TRUE(list.AddRow(row));
    }
    // Arrows at (x + width - 50, y + 20) and (x + width - 50, y + 3 x 30 - 20).
    const int downX = 350 + 10;
    const int downY = 170 + 10;
    // Five rows with three visible allow a first row of at most 5 - 3 = 2. The update without a
    // click brings the arrow flags up to date before they are checked, and the click that follows
    // takes effect for the next pass. The third click finds the down arrow hidden.
    for (int first = 0; first < 3; ++first)
    {
        SCOPED_TRACE(first);
        list.Update(0.01f, 0, 0, false);
        EXPECT_EQ(list.mFirstVisible, first);
        EXPECT_EQ(list.mDownShown, first < 2);
        EXPECT_EQ(list.mUpShown, first > 0);
        list.Update(0.01f, downX, downY, true);
    }
    EXPECT_EQ(list.mFirstVisible, 2) << "a click on the hidden arrow does nothing";

    // Rows are 30 high, picked 17 pixels above the mouse: y 147 is row 1 of
    // those visible, that is row 3.
    list.Update(0.01f, 120, 100 + 17 + 30, true);
    EXPECT_EQ(list.mSelected, 3);
    // (207 - 17 - 100) / 30 is 3, one past the visible rows 0 to 2, so the selection stays as it
    // was.
    list.Update(0.01f, 120, 100 + 17 + 90, true);
    EXPECT_EQ(list.mSelected, 3) << "below the visible rows";
}

TEST_F(znControlsTest, CheckBoxTogglesOnAClickInsideItsStyleRectangleOnly)
{
    znCheckBox& box = gInterface.mCheckBoxes[0];
    unsigned char state = 0;
    // Style 30 x 38, centred at (200, 200): (185, 181) to (215, 219).
    box.Init("sfx", 200, 200, &state);
    // The two accepted clicks hit opposite corners, (185, 181) and (215, 219), which shows that
    // all four edges belong to the box.
    Click(185, 181);
    EXPECT_EQ(state, 1);
    Click(216, 200);
    EXPECT_EQ(state, 1);
    // A disabled box ignores even a click at its centre and keeps its state.
    box.mDisabled = true;
    Click(200, 200);
    EXPECT_EQ(state, 1);
    box.mDisabled = false;
    Click(215, 219);
    EXPECT_EQ(state, 0);
}

} // namespace
