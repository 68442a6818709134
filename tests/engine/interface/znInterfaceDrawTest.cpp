// What the interface pushes: frames in nine parts, bars in three, and the
// screen's fade on every push and on its texts.

#include <gtest/gtest.h>
#include <vector>

#include "engine/interface/znEditField.h"
#include "engine/interface/znScreen.h"
#include "tests/engine/interface/ScreenFixture.h"

namespace
{

// Tests here compare whole lists of draw commands, so both the order of the pushes and their
// number matter, not just their places.
class znInterfaceDrawTest : public ScreenFixture
{
protected:
    // Source rectangle, place and, for stretched pushes, the size drawn.
    static std::vector<std::vector<int>> Pushed(const znLayer& layer)
    {
        std::vector<std::vector<int>> pushed;
        for (int i = 0; i < layer.mCount; i++)
        {
            const znDrawCommand& c = layer.mCommands[i];
            std::vector<int> push = {c.mSrcX, c.mSrcY, c.mSrcWidth, c.mSrcHeight, c.mX, c.mY};
            // Only stretched pushes get the two extra numbers, so a row of six instead of eight
            // also tells that the part was drawn at its own size.
            if (c.mStretch)
            {
                push.insert(push.end(), {c.mDestWidth, c.mDestHeight});
            }
            pushed.push_back(push);
        }
        return pushed;
    }

    // The alpha is the top byte of the colour.
    static unsigned AlphaOf(const znDrawCommand& command) { return command.mColor >> 24; }
};

TEST_F(znInterfaceDrawTest, AFrameIsItsStyleInThirdsWithEdgesAndCentreStretched)
{
    // A 31 x 32 style: the last third takes the remainder.
    gInterface.Term();
    znImage* const skin = gResource.GetImage(znMakeId('B', 'R', 'I', 'K'));
    gInterface.AddFrameStyle(skin, 2, 3, 31, 32, 0, 0, -1);
    gInterface.Init();
    znScreen screen;
    ASSERT_TRUE(LoadScreen(screen, "s 100 60\n", 400, 300));
    // The screen is never shown here, so its alpha is set by hand. It runs from 0 to 255, unlike
    // the 0 to 1 that controls take in Draw.
    screen.mAlpha = 255.0f;
    screen.Draw();
    // The style splits into columns of 10, 10 and 11 and rows of 10, 10 and 12. Centred on (400,
    // 300), the 100 x 60 screen starts at (350, 270). The corners keep their size, so the middle
    // column is 100 - 10 - 11 = 79 wide and the middle row 60 - 10 - 12 = 38 high.
    const std::vector<std::vector<int>> expected = {
        {2, 3, 10, 10, 350, 270, 10, 10},   {12, 3, 10, 10, 360, 270, 79, 10},
        {22, 3, 11, 10, 439, 270, 11, 10},  {2, 13, 10, 10, 350, 280, 10, 38},
        {12, 13, 10, 10, 360, 280, 79, 38}, {22, 13, 11, 10, 439, 280, 11, 38},
        {2, 23, 10, 12, 350, 318, 10, 12},  {12, 23, 10, 12, 360, 318, 79, 12},
        {22, 23, 11, 12, 439, 318, 11, 12},
    };
    EXPECT_EQ(Pushed(gInterface.mFront), expected);
}

TEST_F(znInterfaceDrawTest, AButtonAsWideAsItsStyleIsOnePushAtFullOpacityOtherWidthsThreeAtTheAlpha)
{
    // At width 100 the two halves of the style, 17 each, form the ends, and a single source column
    // is stretched over the 100 - 34 = 66 between them. The right end thus starts at 117 + 66 =
    // 183. The single push ignores the alpha of 0.5 that the three parts follow.
    const struct
    {
        int width;
        std::vector<std::vector<int>> pushed;
        unsigned alpha;
    } cases[] = {
        {34, {{0, 0, 34, 38, 100, 50}}, 255},
        {100, {{0, 0, 17, 38, 100, 50}, {17, 0, 1, 38, 117, 50, 66, 38}, {17, 0, 17, 38, 183, 50}}, 127},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        znButton button;
        button.Init("b", 100, 50, c.width, "", nullptr, 0);
        gInterface.mFront.Clear();
        button.Draw(true, 0.5f);
        EXPECT_EQ(Pushed(gInterface.mFront), c.pushed);
        for (int i = 0; i < gInterface.mFront.mCount; ++i)
        {
            EXPECT_EQ(AlphaOf(gInterface.mFront.mCommands[i]), c.alpha);
        }
    }
}

TEST_F(znInterfaceDrawTest, AHoveredButtonShowsTheHoveredPartAndItsTextCentred)
{
    znButton& button = gInterface.mButtons[0];
    button.Init("b", 100, 50, 34, "AB", nullptr, 0);
    // Refresh works out the hover and Draw only shows it, so a frame has to run first. The hovered
    // picture starts at source x 34.
    Frame(0.01f, 110, 60);
    gInterface.Draw();
    ASSERT_EQ(gInterface.mBack.mCount, 1);
    EXPECT_EQ(Pushed(gInterface.mBack)[0], (std::vector<int>{34, 0, 34, 38, 100, 50}));
    // "AB" is 7 wide: from 117 - 3, 5 below the top, in the back font layer.
    ASSERT_EQ(g2DPopC.mFontBack.mCount, 2);
    // The centre is 100 + 34 / 2 = 117, and half of 7 is cut to 3.
    EXPECT_EQ(g2DPopC.mFontBack.mCommands[0].mX, 114);
    EXPECT_EQ(g2DPopC.mFontBack.mCommands[0].mY, 55);
    EXPECT_TRUE(g2DPopC.mFonts[0].mFront) << "the font's own layer choice is restored";
}

TEST_F(znInterfaceDrawTest, AScreenHalfFadedInDrawsItsPartsAndTextsAtHalfAlphaThenResetsTheFonts)
{
    znScreen screen;
    OpenScreen(screen, "s 100 60\nf 1 1\nt 0 0 0 AB\ntb 0 20 0 CD\nbt go 0 40 Go\n");
    // Half of the one-second fade gives 255 * 0.5 = 127.5, which is cut to 127 in the colours.
    Frame(0.5f, 0, 0);
    ASSERT_FLOAT_EQ(screen.mAlpha, 127.5f);
    gInterface.Draw();
    // The frame alone makes nine pushes, so more than nine means that the button's parts are
    // checked too.
    ASSERT_GT(gInterface.mFront.mCount, 9);
    for (int i = 0; i < gInterface.mFront.mCount; ++i)
    {
        EXPECT_EQ(AlphaOf(gInterface.mFront.mCommands[i]), 127u) << i;
    }
    ASSERT_EQ(g2DPopC.mFontFront.mCount, 4) << "A, B, C and D; Go has no glyphs";
    for (int i = 0; i < g2DPopC.mFontFront.mCount; ++i)
    {
        EXPECT_EQ(AlphaOf(g2DPopC.mFontFront.mCommands[i]), 127u) << i;
    }
    // The screen lends its fade to the shared fonts while drawing. Left in place, it would dim
    // whatever uses them next.
    EXPECT_EQ(g2DPopC.mFonts[0].mAlpha, 1.0f);
    EXPECT_EQ(g2DPopC.mFonts[1].mAlpha, 1.0f);
}

TEST_F(znInterfaceDrawTest, AFocusedEditFieldShowsItsCaretForThreeHundredTwentyOfEveryFiveHundredMilliseconds)
{
    znEditField field;
    field.Init("name", 200, 100, 100, 0);
    field.mFocus = true;
    field.SetText("AB");
    // The timer reaches 100, 400, 600 and 850 ms. Within periods of 500 that is 100, 400, 100 and
    // 350, and the caret shows below 320.
    const struct
    {
        float dt;
        bool caret;
    } steps[] = {{0.1f, true}, {0.3f, false}, {0.2f, true}, {0.25f, false}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(field.mCaretTimer);
        field.Update(step.dt, 0);
        // The layer keeps its commands between draws, so it is emptied for the count to cover this
        // step alone.
        gInterface.mFront.Clear();
        field.Draw(true, 1.0f);
        // The three-part frame from x - width / 2, then the caret after the text.
        const std::vector<std::vector<int>> pushed = Pushed(gInterface.mFront);
        ASSERT_EQ(pushed.size(), step.caret ? 4u : 3u);
        EXPECT_EQ(pushed[0], (std::vector<int>{0, 0, 15, 38, 150, 100}));
        if (step.caret)
        {
            // The text is centred on x 200 and 7 wide, so the caret stands at 200 + 7 / 2 = 203.
            EXPECT_EQ(pushed[3], (std::vector<int>{30, 0, 10, 38, 203, 101}));
        }
    }
}

} // namespace
