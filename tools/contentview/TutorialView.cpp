/*
 * Draws the help page's moving samples from a single clock, mTime, which Refresh advances. Draw
 * works out each position and number afresh from that time, so nothing else is kept between
 * frames.
 */
#include "tools/contentview/TutorialView.h"

#include <algorithm>
#include <cmath>

#include "engine/math/znMath.h"
#include "tools/contentview/BlockPainter.h"
#include "tools/contentview/BoardView.h"
#include "tools/contentview/PageDrawing.h"

namespace
{

struct SampleBlock
{
    int x, y, kind;
};

const SampleBlock kBlocks[] = {{156, 148, 0}, {156, 220, 0}, {192, 256, 3}};

// How fast each kind's demonstration counter runs down.
const float kCounterRates[7] = {6.0f, 1.0f, 0.6f, 5.0f, 0.8f, 0.1f, 0.7f};

} // namespace

void TutorialView::Draw(znLayer& layer)
{
    znImage* const sheet = PageDrawing::Image("BRIK");
    for (const SampleBlock& block : kBlocks)
    {
        BlockPainter::Draw(layer, sheet, BlockLook{block.kind, block.kind}, block.x, block.y, 1.0f);
    }
    // The clock crosses from x 430 to 620 in 40 seconds, then jumps back; at 10 seconds it is at
    // 477.
    const int clockX = int(znMath::Remap(std::fmod(mTime, 40.0f), 0.0f, 40.0f, 430.0f, 620.0f));
    PageDrawing::Cell(layer, PageDrawing::Image("GAME"), 0, 600, 78, 74, clockX, 315);
    // The counters' numbers alone, moved beside the rules.
    for (int kind = 0; kind < 7; kind++)
    {
        int x = 0;
        int y = 0;
        BoardView::IconPos(kind, x, y);
        // The step cycles through 0 to 26 and is capped at 20, so a counter falls from 20 to 0 and
        // rests there for seven steps. Kind 0 after 2 seconds is at step 12 and shows 8.
        const int shown = 20 - std::min(int(mTime * kCounterRates[kind]) % 27, 20);
        BoardView::PrintCounter(kind, x + 450, y - 180, shown);
    }
}
