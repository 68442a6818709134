/*
 * Paints the debug text widget into a small memory image and counts pixels to tell whether it
 * drew. The image starts grey, so black and white pixels can only come from the widget. The test
 * takes one widget through turned off, turned on and freed, painting a new image each time.
 */
#include "engine/layer/znDebugTextWidget.h"

#include <gtest/gtest.h>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/ImageTestUtil.h"
#include "tests/support/HeadlessDisplay.h"

namespace
{

// Black and white pixels of the strip's first rows, and whether the screen
// right of it stayed as it was.
struct StripCount
{
    int white = 0;
    int black = 0;
    bool besideUntouched = true;
};

// Looks at the first 8 rows of the strip, plus the first pixel right of it in each row. One
// changed pixel there turns besideUntouched false for good.
StripCount PaintAndCount(znDebugTextWidget& widget, Tern::TernAppBase* app)
{
    Tern::MemoryImage screen(app);
    Tern::FillImage(screen, 200, 20, 0xFF808080);
    Tern::Graphics g(&screen);
    widget.Draw(&g);
    StripCount count;
    for (int y = 0; y < 8; y++)
    {
        for (int x = 0; x < znDebugTextWidget::STRIP_WIDTH; x++)
        {
            const uint32_t pixel = Tern::PixelAt(screen, x, y);
            count.white += pixel == 0xFFFFFFFF ? 1 : 0;
            count.black += pixel == 0xFF000000 ? 1 : 0;
        }
        count.besideUntouched &= Tern::PixelAt(screen, znDebugTextWidget::STRIP_WIDTH, y) == 0xFF808080;
    }
    return count;
}

TEST(znDebugTextWidget, ShowsItsTextInBlackOnAWhiteStripOnlyWhenTurnedOn)
{
    TestSupport::HeadlessDisplay display(32);
    ASSERT_TRUE(display.IsReady());
    // Declared after the display, so it is destroyed first, while the application it was painted
    // with still exists.
    znDebugTextWidget widget;
    widget.mText = "fade 3  commands 12";

    widget.UpdateF(1.0f);
    StripCount off = PaintAndCount(widget, display.GetApp());
    EXPECT_EQ(off.white + off.black, 0);

    widget.mShow = true;
    // Cleared so that the check below shows UpdateF setting it, which gets a shown widget
    // repainted each frame.
    widget.mDirty = false;
    widget.UpdateF(1.0f);
    EXPECT_TRUE(widget.mDirty);
    StripCount on = PaintAndCount(widget, display.GetApp());
    // Bounds instead of exact counts, as the glyphs' shape depends on the font: mostly white
    // background with some black text on it.
    EXPECT_GT(on.white, 8 * znDebugTextWidget::STRIP_WIDTH / 2);
    EXPECT_GT(on.black, 10);
    EXPECT_TRUE(on.besideUntouched);

    widget.Free();
    // mShow is still true here, so it is Free that keeps the strip from being drawn.
    EXPECT_EQ(PaintAndCount(widget, display.GetApp()).white, 0);
}

} // namespace
