/*
 * Drives a button both directly and through a widget manager, and checks what it draws and what it
 * reports. The drawing tests set the button's fields by hand and call DrawButton, which leaves box
 * and image calls in the recording screen and label draws in the button's font. The input tests
 * instead send mouse events to the manager, read the listener's call list, and use UpdateFrame as
 * the clock for held ticks and the fading over image. The fixture's members depend on each other,
 * so their declaration order matters.
 */
#include "framework/app/ButtonWidget.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/MouseCode.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/Graphics.h"
#include "tests/framework/app/RecordingButtonListener.h"
#include "tests/framework/graphics/RecordingFont.h"
#include "tests/framework/graphics/RecordingImage.h"

namespace
{

using Tern::ButtonWidget;
using Tern::Color;
using Tern::MouseCode;
using Tern::RecordingButtonListener;
using Tern::RecordingFont;
using Tern::RecordingImage;
using Tern::Rect;

// A 100 x 20 button labelled "abc" (30 pixels in the recording font) at
// (50, 40) of an 800 x 600 manager.
class ButtonTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so mScreen exists before mG takes its address. The
    // button's id 5 is the number that turns up in the listener's strings, as in "Pressed 5".
    ButtonTest() : mManager(nullptr), mButton(5, &mListener), mScreen(800, 600), mG(&mScreen)
    {
        mManager.SetScreenSize(800, 600);
        mButton.Resize(50, 40, 100, 20);
        mButton.mLabel = "abc";
        // This font dies when the constructor ends, so the tests read the draws from the button's
        // own mFont and never from this object.
        RecordingFont font(10);
        mButton.SetFont(&font);
        mManager.AddWidget(&mButton);
    }
    // The button is declared after the manager and so is destroyed first. Without the removal the
    // manager would be left holding a pointer to a dead button.
    ~ButtonTest() override { mManager.RemoveWidget(&mButton); }

    // Looks the font up on each call, because SetFont may replace mFont. The cast holds only while
    // no test gives the button another kind of font.
    RecordingFont* Font() { return static_cast<RecordingFont*>(mButton.mFont); }

    // The button's draw calls, the label's last.
    std::vector<std::string> DrawButton()
    {
        // Both records are emptied so that one call shows one draw. The label is not in the
        // returned list: a button showing nothing but its label returns an empty vector and one
        // entry in the font's mDraws.
        mScreen.mCalls.clear();
        Font()->mDraws.clear();
        mButton.Draw(&mG);
        return mScreen.mCalls;
    }

    // Presses and releases at one point without moving the mouse there first, so a test that needs
    // the button entered sends its own MouseMotion.
    void Click(int x, int y, MouseCode code)
    {
        mManager.MouseDown(x, y, code);
        mManager.MouseUp(x, y, code);
    }

    RecordingButtonListener mListener;
    Tern::WidgetManager mManager;
    ButtonWidget mButton;
    RecordingImage mScreen;
    Tern::Graphics mG;
};

TEST_F(ButtonTest, LabelSitsByJustificationAndMovesByOneWhenPressedOrInverted)
{
    struct Case
    {
        int justify;
        bool down;
        bool over;
        bool inverted;
        int x;
        int y;
    };
    // The free width is 100 - 30 = 70, which gives x 35 centred, 70 at the right and 0 at the
    // left; the unknown value 7 falls back to the left. The offset of one applies when exactly one
    // of "down and over" and "inverted" holds, so a pressed inverted button is back at 35, 14.
    const Case cases[] = {
        {ButtonWidget::BUTTON_LABEL_CENTER, false, false, false, 35, 14},
        {ButtonWidget::BUTTON_LABEL_CENTER, true, true, false, 36, 15},
        {ButtonWidget::BUTTON_LABEL_CENTER, true, false, false, 35, 14}, // held, dragged off
        {ButtonWidget::BUTTON_LABEL_CENTER, false, false, true, 36, 15},
        {ButtonWidget::BUTTON_LABEL_CENTER, true, true, true, 35, 14},
        {ButtonWidget::BUTTON_LABEL_RIGHT, false, false, false, 70, 14},
        {ButtonWidget::BUTTON_LABEL_LEFT, false, false, false, 0, 14},
        {7, false, false, false, 0, 14},
    };
    for (const Case& c : cases)
    {
        mButton.mLabelJustify = c.justify;
        mButton.mIsDown = c.down;
        mButton.mIsOver = c.over;
        mButton.mInverted = c.inverted;
        DrawButton();
        // Stops the test here, since the lines below index the first draw.
        ASSERT_EQ(Font()->mDraws.size(), 1u);
        EXPECT_EQ(Font()->mDraws[0].text, "abc");
        EXPECT_EQ(Font()->mDraws[0].x, c.x) << c.justify << " " << c.down << c.over << c.inverted;
        EXPECT_EQ(Font()->mDraws[0].y, c.y) << c.justify << " " << c.down << c.over << c.inverted;
    }
}

TEST_F(ButtonTest, PlainButtonDrawsAGreyBevelledBox)
{
    // The box is filled first and the edges go over it: white at the top and left, black at the
    // bottom and right. The white lines are 99 and 19 long, which leaves the corners to the black
    // ones. A grey line inside the dark edges completes the bevel.
    const std::vector<std::string> raised = {
        "FillRect (0,0,100,20) FFD4D4D4 0", "FillRect (0,0,99,1) FFFFFFFF 0",
        "FillRect (0,0,1,19) FFFFFFFF 0",   "FillRect (0,19,100,1) FF000000 0",
        "FillRect (99,0,1,20) FF000000 0",  "FillRect (1,18,98,1) FF848484 0",
        "FillRect (98,1,1,18) FF848484 0",
    };
    EXPECT_EQ(DrawButton(), raised);

    // Colour 0 is set to something other than black to show that a button without images ignores
    // it for its label.
    mButton.SetColor(0, Color(10, 20, 30));
    mButton.mIsDown = true;
    mButton.mIsOver = true;
    // Black and white change places and the grey line moves to the inside of the top and left
    // edges.
    const std::vector<std::string> pressed = {
        "FillRect (0,0,100,20) FFD4D4D4 0", "FillRect (0,0,99,1) FF000000 0",
        "FillRect (0,0,1,19) FF000000 0",   "FillRect (0,19,100,1) FFFFFFFF 0",
        "FillRect (99,0,1,20) FFFFFFFF 0",  "FillRect (1,1,97,1) FF848484 0",
        "FillRect (1,1,1,17) FF848484 0",
    };
    EXPECT_EQ(DrawButton(), pressed);
    EXPECT_EQ(Font()->mDraws[0].color, Color(0, 0, 0)); // black, whatever colour 0 says

    mButton.mFrameNoDraw = true;
    EXPECT_TRUE(DrawButton().empty());
    EXPECT_EQ(Font()->DrawnTexts(), "abc");

    // mFrameNoDraw is still set, so the box was gone already; the missing label is what tells the
    // two flags apart.
    mButton.mBtnNoDraw = true;
    EXPECT_TRUE(DrawButton().empty());
    EXPECT_EQ(Font()->DrawnTexts(), "");
}

TEST_F(ButtonTest, ImagesModeDependsOnTheButtonOrDownImageOnly)
{
    RecordingImage sheet(200, 20);
    RecordingImage down(100, 20);

    // A cell without a button image or down image stays a grey box.
    mButton.mNormalRect = Rect(40, 0, 40, 20);
    EXPECT_EQ(DrawButton().front(), "FillRect (0,0,100,20) FFD4D4D4 0");

    // Only a down image: idle, no background, only the label.
    mButton.mNormalRect = Rect();
    mButton.mDownImage = &down;
    EXPECT_TRUE(DrawButton().empty());
    EXPECT_EQ(Font()->DrawnTexts(), "abc");

    // The sheet's cell, and only that.
    mButton.mDownImage = nullptr;
    mButton.mButtonImage = &sheet;
    mButton.mNormalRect = Rect(40, 0, 40, 20);
    // The recorded call gives the size of the image, the destination and then the source cell
    // within the sheet.
    EXPECT_EQ(DrawButton(), std::vector<std::string>{"Blit 200x20 0,0 (40,0,40,20) FFFFFFFF 0"});

    // Pressed without down or over image: the normal cell, one pixel in.
    mButton.mIsDown = true;
    mButton.mIsOver = true;
    // In images mode the label does follow the colour table, here colour 1 while the mouse is
    // over, unlike the black label of the plain box.
    mButton.SetColor(1, Color(1, 2, 3));
    EXPECT_EQ(DrawButton(), std::vector<std::string>{"Blit 200x20 1,1 (40,0,40,20) FFFFFFFF 0"});
    EXPECT_EQ(Font()->mDraws[0].color, Color(1, 2, 3));
}

TEST_F(ButtonTest, ClicksNeedTheApplicationFocusAndRightClicksArePresses)
{
    // The button is entered before the focus goes, so the press still reaches it; only Clicked is
    // held back.
    mManager.MouseMotion(60, 45);
    mManager.LostAppFocus();
    Click(60, 45, MouseCode::LEFT);
    EXPECT_EQ(mListener.Count("PressedCount"), 1);
    EXPECT_EQ(mListener.Count("Clicked"), 0);

    mManager.GotAppFocus();
    // Drops the calls of the first click, so that the list compared below belongs to the right
    // click alone.
    mListener.mCalls.clear();
    mManager.MouseMotion(60, 45);
    Click(60, 45, MouseCode::RIGHT);
    const std::vector<std::string> right = {"PressedCount 5 -1", "Pressed 5", "Clicked 5"};
    std::vector<std::string> presses;
    for (const std::string& call : mListener.mCalls)
    {
        // rfind with position 0 matches only at the start of the string. Mouse movement reports
        // are left out because only the order of the press calls matters here.
        if (call.rfind("Move", 0) != 0 && call.rfind("Enter", 0) != 0 && call.rfind("Leave", 0) != 0)
        {
            presses.push_back(call);
        }
    }
    EXPECT_EQ(presses, right);
}

TEST_F(ButtonTest, HeldTicksOncePerUpdateWhileOverAndStopsOffItWithoutRelease)
{
    mManager.MouseMotion(60, 45);
    mManager.MouseDown(60, 45, MouseCode::LEFT);
    for (int i = 0; i < 3; ++i)
    {
        mManager.UpdateFrame();
    }
    EXPECT_EQ(mListener.Count("HeldTick"), 3);

    // Leaving with the mouse button held keeps mIsDown set but pauses the ticks, so two more
    // updates leave the count at 3.
    mManager.MouseMotion(300, 300);
    mManager.UpdateFrame();
    mManager.UpdateFrame();
    EXPECT_EQ(mListener.Count("HeldTick"), 3);
    EXPECT_TRUE(mButton.mIsDown);
    EXPECT_EQ(mListener.Count("Clicked"), 0);
    mManager.MouseUp(300, 300, MouseCode::LEFT);
}

TEST_F(ButtonTest, OverImageFadesOutByItsSpeedAndShowsFullyAgainOnReentry)
{
    RecordingImage normal(100, 20);
    RecordingImage over(90, 20);
    mButton.mButtonImage = &normal;
    mButton.mOverImage = &over;
    mButton.mOverAlphaSpeed = 0.1;

    mManager.MouseMotion(60, 45);
    mManager.MouseMotion(300, 300);
    // Leaving the button starts the fade at full strength; each update then takes mOverAlphaSpeed
    // off.
    EXPECT_EQ(mButton.mOverAlpha, 1.0);
    // In doubles ten steps of 0.1 leave a trace above 0.
    int updates = 0;
    // The limit of 100 ends the loop if the fade never reaches 0. After ten updates about 1.4e-16
    // remains, so an eleventh is needed.
    while (mButton.mOverAlpha > 0.0 && updates < 100)
    {
        mManager.UpdateFrame();
        ++updates;
    }
    EXPECT_EQ(updates, 11);

    mManager.MouseMotion(60, 45);
    mManager.MouseMotion(300, 300);
    mManager.UpdateFrame();
    // One update leaves an alpha of 0.9, and 0.9 * 255 = 229.5 is cut to 229, the E5 in the
    // colour. The normal image is drawn beneath while the over image fades.
    const std::vector<std::string> fading = {"Blit 100x20 0,0 (0,0,100,20) FFFFFFFF 0",
                                             "Blit 90x20 0,0 (0,0,90,20) E5FFFFFF 0"};
    EXPECT_EQ(DrawButton(), fading);

    mManager.MouseMotion(60, 45);
    // An alpha of 0 does not mean hidden here: while the mouse is over the button, the over image
    // is drawn alone and at full strength.
    EXPECT_EQ(mButton.mOverAlpha, 0.0);
    EXPECT_EQ(DrawButton(), std::vector<std::string>{"Blit 90x20 0,0 (0,0,90,20) FFFFFFFF 0"});
}

TEST_F(ButtonTest, SettingTheHeldFontKeepsAUsableCopy)
{
    // Passes the button the very font it holds. If the old font were freed before the copy was
    // made, the label would be drawn from freed memory.
    mButton.SetFont(mButton.mFont);
    DrawButton();
    EXPECT_EQ(Font()->DrawnTexts(), "abc");
}

} // namespace
