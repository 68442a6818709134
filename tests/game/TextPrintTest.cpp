/*
 * Draws one scaled, half-transparent, fixed-width print and inspects the queued draw commands. The
 * font is a shared global object, so the test then checks that its alpha, scale and width settings
 * are back at their defaults, since later prints would inherit them.
 */
#include "game/TextPrint.h"

#include <gtest/gtest.h>

#include "engine/layer/zn2DPopC.h"
#include "tests/engine/font/FontFixture.h"
#include "tests/engine/layer/LayerFixture.h"

namespace
{

class TextPrintTest : public LayerFixture, public FontFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        g2DPopC.Init();
        ASSERT_TRUE(LoadFont(Font(), Fnt()));
    }

    void TearDown() override
    {
        Font().Unload();
        LayerFixture::TearDown();
    }

    static znFont& Font() { return g2DPopC.mFonts[TextPrint::FONT_NORMAL]; }
};

TEST_F(TextPrintTest, AScaledPrintDrawsAtItsScaleAndAlphaAndLeavesTheFontAsItWas)
{
    TextPrint print;
    print.Set(TextPrint::FONT_NORMAL, TextPrint::LAYOUT_FIXED, 100, 50, "DD");
    print.SetScale(0.5f);
    print.Draw(0.5f);
    ASSERT_EQ(g2DPopC.mFontFront.mCount, 2);
    for (int i = 0; i < 2; ++i)
    {
        const znDrawCommand& c = g2DPopC.mFontFront.mCommands[i];
        EXPECT_TRUE(c.mScale);
        EXPECT_EQ(c.mExtra1, 0.5f);
        // Alpha 0.5 of 255 is 127.5, truncated to 127, or 0x7F in the top byte; the colour itself
        // stays white.
        EXPECT_EQ(c.mColor, 0x7FFFFFFFu);
    }
    // Each glyph in half the widest's room (3 x 0.5, truncated).
    EXPECT_EQ(g2DPopC.mFontFront.mCommands[1].mX - g2DPopC.mFontFront.mCommands[0].mX, 1);

    const znFont& font = Font();
    EXPECT_EQ(font.mAlpha, 1.0f);
    EXPECT_FALSE(font.mScaled);
    EXPECT_EQ(font.mDrawScale, 1.0f);
    EXPECT_EQ(font.mAdvanceScale, 1.0f);
    EXPECT_FALSE(font.mFixedWidth);
}

} // namespace
