/*
 * Shows the block sheet at its own size with the known cells outlined and labelled on top. Draw
 * goes from back to front: checkerboard, sheet, cell outlines, then the parts used by particle
 * templates. The cells come from the fixed table kCells, whereas the particle parts are read from
 * gParticles as loaded, so the templates have to be loaded for them to appear.
 */
#include "tools/contentview/ContactSheetView.h"

#include <string>

#include "engine/layer/zn2DPopC.h"
#include "engine/particles/znParticles.h"
#include "tools/contentview/PageDrawing.h"

namespace
{

// These rectangles repeat numbers held elsewhere: BlockPainter has the kinds, overlays, sparkles
// and marks, BoardView the cursor, CityMapView the markers, frames and arrows, and ScreenLayout
// the skin. Nothing ties them together, so a cell moved there has to be moved here by hand.
const ContactSheetView::SheetCell kCells[] = {
    {"k0", 0, 0, 72, 72},         {"k1", 72, 0, 72, 72},          {"k2", 0, 72, 72, 72},
    {"k3", 72, 72, 72, 72},       {"k4", 0, 144, 72, 72},         {"k5", 72, 144, 72, 72},
    {"k6", 0, 216, 72, 72},       {"7/14", 72, 216, 72, 72},      {"8", 144, 216, 72, 72},
    {"13", 216, 216, 72, 72},     {"9", 0, 288, 72, 72},          {"10", 72, 288, 72, 72},
    {"12", 144, 288, 72, 72},     {"11", 216, 288, 72, 72},       {"s0", 296, 368, 72, 72},
    {"s1", 368, 368, 72, 72},     {"s2", 440, 368, 72, 72},       {"s3", 296, 440, 72, 72},
    {"s4", 368, 440, 72, 72},     {"s5", 440, 440, 72, 72},       {"hint", 288, 0, 88, 88},
    {"glow", 288, 89, 68, 68},    {"arR", 376, 0, 27, 27},        {"arL", 403, 0, 27, 27},
    {"cursor", 219, 404, 37, 49}, {"frame0", 320, 158, 188, 208}, {"frame1", 176, 190, 32, 40},
    {"frame2", 424, 31, 88, 80},  {"bt", 106, 454, 34, 38},       {"btH", 141, 454, 34, 38},
    {"btP", 254, 454, 34, 38},    {"edit", 176, 454, 30, 38},     {"caret", 211, 454, 10, 38},
    {"chk", 221, 454, 30, 38},    {"mk0", 0, 360, 42, 38},        {"mk1", 42, 360, 42, 38},
    {"mk2", 84, 360, 34, 38},     {"mfP", 7, 397, 70, 44},        {"mfL", 7, 441, 95, 38},
    {"maL", 119, 360, 67, 38},    {"maR", 187, 360, 67, 38},      {"sprites", 144, 0, 144, 190},
};

// Taken from the array, so a new row needs no other change.
const int kCellCount = int(sizeof(kCells) / sizeof(kCells[0]));

// Neighbouring cells take different colours.
const uint32_t kOutlineColors[] = {0xFFFF00FF, 0xFF00FFFF, 0xFFFFFF00, 0xFF00FF00, 0xFFFF8000};
const int kOutlineColorCount = int(sizeof(kOutlineColors) / sizeof(kOutlineColors[0]));
const uint32_t kParticleColor = 0xFFFF3030;
const uint32_t kLabelGround = 0xC0000000;

const int kCheckerSize = 64;
const uint32_t kCheckerColors[] = {0xFF606060, 0xFF909090};

} // namespace

int ContactSheetView::CellCount()
{
    return kCellCount;
}

const ContactSheetView::SheetCell& ContactSheetView::CellAt(int index)
{
    // The index is not checked: it has to be from 0 to CellCount() - 1.
    return kCells[index];
}

void ContactSheetView::Draw(znLayer& layer)
{
    g2DPopC.mFonts[0].Printf(SHEET_X, 8, "BRIK 1:1, red: particle parts");
    // Pushed before the sheet, so the squares show through where the sheet is transparent.
    DrawChecker(layer);
    PageDrawing::Cell(layer, PageDrawing::Image("BRIK"), 0, 0, SHEET_SIZE, SHEET_SIZE, SHEET_X, SHEET_Y);
    DrawCells(layer);
    DrawParticleParts(layer);
}

void ContactSheetView::DrawChecker(znLayer& layer)
{
    for (int y = 0; y < SHEET_SIZE; y += kCheckerSize)
    {
        for (int x = 0; x < SHEET_SIZE; x += kCheckerSize)
        {
            // The sum of both offsets makes the squares alternate in both directions: (64, 0)
            // gives 1 and (64, 64) gives 2 % 2 = 0.
            const uint32_t color = kCheckerColors[((x + y) / kCheckerSize) % 2];
            PageDrawing::Fill(layer, SHEET_X + x, SHEET_Y + y, kCheckerSize, kCheckerSize, color);
        }
    }
}

void ContactSheetView::DrawCells(znLayer& layer)
{
    for (int i = 0; i < kCellCount; i++)
    {
        Mark(layer, kCells[i], i);
    }
}

void ContactSheetView::Mark(znLayer& layer, const SheetCell& cell, int index)
{
    // Colours repeat after five entries, so cells 0 and 5 share one; the order of kCells thus
    // decides which neighbours differ.
    const uint32_t color = kOutlineColors[index % kOutlineColorCount];
    PageDrawing::Outline(layer, SHEET_X + cell.x, SHEET_Y + cell.y, cell.width, cell.height, color);
    znFont& font = g2DPopC.mFonts[1];
    // The 2 added below is a one-pixel margin on each side of the text. In a cell 10 pixels wide,
    // a label of 8 still fits and one of 9 is moved under the cell.
    const int width = font.TextWidth(cell.label);
    // A label wider than its cell goes below it.
    const int y = SHEET_Y + cell.y + (width + 2 > cell.width ? cell.height : 1);
    // The ground goes first and starts one pixel left of the text, which keeps the label readable
    // over the sprites.
    PageDrawing::Fill(layer, SHEET_X + cell.x + 1, y, width + 2, font.mFile.mGlyphHeight, kLabelGround);
    font.Printf(SHEET_X + cell.x + 2, y, "%s", cell.label);
}

// The sprite part of each template that draws from the sheet, listed beside
// the sheet as well (parts may share pixels).
void ContactSheetView::DrawParticleParts(znLayer& layer)
{
    znImage* const sheet = PageDrawing::Image("BRIK");
    znFont& font = g2DPopC.mFonts[1];
    int y = SHEET_Y;
    for (const znParticleTemplate& effect : gParticles.mTemplates)
    {
        // The null test is needed even beside the comparison with the sheet: if the sheet were
        // null, templates without an image would match it.
        if (effect.mId == 0 || effect.mImage == nullptr || effect.mImage != sheet)
        {
            continue;
        }
        PageDrawing::Outline(layer, SHEET_X + effect.mSrcX, SHEET_Y + effect.mSrcY, effect.mSrcWidth,
                             effect.mSrcHeight, kParticleColor);
        // The list starts 12 pixels right of the sheet and prints each part's source x, y, width
        // and height.
        font.Printf(SHEET_X + SHEET_SIZE + 12, y, "%s  %d %d %d %d", PageDrawing::IdText(effect.mId).c_str(),
                    effect.mSrcX, effect.mSrcY, effect.mSrcWidth, effect.mSrcHeight);
        // Reached only by templates that were listed, so skipped ones leave no gap.
        y += font.mFile.mGlyphHeight + 4;
    }
}
