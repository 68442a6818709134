/*
 * Fills a staggered board from LookAt, which derives a block from its row and column alone, and
 * lays the cover, clock, panel and cursor over it. Since LookAt keeps no state, the two passes of
 * DrawBlocks see identical blocks. Refresh advances mTime, which drives the clock's warning.
 */
#include "tools/contentview/BoardView.h"

#include "engine/layer/zn2DPopC.h"
#include "engine/math/znMath.h"
#include "tools/contentview/PageDrawing.h"

namespace
{

// Rows given over to one thing each; the other rows cycle the kinds 0-7.
const int kSpecialRow = 6;
const int kSparkleRow = 4;
const int kMarkRow = 8;
const int kSmallRow = 10;

// The clock half way along its track, where the warning pulses over it.
const int kClockX = 493;
const int kClockY = 8;

// The left panel of a level part way through.
const int kRequired[7] = {12, 0, 7, 25, 3, 18, 9};
const int kScore = 12480;
const int kCity = 3;
const int kLevel = 7;

} // namespace

BlockLook BoardView::LookAt(int row, int column)
{
    // A row uses only columns of its own parity, so halving numbers its blocks without gaps: 0 to
    // 6 in even rows, 0 to 5 in odd ones.
    const int index = column / 2;
    // Row 3, column 5 has index 2 and gives (21 + 2) % 8 = kind 7.
    BlockLook look{(row * 7 + index) % 8, 0};
    if (row == kSpecialRow)
    {
        // The row number is even, so the seven blocks take exactly the types 8 to 14.
        look.kind = index;
        look.type = 8 + index;
        return look;
    }
    // Types below 8 have no overlay and do not hide the kind, so a plain block shows its sprite
    // alone.
    look.type = look.kind;
    // This row has seven blocks but there are six sparkle frames; the last block stays plain.
    if (row == kSparkleRow && index < 6)
    {
        look.sparkleFrame = index;
    }
    if (row == kMarkRow)
    {
        look.hint = index == 1;
        look.leftArrow = index == 1 || index == 5;
        look.glow = index == 3;
        look.rightArrow = index == 5;
    }
    look.small = row == kSmallRow && index == 3;
    return look;
}

void BoardView::Draw(znLayer& layer)
{
    DrawBlocks(layer, false);
    // A second pass, because a hint frame reaches beyond its box and blocks pushed later could
    // cover it.
    DrawBlocks(layer, true);
    znImage* const game = PageDrawing::Image("GAME");
    // Reaches from y 44 to 120, over the upper part of the top row, which starts at y 86.
    PageDrawing::Cell(layer, game, 284, 600, 506, 76, 284, 44);
    DrawClock(layer);
    DrawPanel(layer);
    PageDrawing::Cell(layer, PageDrawing::Image("BRIK"), 219, 404, 37, 49, CellX(7) + 40, CellY(3) + 30);
}

void BoardView::DrawBlocks(znLayer& layer, bool over)
{
    znImage* const sheet = PageDrawing::Image("BRIK");
    // Rows lie 36 pixels apart but blocks are 72 high, so rows overlap and the push order matters;
    // it runs from the top of the screen down.
    for (int row = ROWS - 1; row >= 0; row--)
    {
        for (int column = row % 2; column < COLUMNS; column += 2)
        {
            const BlockLook look = LookAt(row, column);
            if (over)
            {
                BlockPainter::DrawOver(layer, sheet, look, CellX(column), CellY(row), 1.0f);
            }
            else
            {
                BlockPainter::Draw(layer, sheet, look, CellX(column), CellY(row), 1.0f);
            }
        }
    }
}

void BoardView::DrawClock(znLayer& layer)
{
    znImage* const game = PageDrawing::Image("GAME");
    PageDrawing::Cell(layer, game, 0, 600, 78, 74, kClockX, kClockY);
    PageDrawing::Cell(layer, game, 78, 600, 78, 74, kClockX, kClockY,
                      znMath::CosRemap(mTime * 2.0f, 0.2f, 1.0f));
}

void BoardView::IconPos(int kind, int& x, int& y)
{
    const bool odd = kind % 2 == 1;
    x = odd ? 140 : 50;
    // Odd kinds sit half a step lower: kind 2 is at (50, 324), kind 3 at (140, 351).
    y = int((float(kind / 2) + (odd ? 0.5f : 0.0f)) * 54.0f) + 270;
}

// Left of the icon for even kinds, right of it for odd ones.
void BoardView::PrintCounter(int kind, int x, int y, int value)
{
    g2DPopC.mFonts[2].Printf(x + 36 + (kind % 2 == 1 ? 40 : -40), y + 25, "%d", value);
}

// The kinds still to collect with their counters, the score, the city and
// level numbers.
void BoardView::DrawPanel(znLayer& layer)
{
    znImage* const sheet = PageDrawing::Image("BRIK");
    for (int kind = 0; kind < 7; kind++)
    {
        int x = 0;
        int y = 0;
        IconPos(kind, x, y);
        BlockLook icon{kind, kind};
        // The small sprite is 54 pixels high, the same as the step between icons in a column.
        icon.small = true;
        BlockPainter::Draw(layer, sheet, icon, x, y, 1.0f);
        PrintCounter(kind, x, y, kRequired[kind]);
    }
    znFont& counters = g2DPopC.mFonts[2];
    counters.Printf(85, 143, "%06d", kScore);
    // City and level are counted from 0, so 3 and 7 are printed as 4 and 8.
    counters.Printf(114, 60, "%d", kCity + 1);
    counters.Printf(142, 60, "%d", kLevel + 1);
    g2DPopC.mFonts[1].Printf(128, 58, "-");
    g2DPopC.mFonts[0].PrintfCentered(128, 39, "LEVEL");
}
