/*
 * Paints the play screen into the top 600 rows and the separate clock, warning and cover cells
 * below them. The side panel and the board come first because they write their pixels outright;
 * the awning, divider, card and window frame then go over them. The window is cleared after the
 * other screen parts, and the backgrounds stop at row 600, so the cells below start on clear
 * pixels.
 */
#include "tools/gen_art/GamePicture.h"

#include <algorithm>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/art/ValueNoise.h"
#include "tools/gen_art/BoardPattern.h"
#include "tools/gen_art/ClockIcon.h"
#include "tools/gen_art/PanelPainter.h"
#include "tools/gen_art/PlayPalette.h"
#include "tools/gen_art/SpawnAwning.h"

namespace
{

constexpr int kScreenHeight = 600;
constexpr int kWindowSize = 256; // the scroll window in the top left corner
constexpr int kBoardLeft = 280;
// The divider is 14 wide, so it covers columns 268 to 281 and hides the seam between panel and
// board at 280.
constexpr int kBarLeft = 268;
constexpr int kEdgeShade = 22; // the board's backdrop darkens this close to its edges

// Centres of the seven requirement icons beside the board.
struct Point
{
    int x;
    int y;
};
// Icons in one column are 54 pixels apart, which leaves 4 pixels between sockets of radius 25.
const Point kRequirementIcons[] = {{86, 306}, {176, 333}, {86, 360}, {176, 387},
                                   {86, 414}, {176, 441}, {86, 468}};

void PaintSidePanel(PictureCanvas& canvas)
{
    // The fixed seed gives the same grain on each run.
    const ValueNoise grain(0x51DE9A7Eu, 0);
    for (int y = 0; y < kScreenHeight; ++y)
    {
        const uint32_t row = MixColors(PlayPalette::kPeach, PlayPalette::kApricot, y / double(kScreenHeight));
        for (int x = 0; x < kBoardLeft; ++x)
        {
            const double n = grain.Fractal(x / 40.0, y / 40.0, 3);
            canvas.Put(x, y, MixColors(row, PlayPalette::kCream, 0.25 * n));
        }
    }
}

double EdgeDarkness(int x, int y, int width)
{
    const int fromEdge = std::min({x - kBoardLeft, width - 1 - x, kScreenHeight - 1 - y});
    return fromEdge >= kEdgeShade ? 0.0 : 0.45 * (1.0 - fromEdge / double(kEdgeShade));
}

void PaintBoard(PictureCanvas& canvas)
{
    const BoardPattern pattern;
    for (int y = 0; y < kScreenHeight; ++y)
    {
        for (int x = kBoardLeft; x < canvas.Width(); ++x)
        {
            const uint32_t color = pattern.At(x, y);
            canvas.Put(x, y, MixColors(color, 0xFF0B2630, EdgeDarkness(x, y, canvas.Width())));
        }
    }
}

void PaintDivider(PictureCanvas& canvas)
{
    // The bar goes over its own shadow. It starts 8 rows above the picture, so its rounded top
    // corners are cut off and it meets the upper edge square.
    PanelPainter::Shadow(canvas, kBarLeft + 2, 0, 14, kScreenHeight - 8, 4, 6, 120);
    PanelPainter::RoundRect(
        canvas, kBarLeft, -8, 14, kScreenHeight + 8, 5,
        LinearShader(kBarLeft, 0, kBarLeft + 14, 0,
                     {{0.0, PlayPalette::kDeepGold}, {0.4, 0xFFFFE7A0}, {1.0, PlayPalette::kDeepGold}}));
}

// A frame round the scroll window; the window itself is cut out last.
void PaintWindowFrame(PictureCanvas& canvas)
{
    const PanelStyle frame = {PlayPalette::kCoral, PlayPalette::kBrick, PlayPalette::kDeepGold, 3, 10};
    // The panel starts at -40 and is 308 wide, so it ends at 268, right where the divider begins.
    // Once the window is cleared, 12 pixels of frame remain to its right and below it.
    PanelPainter::Panel(canvas, -40, -40, kWindowSize + 52, kWindowSize + 52, 24, frame);
    // Colour 0 is fully clear. Anything painted here afterwards would block the backdrop that
    // scrolls behind the window.
    canvas.FillRect(0, 0, kWindowSize, kWindowSize, 0);
}

void PaintRequirementCard(PictureCanvas& canvas)
{
    const PanelStyle card = {PlayPalette::kCream, PlayPalette::kSand, PlayPalette::kDeepGold, 3, 8};
    PanelPainter::Panel(canvas, 14, 272, 238, 230, 20, card);
    for (const Point& icon : kRequirementIcons)
    {
        canvas.Paint(EllipseShape(icon.x, icon.y + 1, 27, 27), 0x30804020);
        // Darker at the top than at the bottom, so the disc looks like a hollow for the icon.
        canvas.Paint(EllipseShape(icon.x, icon.y, 25, 25),
                     LinearShader(0, icon.y - 25, 0, icon.y + 25, {{0.0, 0xFFE9C99A}, {1.0, 0xFFFFF1D8}}));
    }
}

void PaintSheetCells(PictureCanvas& canvas)
{
    ClockIcon::PaintClock(canvas, 0, kScreenHeight);
    ClockIcon::PaintWarning(canvas, ClockIcon::kWidth, kScreenHeight);
    SpawnAwning::PaintCover(canvas, SpawnAwning::kCoverX, kScreenHeight);
}

} // namespace

bool GamePicture::Draw(PictureCanvas& canvas, std::string*)
{
    PaintSidePanel(canvas);
    PaintBoard(canvas);
    SpawnAwning::PaintScreen(canvas, kBarLeft);
    PaintDivider(canvas);
    PaintRequirementCard(canvas);
    PaintWindowFrame(canvas);
    PaintSheetCells(canvas);
    return true;
}
