/*
 * Paints the awards page in the top 800 x 600 pixels and three separate overlay cells in a strip
 * beneath it. On the page, each layer goes over the last: backdrop, title, shelves, medals, then
 * the text plate. The medals draw themselves through AwardMedal; the code here places them on the
 * grid. Opening a font can fail, and Draw then returns false at once, leaving the canvas partly
 * painted.
 */
#include "tools/gen_art/AwardPicture.h"

#include <algorithm>
#include <cmath>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/art/TextPainter.h"
#include "tools/art/ValueNoise.h"
#include "tools/gen_art/AwardMedal.h"
#include "tools/gen_art/PanelPainter.h"
#include "tools/gen_art/PlayPalette.h"

namespace
{

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// Ten more than the medal each way, which leaves the gap between neighbours.
constexpr int kCellWidth = 130;
constexpr int kCellHeight = 100;

// The sheet's cells below the page.
constexpr int kCoverX = 0;
// The hover cell fills columns 130 to 259 and rows 600 to 699, so the canvas needs at least 700
// rows.
constexpr int kHoverX = 130;
constexpr int kFrameX = 269;

// Top left of the award (kind, grade) on the page: kinds in pairs per row,
// even kinds on the left half, grades left to right.
int CellX(int kind, int grade)
{
    // Kind 3, grade 2 lands at x = 400 + 260 = 660.
    return (kind % 2 == 1 ? 400 : 0) + kCellWidth * grade;
}

int CellY(int kind)
{
    // Integer division gives both kinds of a pair the same row: 2 and 3 are both at y = 268.
    return 128 + 140 * (kind / 2);
}

// Sets every pixel of the page, so it has to run before anything else is painted there.
void PaintBackdrop(PictureCanvas& canvas)
{
    const ValueNoise grain(0xA3A2D5E7u, 0);
    for (int y = 0; y < kScreenHeight; ++y)
    {
        const uint32_t row = MixColors(0xFFFFE2B4, PlayPalette::kApricot, y / double(kScreenHeight));
        for (int x = 0; x < kScreenWidth; ++x)
        {
            // Soft sun rays fanning out from above the title.
            const double angle = std::atan2(y + 120.0, x - 400.0);
            // The angle is taken from a point 120 above the page at its middle column. The factor
            // 24 gives a ray every 15 degrees, and the cosine is shifted into 0 to 1 for use as a
            // mixing weight.
            const double ray = 0.5 + 0.5 * std::cos(angle * 24.0);
            const double n = grain.Fractal(x / 50.0, y / 50.0, 2);
            canvas.Put(x, y, MixColors(row, 0xFFFFF6E4, 0.18 * ray + 0.15 * n));
        }
    }
}

bool PaintTitle(PictureCanvas& canvas, std::string* error)
{
    const PanelStyle banner = {PlayPalette::kCoral, PlayPalette::kBrick, PlayPalette::kDeepGold, 3, 10};
    PanelPainter::Panel(canvas, 250, 22, 300, 70, 22, banner);
    TextPainter title;
    if (!title.Open(true, 40, error))
    {
        return false;
    }
    // The banner's middle is x = 400, y = 22 + 35 = 57; half the ascent turns that into a
    // baseline.
    title.DrawOutlined(canvas, 400, 57 + title.Ascent() / 2 - 2, "Awards", PlayPalette::kCream, 0xFF6A2216,
                       3);
    return true;
}

// A shelf behind each row of three awards.
void PaintShelves(PictureCanvas& canvas)
{
    const PanelStyle shelf = {0xC8FFF4DE, 0xC8F1D7A8, 0xFFB98A55, 2, 10};
    for (int kind = 0; kind < AwardMedal::kKinds; ++kind)
    {
        // The three medals span 380 pixels. Starting 6 to the left, a width of 396 leaves 10 on
        // the right, and the height leaves 8 above and below.
        PanelPainter::Panel(canvas, CellX(kind, 0) - 6, CellY(kind) - 8, 396, 106, 18, shelf);
    }
}

bool PaintAwards(PictureCanvas& canvas, std::string* error)
{
    // Opened once and lent to all 18 medals; a failure returns before the first is painted.
    TextPainter numerals;
    if (!numerals.Open(true, 26, error))
    {
        return false;
    }
    for (int kind = 0; kind < AwardMedal::kKinds; ++kind)
    {
        for (int grade = 0; grade < AwardMedal::kGrades; ++grade)
        {
            AwardMedal(kind, grade).Paint(canvas, numerals, CellX(kind, grade), CellY(kind));
        }
    }
    return true;
}

// Hides an award not won yet: an opaque plate with a padlock.
void PaintCover(PictureCanvas& canvas, double x, double y)
{
    const double w = AwardMedal::kWidth;
    const double h = AwardMedal::kHeight;
    PanelPainter::RoundRect(canvas, x, y, w, h, AwardMedal::kPlateRadius, 0xFF8C7A66);
    PanelPainter::RoundRect(canvas, x + 2, y + 2, w - 4, h - 4, AwardMedal::kPlateRadius - 2,
                            LinearShader(0, y, 0, y + h, {{0.0, 0xFFD9CDBE}, {1.0, 0xFFA8998A}}));
    const double cx = x + w / 2;
    const double cy = y + h / 2;
    // The shackle is a full ring whose lower part is hidden by the lock's body, so it must come
    // first.
    canvas.Paint(RingShape(cx, cy - 8, 10, 15), 0xFF6E6052);
    PanelPainter::RoundRect(canvas, cx - 20, cy - 6, 40, 30, 6,
                            LinearShader(0, cy - 6, 0, cy + 24, {{0.0, 0xFF9C8B78}, {1.0, 0xFF6E6052}}));
    canvas.Paint(EllipseShape(cx, cy + 5, 4.5, 4.5), 0xFF3E342A);
    // The keyhole's slot starts inside the round hole above, joining the two into one shape.
    PanelPainter::RoundRect(canvas, cx - 2, cy + 6, 4, 10, 2, 0xFF3E342A);
}

// A glowing rim round the award under the mouse; clear in the middle.
void PaintHover(PictureCanvas& canvas, double x, double y)
{
    // Scans the whole cell, larger than the plate, so the glow has room to spill past the right
    // and bottom edges.
    for (int py = int(y); py < int(y) + kCellHeight; ++py)
    {
        for (int px = int(x); px < int(x) + kCellWidth; ++px)
        {
            const double d = PanelPainter::RoundRectDistance(px + 0.5, py + 0.5, x, y, AwardMedal::kWidth,
                                                             AwardMedal::kHeight, AwardMedal::kPlateRadius);
            // Strongest where d is -2, fading to nothing at d = 3 and d = -7; at d = 0 it is 0.6.
            const double glow = std::clamp(1.0 - std::fabs(d + 2.0) / 5.0, 0.0, 1.0);
            if (glow > 0)
            {
                canvas.Blend(px, py, 0xFFFFF27A, int(255 * glow));
            }
        }
    }
}

// The frame the award dialog lays over the icon.
void PaintDialogFrame(PictureCanvas& canvas, double x, double y)
{
    const double w = AwardMedal::kWidth;
    const double h = AwardMedal::kHeight;
    // Fills the whole plate first; the erase below then cuts out the middle, leaving a band 6
    // pixels wide.
    PanelPainter::RoundRect(
        canvas, x, y, w, h, AwardMedal::kPlateRadius,
        LinearShader(x, y, x + w, y + h,
                     {{0.0, 0xFFFFF4B0}, {0.5, PlayPalette::kGold}, {1.0, PlayPalette::kDeepGold}}));
    // Removes paint instead of adding a colour, so the icon underneath can show through.
    canvas.Erase(RoundRectShape(x + 6, y + 6, w - 12, h - 12, AwardMedal::kPlateRadius - 5));
}

} // namespace

bool AwardPicture::Draw(PictureCanvas& canvas, std::string* error)
{
    PaintBackdrop(canvas);
    if (!PaintTitle(canvas, error))
    {
        return false;
    }
    PaintShelves(canvas);
    if (!PaintAwards(canvas, error))
    {
        return false;
    }
    // Fits in the right half between the last shelf, which ends at y = 506, and the page's bottom.
    PanelPainter::Panel(canvas, 410, 516, 380, 60, 14, kTextPlate);
    // The overlays start at row 600, outside the page, so the frame's erase cannot cut into it.
    PaintCover(canvas, kCoverX, kScreenHeight);
    PaintHover(canvas, kHoverX, kScreenHeight);
    PaintDialogFrame(canvas, kFrameX, kScreenHeight);
    return true;
}
