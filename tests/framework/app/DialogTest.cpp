/*
 * Builds dialogs with no application, then reads their public fields and the calls recorded by a
 * test font and a test image, so each expected number can be worked out by hand. The fixture
 * supplies a widget manager with a fixed screen size, which the drag limits and the stacking order
 * depend on. A dialog is a local of its test and the manager holds plain pointers, so a test that
 * adds a dialog removes it again. Label colours are shared by all dialogs and outlive them, so the
 * fixture resets them after each test. The last test draws a single button without a dialog or a
 * manager.
 */
#include "framework/app/Dialog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/DialogButton.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/Graphics.h"
#include "tests/framework/graphics/RecordingFont.h"
#include "tests/framework/graphics/RecordingImage.h"

namespace
{

using Tern::Color;
using Tern::Dialog;
using Tern::DialogButton;
using Tern::RecordingFont;
using Tern::RecordingImage;

// Dialogs without an application, in an 800 x 600 manager, their fonts the
// recording font (ascent 12, height 16, ascent padding 2, line spacing 19).
class DialogTest : public ::testing::Test
{
protected:
    // The drag limits follow from this size: a dialog 400 wide may go as far right as 800 - 400 +
    // 8 = 408.
    DialogTest() : mManager(nullptr) { mManager.SetScreenSize(800, 600); }
    // Without this, a test that made a dialog without a button image would leave black labels to
    // the tests after it.
    ~DialogTest() override { Dialog::ResetSharedColors(); }

    static void UseRecordingFonts(Dialog* dialog)
    {
        // The font dies when this function returns, so the dialog has to keep copies. Tests
        // therefore look for recorded draws in the dialog's own font pointers.
        RecordingFont font(10);
        dialog->SetHeaderFont(&font);
        dialog->SetLinesFont(&font);
    }

    Tern::WidgetManager mManager;
};

TEST_F(DialogTest, PreferredHeightCountsInsetsTextsAndButtons)
{
    struct Case
    {
        const char* header;
        const char* lines;
        const char* footer;
        int mode;
        int height;
    };
    // An empty dialog is 48 high and a button row adds 32. A header adds 14, the font's height 16
    // less its padding 2, and a footer text adds the line spacing 19 and 8. The last case adds a
    // gap of 10, one wrapped line of 14 and another 8 before the buttons, 126 in all.
    const Case cases[] = {
        {"", "", "", 0, 48},
        {"", "", "", Dialog::BUTTONS_OK_CANCEL, 80},
        {"", "", "Go", Dialog::BUTTONS_FOOTER, 80}, // the footer is the button's label only
        {"Title", "", "", 0, 62},
        {"Title", "", "end", 0, 89},
        {"Title", "one two", "", Dialog::BUTTONS_YES_NO, 62 + 10 + 14 + 8 + 32},
    };
    for (const Case& c : cases)
    {
        Dialog dialog(nullptr, nullptr, 1, false, c.header, c.lines, c.footer, c.mode);
        // The fonts come after construction, so the height has to be measured at the call and not
        // kept from the constructor.
        UseRecordingFonts(&dialog);
        // At width 400 the lines have 348 pixels. "one two" takes 7 x 10 = 70 of them, so it
        // counts as one line.
        EXPECT_EQ(dialog.GetPreferredHeight(400), c.height) << c.header << "/" << c.lines << "/" << c.mode;
    }
}

TEST_F(DialogTest, ButtonModesMakeTheirButtonsAndLayThemAlongTheBottom)
{
    struct Case
    {
        int mode;
        const char* first;  // "" none
        const char* second; // "" none
    };
    // Footer mode makes one button and keeps it in the first slot. Mode 4 matches none of the
    // named modes and gives no buttons, just as 0 does.
    const Case cases[] = {
        {Dialog::BUTTONS_YES_NO, "YES", "NO"},
        {Dialog::BUTTONS_OK_CANCEL, "OK", "CANCEL"},
        {Dialog::BUTTONS_FOOTER, "Go on", ""},
        {0, "", ""},
        {4, "", ""},
    };
    for (const Case& c : cases)
    {
        Dialog dialog(nullptr, nullptr, 1, false, "", "", "Go on", c.mode);
        // A missing button reads as an empty label, so the table needs no separate flag and no
        // null pointer is followed.
        EXPECT_EQ(dialog.mYesButton != nullptr ? dialog.mYesButton->mLabel : "", c.first) << c.mode;
        EXPECT_EQ(dialog.mNoButton != nullptr ? dialog.mNoButton->mLabel : "", c.second) << c.mode;
    }

    Dialog footer(nullptr, nullptr, 1, false, "", "", "Go on", Dialog::BUTTONS_FOOTER);
    footer.Resize(100, 50, 400, 200);
    // The button is inset by 24 on both sides and from the bottom: x = 100 + 24, width = 400 - 48,
    // y = 50 + 200 - 24 - 24 = 202.
    EXPECT_EQ(footer.mYesButton->GetRect(), Tern::Rect(124, 202, 352, 24));
    // It shares the slot of the yes button but has its own id, and the id is what a click reports.
    EXPECT_EQ(footer.mYesButton->mId, Dialog::ID_FOOTER);
}

TEST_F(DialogTest, ButtonsJoinAndLeaveTheManagerAboveTheirDialog)
{
    Dialog dialog(nullptr, nullptr, 1, false, "", "", "", Dialog::BUTTONS_OK_CANCEL);
    Tern::Widget other;
    mManager.AddWidget(&dialog);
    mManager.AddWidget(&other);
    // The dialog was added first, so it has to move past the other widget and take both of its
    // buttons along.
    mManager.PlaceAbove(&dialog, &other);
    const std::vector<Tern::Widget*> order(mManager.mWidgets.begin(), mManager.mWidgets.end());
    // Two widgets were added by hand; the other two are the buttons that the dialog brought with
    // it.
    EXPECT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], &other);
    EXPECT_EQ(order[1], &dialog);
    // The list runs from the bottom to the top, so both buttons lie above the dialog's own area
    // and the yes button is topmost.
    EXPECT_EQ(order[2], dialog.mNoButton);
    EXPECT_EQ(order[3], dialog.mYesButton);

    // Only the dialog and the other widget are removed by hand, so an empty list shows that the
    // buttons left with their dialog.
    mManager.RemoveWidget(&dialog);
    mManager.RemoveWidget(&other);
    EXPECT_TRUE(mManager.mWidgets.empty());
}

TEST_F(DialogTest, DragStaysWithinEightPixelsOfTheScreenEvenWhenTheRangeIsEmpty)
{
    struct Case
    {
        int width;
        int dragToX;
        int x;
    };
    // The left edge must lie between -8 and 800 - width + 8. At width 900 the upper bound is -92,
    // below the lower one. A drag to -1000 is first raised to -8 and then cut to -92, so both
    // directions end at the same place.
    const Case cases[] = {
        {400, -1000, -8},           {400, 1000, 408},
        {400, 150, 150 + 200 - 50}, {900, -1000, -92}, // wider than the screen + 16: the upper bound wins
        {900, 1000, -92},
    };
    for (const Case& c : cases)
    {
        Dialog dialog(nullptr, nullptr, 1, false, "", "", "", 0);
        dialog.Resize(200, 100, c.width, 80);
        mManager.AddWidget(&dialog);
        // The dialog is grabbed 50 pixels from its left edge, and a drag moves it by the distance
        // from that point: 200 + 150 - 50 = 300 in the third case.
        dialog.MouseDown(50, 40, 1);
        dialog.MouseDrag(c.dragToX, 40);
        EXPECT_EQ(dialog.mX, c.x) << c.width << " " << c.dragToX;
        EXPECT_EQ(dialog.mY, 100);
        // The remembered grab point is limited as well: even after a drag to -1000 it stays at
        // least 8 pixels inside the left edge.
        EXPECT_GE(dialog.mDragMouseX, 8);
        dialog.MouseUpAt(0, 0);
        EXPECT_FALSE(dialog.mDragging);
        // The manager outlives this dialog, which ends with the loop pass, and would otherwise
        // keep a pointer to it.
        mManager.RemoveWidget(&dialog);
    }
}

TEST_F(DialogTest, OnlyASingleLeftClickStartsADrag)
{
    Dialog dialog(nullptr, nullptr, 1, false, "", "", "", 0);
    dialog.Resize(200, 100, 400, 80);
    mManager.AddWidget(&dialog);
    // The third argument packs button and click count into one number, and 1 is the single left
    // click. These values stand for other buttons or further clicks.
    for (int count : {-1, 2, -2, 3})
    {
        dialog.MouseDown(50, 40, count);
        // Had a drag begun, the dialog would now be at 200 + 0 - 50 = 150, well within the limits,
        // so the check on its position would notice.
        dialog.MouseDrag(0, 0);
        EXPECT_EQ(dialog.mX, 200) << count;
        EXPECT_FALSE(dialog.mDragging) << count;
    }
    mManager.RemoveWidget(&dialog);
}

TEST_F(DialogTest, ADialogWithoutButtonImageTurnsEveryLaterButtonLabelBlack)
{
    RecordingImage buttonImage(30, 30);
    Dialog first(nullptr, &buttonImage, 1, false, "", "", "", Dialog::BUTTONS_YES_NO);
    EXPECT_EQ(first.mYesButton->GetColor(0), Color(255, 255, 255));
    // The button height comes from the image when there is one; the dialog without an image below
    // falls back to 24.
    EXPECT_EQ(first.mButtonHeight, 30);

    // Making this dialog changes the shared label colours, not just its own, which is why the next
    // one is affected too.
    Dialog plain(nullptr, nullptr, 2, false, "", "", "", Dialog::BUTTONS_YES_NO);
    EXPECT_EQ(plain.mNoButton->GetColor(0), Color(0, 0, 0));
    EXPECT_EQ(plain.mNoButton->GetColor(1), Color(0, 0, 0));
    EXPECT_EQ(plain.mButtonHeight, 24);

    // This dialog has an image again but still starts with black labels. Its own colour 1 keeps
    // the default, because only the button labels were changed.
    Dialog later(nullptr, &buttonImage, 3, false, "", "", "", Dialog::BUTTONS_YES_NO);
    EXPECT_EQ(later.mYesButton->GetColor(1), Color(0, 0, 0));
    EXPECT_EQ(later.GetColor(1), Color(255, 255, 0));

    // The dialog's colour 3 is passed on to colour 0 of both existing buttons.
    later.SetColor(3, Color(1, 2, 3));
    EXPECT_EQ(later.mYesButton->GetColor(0), Color(1, 2, 3));
    EXPECT_EQ(later.mNoButton->GetColor(0), Color(1, 2, 3));

    Dialog::ResetSharedColors();
    // The reset is checked on a new dialog, which takes the shared colours as it is built.
    Dialog reset(nullptr, &buttonImage, 4, false, "", "", "", Dialog::BUTTONS_YES_NO);
    EXPECT_EQ(reset.mYesButton->GetColor(0), Color(255, 255, 255));
}

TEST_F(DialogTest, OnlyItsOwnTwoButtonsSetTheResultAndWithoutApplicationNothingIsTold)
{
    Dialog dialog(nullptr, nullptr, 1, false, "", "", "", Dialog::BUTTONS_OK_CANCEL);
    EXPECT_EQ(dialog.mDialogListener, nullptr);
    // 1002 is the id of neither button, so the result must stay unset.
    dialog.OnButtonClicked(1002);
    EXPECT_EQ(dialog.mResult, Dialog::kNoResult);
    dialog.OnButtonPressed(Dialog::ID_CANCEL);
    dialog.OnButtonClicked(Dialog::ID_CANCEL);
    EXPECT_EQ(dialog.mResult, 1001);
    // The result is already there, so the wait has an answer to return without an application to
    // run it.
    EXPECT_EQ(dialog.WaitForResult(true), 1001);
}

TEST_F(DialogTest, DrawsFrameHeaderWrappedLinesAndFooter)
{
    RecordingImage screen(800, 600);
    Tern::Graphics g(&screen);
    Dialog dialog(nullptr, nullptr, 1, false, "Title", "one two", "end", 0);
    UseRecordingFonts(&dialog);
    dialog.SetHeaderFont(dialog.mHeaderFont); // its own font: a copy first
    dialog.Resize(0, 0, 400, 200);
    dialog.Draw(&g);

    // The border starts 12 in, and its sides are 400 - 24 - 1 and 200 - 24 - 1; the fill lies one
    // pixel inside it. The two half-transparent strips form the shadow. The right one ends at 24 +
    // 164 = 188, where the bottom one begins, so no pixel is darkened twice.
    const std::vector<std::string> frame = {
        "DrawRect (12,12,375,175) FFFFFFFF 0",
        "FillRect (13,13,374,174) FF505050 0",
        "FillRect (388,24,12,164) 80000000 0",
        "FillRect (24,188,376,12) 80000000 0",
    };
    EXPECT_EQ(std::vector<std::string>(screen.mCalls.begin(), screen.mCalls.begin() + 4), frame);

    const RecordingFont* header = static_cast<RecordingFont*>(dialog.mHeaderFont);
    const RecordingFont* lines = static_cast<RecordingFont*>(dialog.mLinesFont);
    // Header and footer are drawn with the same font, in this order. The assertion stops the test
    // before the indexed reads below if a text is absent.
    ASSERT_EQ(header->DrawnTexts(), "Title|end");
    EXPECT_EQ(header->mDraws[0].x, (400 - 50) / 2);
    // The baseline is the top inset 24 plus the ascent 12 less its padding 2, so 34.
    EXPECT_EQ(header->mDraws[0].y, 24 + 12 - 2);
    EXPECT_EQ(header->mDraws[0].color, Color(255, 255, 255));
    EXPECT_EQ(lines->DrawnTexts(), "one two");
    EXPECT_EQ(lines->mDraws[0].x, 26 + (348 - 70) / 2); // centred in the body
    // The body begins at 48, and the same 12 - 2 leads to its first baseline at 58.
    EXPECT_EQ(lines->mDraws[0].y, 48 + 10);
    EXPECT_EQ(lines->mDraws[0].color, Color(255, 255, 0));
    // Below the header (34 + 4 + 10), one wrapped line (14), a line spacing and 8.
    EXPECT_EQ(header->mDraws[1].y, 34 + 4 + 10 + 14 + 19 + 8);
}

TEST(DialogButtonTest, AComponentImageMovesTheLabelWhilePressedAndPutsTheTranslationBack)
{
    RecordingImage screen(200, 100);
    RecordingImage component(30, 30);
    Tern::Graphics g(&screen);
    DialogButton button(&component, Dialog::ID_OK, nullptr);
    EXPECT_TRUE(button.mDoFinger);
    button.mLabel = "OK";
    RecordingFont font(10);
    button.SetFont(&font);
    button.Resize(0, 0, 100, 24);
    const RecordingFont* drawn = static_cast<RecordingFont*>(button.mFont);

    button.Draw(&g);
    const std::string idleCorner = screen.mCalls.front();
    // Cleared so that the first recorded call is again the box's top left corner, this time from
    // the pressed draw.
    screen.mCalls.clear();
    button.mIsDown = true;
    button.mIsOver = true;
    button.Draw(&g);
    // The whole box moves by the pressed offset, the label with it.
    EXPECT_EQ(idleCorner, "Blit 30x30 0,0 (0,0,10,10) FFFFFFFF 0");
    EXPECT_EQ(screen.mCalls.front(), "Blit 30x30 1,1 (0,0,10,10) FFFFFFFF 0");
    ASSERT_EQ(drawn->mDraws.size(), 2u);
    // (24 + 12 - 2 - 2 - 1) / 2 = 15 below the top, centred.
    EXPECT_EQ(drawn->mDraws[0].x, 40);
    EXPECT_EQ(drawn->mDraws[0].y, 15);
    // The pressed offset is applied through the translation, so it has to be undone or whatever is
    // drawn next would be shifted too.
    EXPECT_EQ(g.mTransX, 0.0f);
    EXPECT_EQ(g.mTransY, 0.0f);
}

} // namespace
