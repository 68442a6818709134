/*
 * Works out the awning pixel by pixel from three functions of the screen position: where the lower
 * edge runs, how much of a pixel lies above it, and the cloth's colour there. PaintScreen and
 * PaintCover both sample them in screen coordinates, so the cover matches the awning beneath it
 * wherever it sits on its sheet.
 */
#include "tools/gen_art/SpawnAwning.h"

#include <algorithm>
#include <cmath>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/gen_art/PanelPainter.h"
#include "tools/gen_art/PlayPalette.h"

namespace
{

// The highest board row's diamonds: 72 wide, their tops 42 below the cover's
// top, the first one's top 38 in from the cover's left.
constexpr double kCell = 72.0;
constexpr double kFirstPeak = SpawnAwning::kCoverX + 38.0;
constexpr double kPeakY = SpawnAwning::kCoverY + 42.0;
constexpr int kRodHeight = 14;

const uint32_t kStripes[] = {PlayPalette::kCoral, PlayPalette::kCream};

// Rounding down keeps the result from 0 up to the period for negative values too: Wrap(-10, 72) is
// 62, where fmod would give -10.
double Wrap(double value, double period)
{
    return value - std::floor(value / period) * period;
}

} // namespace

// The distance to the nearest peak, at most 36, is added to the peak's row. The edge is at 86 for
// x = 322 and at 122 for x = 358.
double SpawnAwning::EdgeY(double x)
{
    const double fromPeak = Wrap(x - kFirstPeak + kCell / 2, kCell) - kCell / 2;
    return kPeakY + std::fabs(fromPeak);
}

int SpawnAwning::Coverage(int x, int y)
{
    // The edge runs at 45 degrees, so a pixel's distance from it is the
    // vertical gap over the square root of two.
    const double distance = (EdgeY(x + 0.5) - (y + 0.5)) / std::sqrt(2.0);
    // A pixel whose centre lies on the edge gets half coverage, 128.
    return int(std::clamp(distance + 0.5, 0.0, 1.0) * 255 + 0.5);
}

uint32_t SpawnAwning::ClothAt(int x, int y)
{
    // Each flap hangs from the rod down to a tip between two diamonds.
    const double fromTip = Wrap(x + 0.5 - (kFirstPeak - kCell / 2), kCell) - kCell / 2;
    const int flap = int(std::floor((x + 0.5 - (kFirstPeak - kCell / 2) + kCell / 2) / kCell));
    // The stripe changes at the peaks, x = 322, 394 and so on. Adding 2 before the second
    // remainder keeps the index at 0 or 1 for negative flaps.
    const uint32_t base = kStripes[((flap % 2) + 2) % 2];
    const double across = fromTip / (kCell / 2);
    const double fold = 0.16 * across * across;
    const double depth = std::clamp((y - kRodHeight) / 110.0, 0.0, 1.0) * 0.12;
    uint32_t color = MixColors(base, PlayPalette::kBrick, fold + depth);
    const double aboveEdge = EdgeY(x + 0.5) - (y + 0.5);
    if (aboveEdge < 5.0)
    {
        color = MixColors(color, PlayPalette::kDeepGold, 0.75);
    }
    else if (aboveEdge < 7.0)
    {
        color = MixColors(color, PlayPalette::kGold, 0.6);
    }
    return color;
}

void SpawnAwning::PaintScreen(PictureCanvas& canvas, int left)
{
    // The tips end at row 122, and 12 more rows leave room for their shadow.
    const int bottom = int(kPeakY + kCell / 2) + 12;
    for (int y = 0; y < bottom; ++y)
    {
        for (int x = left; x < canvas.Width(); ++x)
        {
            const double below = (y + 0.5) - EdgeY(x + 0.5);
            if (below > 0 && below < 12)
            {
                // The shadow goes down before the cloth, so partly covered edge pixels blend over
                // it. It fades from 90 at the edge to 0 twelve pixels below.
                canvas.Blend(x, y, 0xFF000000 | (PlayPalette::kShadow & 0xFFFFFF),
                             int(90 * (1 - below / 12)));
            }
            canvas.Blend(x, y, ClothAt(x, y), Coverage(x, y));
        }
    }
    PanelPainter::RoundRect(
        canvas, left - 6, 0, canvas.Width() - left + 12, kRodHeight, 6,
        LinearShader(0, 0, 0, kRodHeight,
                     {{0.0, 0xFFFFE7A0}, {0.5, PlayPalette::kGold}, {1.0, PlayPalette::kDeepGold}}));
}

void SpawnAwning::PaintCover(PictureCanvas& canvas, int x, int y)
{
    for (int row = 0; row < kCoverHeight; ++row)
    {
        for (int column = 0; column < kCoverWidth; ++column)
        {
            const int screenX = kCoverX + column;
            const int screenY = kCoverY + row;
            const uint32_t alpha = uint32_t(Coverage(screenX, screenY));
            const uint32_t cloth = ClothAt(screenX, screenY) & 0xFFFFFF;
            // Put stores the coverage as the pixel's own alpha, and wholly clear pixels become
            // plain 0 with no cloth colour left in them.
            canvas.Put(x + column, y + row, alpha == 0 ? 0 : (alpha << 24) | cloth);
        }
    }
}
