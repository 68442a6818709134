/*
 * Builds the help page by painting from back to front: sky, board sample, postcard, card, tray and
 * track, then the title, the block icons and the rules. The steps share only the canvas and the
 * fixed positions below, so each one relies on the surfaces under it being there already. Steps
 * that need a font or the block pictures can fail; they pass the reason up through `error`, and
 * Draw stops there with the canvas partly painted.
 */
#include "tools/gen_art/TutorialPicture.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/art/TextPainter.h"
#include "tools/gen_art/AreaFill.h"
#include "tools/gen_art/BlockPainter.h"
#include "tools/gen_art/CellShrink.h"
#include "tools/gen_art/CloudPainter.h"
#include "tools/gen_art/PanelPainter.h"
#include "tools/gen_art/Skyline.h"
#include "tools/gen_art/TextPanel.h"
#include "tools/gen_art/TitleLettering.h"

namespace
{

// The help page's demonstration blocks rest on these lattice cells: their
// diamonds' centres sit 36 apart on the board's staggered grid.
const int kSampleCenterX = 192;
const int kSampleCenterY = 184;
const int kCellStep = 36;

const PanelSpot kSamplePanel = {16, 16, 276, 396, 0xB8203050};
// A postcard of a city under the board sample (x, y, width, height).
const int kCardX = 24;
const int kCardY = 430;
const int kCardWidth = 260;
const int kCardHeight = 150;
const PanelSpot kCard = {312, 16, 472, 512, 0xFFFFF6E4};

// The game prints each kind's count beside these cells (72 x 72, the
// block drawn at three quarters round the cell's centre) and runs the
// clock along the track; the rules keep to the rest of the card.
const int kIconLeftEven = 500;
// Odd kinds form the right column, half a step lower than the even ones.
const int kIconLeftOdd = 590;
const int kIconTop = 90;
const int kIconStep = 54;
const int kIconSize = 54;
const PanelSpot kTray = {462, 82, 250, 232, 0xFFF3E2C2};
const PanelSpot kTrack = {430, 315, 268, 74, 0xFF6E7C92};

struct Rule
{
    uint32_t bullet;
    const char* text;
};

// A column of rules set in a box of the card.
struct RuleBlock
{
    // The text's left edge; the bullets are centred 16 pixels further left.
    int left;
    int width;
    // Row of the first line's baseline; the later lines are counted down from it.
    int baseline;
    int emHeight;
    const Rule* rules;
    // Must match the length of the array behind `rules`, as DrawRules trusts it.
    int count;
};

const Rule kSideRules[] = {
    {0xFFF2C46D, "Each city asks for blocks of these kinds."},
    {0xFFE8455A, "Clear them before the clock reaches the end."},
};
const Rule kBottomRules[] = {
    {0xFFF08A6C, "Swap two blocks that touch at a corner."},
    {0xFF4FB3A9, "Line up three or more of one kind: they clear and win back time."},
    {0xFF3C8DE0, "Hover over a special block to learn what it does."},
};
// The side rules end at x = 450, short of the tray's rim at 460. The bottom rules end at 770,
// inside the card's right edge at 784.
const RuleBlock kRuleBlocks[] = {
    {342, 108, 120, 16, kSideRules, 2},
    {350, 420, 422, 17, kBottomRules, 3},
};

void DrawBackground(PictureCanvas& canvas)
{
    const GradientRamp ramp({{0.0, 0xFF5AA8E4}, {0.6, 0xFF9CCFF0}, {1.0, 0xFFFFD9A8}});
    for (int y = 0; y < canvas.Height(); ++y)
    {
        // Dividing by the height less one brings the last row to exactly 1, so the canvas must be
        // at least two rows high.
        const uint32_t color = ramp.At(double(y) / (canvas.Height() - 1));
        const uint32_t light = MixColors(color, 0xFFFFFFFF, 0.07);
        for (int x = 0; x < canvas.Width(); ++x)
        {
            // A faint pattern of diamonds, the board's own shape.
            const bool odd = (((x + y) / 36) + ((x - y + 3600) / 36)) % 2 != 0;
            // The 3600 keeps x - y from going negative on pictures up to that many rows high.
            // Without it, division towards zero would make the band along x = y twice as wide.
            // Being 100 times 36, it leaves the pattern's order unchanged.
            canvas.Put(x, y, odd ? light : color);
        }
    }
}

void DrawBoardSample(PictureCanvas& canvas)
{
    TextPanel::Draw(canvas, kSamplePanel);
    for (int row = -1; row <= 4; ++row)
    {
        for (int column = -3; column <= 1; ++column)
        {
            // Keeps every other cell, which staggers the rows. Comparing with 0 also works for
            // negative sums, whose remainder is -1. The first cell kept is row -1, column -3,
            // centred at (84, 148).
            if ((row + column) % 2 != 0)
            {
                continue;
            }
            const double cx = kSampleCenterX + column * kCellStep;
            const double cy = kSampleCenterY + row * kCellStep;
            canvas.Paint(DiamondShape(cx, cy, 34, 34), 0x38FFFFFF);
            // The dark diamond is smaller and one pixel lower, so the pale one shows as a rim, 5
            // pixels at the top corner and 3 at the bottom.
            canvas.Paint(DiamondShape(cx, cy + 1, 30, 30), 0x50101830);
        }
    }
}

void DrawPostcard(PictureCanvas& canvas)
{
    const int border = 7;
    canvas.Paint(RoundRectShape(kCardX + 4, kCardY + 5, kCardWidth, kCardHeight, 3), 0x40203050);
    canvas.FillRect(kCardX, kCardY, kCardWidth, kCardHeight, 0xFFFFFCF4);
    // The scene gets a canvas of its own, 246 x 136, so it is laid out from its own corner and
    // cannot spill over the card's white border.
    PictureCanvas view(kCardWidth - 2 * border, kCardHeight - 2 * border, 0);
    AreaFill::VerticalRamp(view, 0, 0, view.Width(), view.Height(),
                           GradientRamp({{0.0, 0xFF6AB4EC}, {0.7, 0xFFFFE0B0}, {1.0, 0xFFFFC890}}));
    AreaFill::Glow(view, 190, 70, 70, 0xA0FFF4C8);
    view.Paint(EllipseShape(190, 70, 16, 16), 0xFFFFF6D8);
    CloudPainter::Draw(view, {60, 34, 0.5});
    // The buildings stand on row 122, where the strip of grass painted next begins.
    Skyline(41, 0, view.Width(), view.Height() - 14, 52, 100).Draw(view, kSunnyCity);
    view.FillRect(0, view.Height() - 14, view.Width(), 14, 0xFF6FB860);
    canvas.Copy(view, 0, 0, view.Width(), view.Height(), kCardX + border, kCardY + border);
}

// Fills each line with as many words as fit. A word wider than the box still gets a line to
// itself, runs of spaces count as one, and empty text gives no lines. The painter must already be
// open at the size to be printed, since the widths are measured with it.
std::vector<std::string> WrapWords(TextPainter& painter, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word)
    {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && painter.Width(longer) > width)
        {
            lines.push_back(line);
            line = word;
        }
        else
        {
            line = longer;
        }
    }
    if (!line.empty())
    {
        lines.push_back(line);
    }
    return lines;
}

void DrawCard(PictureCanvas& canvas)
{
    PanelPainter::RoundRect(canvas, kCard.x + 4, kCard.y + 6, kCard.width, kCard.height, 18, 0x40203050);
    // The gold reaches 3 pixels out and TextPanel's pale rim covers the inner 2, leaving a thin
    // gold line outside a lighter one.
    PanelPainter::RoundRect(canvas, kCard.x - 3, kCard.y - 3, kCard.width + 6, kCard.height + 6, 19,
                            0xFFE8B86A);
    TextPanel::Draw(canvas, kCard);
}

void DrawTray(PictureCanvas& canvas)
{
    PanelPainter::RoundRect(canvas, kTray.x + 2, kTray.y + 3, kTray.width, kTray.height, 16, 0x30203050);
    PanelPainter::RoundRect(canvas, kTray.x - 2, kTray.y - 2, kTray.width + 4, kTray.height + 4, 17,
                            0xFFE8B86A);
    PanelPainter::RoundRect(canvas, kTray.x, kTray.y, kTray.width, kTray.height, 15, kTray.color);
}

// A road the clock drives along: kerbs outside the band, a plain surface
// inside it, and a chequered flag where time runs out.
void DrawTrack(PictureCanvas& canvas)
{
    PanelPainter::RoundRect(canvas, kTrack.x - 6, kTrack.y - 5, kTrack.width + 12, kTrack.height + 10, 12,
                            0xFFFFFFFF);
    // Two pixels smaller on each side than the white below it, which leaves a white line round the
    // road.
    PanelPainter::RoundRect(canvas, kTrack.x - 4, kTrack.y - 3, kTrack.width + 8, kTrack.height + 6, 10,
                            kTrack.color);
    const GradientRamp ramp({{0.0, 0xFFA9B8CA}, {1.0, 0xFF95A5BA}});
    for (int y = kTrack.y; y < kTrack.y + kTrack.height; ++y)
    {
        const uint32_t color = ramp.At(double(y - kTrack.y) / (kTrack.height - 1));
        const uint32_t dash = MixColors(color, 0xFFFFFFFF, 0.16);
        // The middle row and its two neighbours, 351 to 353, carry the lane marks.
        const bool lane = std::abs(y - (kTrack.y + kTrack.height / 2)) <= 1;
        for (int x = kTrack.x; x < kTrack.x + kTrack.width; ++x)
        {
            // Marks repeat every 24 pixels from the road's left end: 12 light, then 12 plain.
            canvas.Put(x, y, lane && (x - kTrack.x) % 24 < 12 ? dash : color);
        }
    }
    // The pole stands at x = 708, past the kerb, and the flag's 4 by 3 squares hang to its right.
    const int flagX = kTrack.x + kTrack.width + 10;
    canvas.Paint(
        LineShape({double(flagX), double(kTrack.y - 4)}, {double(flagX), double(kTrack.y + 60)}, 1.6),
        0xFF5A4632);
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            const uint32_t color = (row + column) % 2 == 0 ? 0xFF2A2A36 : 0xFFFFFFFF;
            canvas.FillRect(flagX + 1 + column * 6, kTrack.y - 4 + row * 6, 6, 6, color);
        }
    }
}

bool DrawKindIcons(PictureCanvas& canvas, std::string* error)
{
    BlockPainter blocks;
    if (!blocks.Open(error))
    {
        return false;
    }
    for (int kind = 0; kind < BlockPainter::KIND_COUNT; ++kind)
    {
        // Each block is painted at full size on a clear cell of its own and then shrunk, so the
        // icon keeps the game's drawing.
        PictureCanvas cell(BlockPainter::SIZE, BlockPainter::SIZE, 0);
        if (!blocks.PaintKind(kind, cell, error))
        {
            return false;
        }
        const PictureCanvas icon = CellShrink::Shrink(cell, kIconSize, kIconSize);
        // With 72-pixel cells, kind 3 is in the second row of the odd column: the step is 54 + 27
        // = 81, and the icon lands at x = 590 + 9 and y = 90 + 81 + 9.
        const int step = kind / 2 * kIconStep + (kind % 2 == 0 ? 0 : kIconStep / 2);
        const int left =
            (kind % 2 == 0 ? kIconLeftEven : kIconLeftOdd) + (BlockPainter::SIZE - kIconSize) / 2;
        canvas.Draw(icon, left, kIconTop + step + (BlockPainter::SIZE - kIconSize) / 2);
    }
    return true;
}

bool DrawRules(PictureCanvas& canvas, const RuleBlock& block, std::string* error)
{
    TextPainter painter;
    if (!painter.Open(false, block.emHeight, error))
    {
        return false;
    }
    // Whole-number line spacing: 20 pixels for size 16 and 21 for size 17.
    const int lineHeight = block.emHeight * 5 / 4;
    int baseline = block.baseline;
    for (int i = 0; i < block.count; ++i)
    {
        const Rule& rule = block.rules[i];
        // Drawn before the lines move the baseline, so the bullet stands beside the rule's first
        // line.
        canvas.Paint(DiamondShape(block.left - 16, baseline - 6, 7, 7), rule.bullet);
        canvas.Paint(DiamondShape(block.left - 18, baseline - 8, 2.5, 2.5), 0xA0FFFFFF);
        for (const std::string& line : WrapWords(painter, rule.text, block.width))
        {
            painter.Draw(canvas, block.left, baseline, line, 0xFF3A2A1A);
            baseline += lineHeight;
        }
        // Half a line more separates one rule from the next.
        baseline += lineHeight / 2;
    }
    return true;
}

} // namespace

bool TutorialPicture::Draw(PictureCanvas& canvas, std::string* error)
{
    DrawBackground(canvas);
    DrawBoardSample(canvas);
    DrawPostcard(canvas);
    DrawCard(canvas);
    DrawTray(canvas);
    DrawTrack(canvas);
    // The title and icons need the card and tray already in place. The || skips the icons once the
    // title has failed, so `error` keeps the first reason.
    if (!TitleLettering::Draw(canvas, kCard.x + kCard.width / 2, 62, 36, "How to play", error) ||
        !DrawKindIcons(canvas, error))
    {
        return false;
    }
    for (const RuleBlock& block : kRuleBlocks)
    {
        if (!DrawRules(canvas, block, error))
        {
            return false;
        }
    }
    return true;
}
