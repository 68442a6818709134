/*
 * Colours a canvas one pixel at a time: a height is worked out for the pixel, turned into a colour
 * through the level table and tinted with fine grain. Both noise fields have fixed seeds, so the
 * same size gives the same land on each run.
 */
#include "tools/gen_art/MapLand.h"

#include <algorithm>
#include <cmath>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/ValueNoise.h"
#include "tools/gen_art/PlayPalette.h"

namespace
{

const ValueNoise kCoast(0xC0A57A1Du, 0);
const ValueNoise kGrain(0x6EA55EEDu, 0);

// Colours by height, from the open sea up to the hill tops.
const GradientStop kLevels[] = {
    {-1.00, 0xFF2F86B8}, {-0.25, 0xFF4FB0D8}, {-0.02, 0xFF8ADCE8}, {0.00, 0xFFF3DFA6}, {0.04, 0xFFEBD494},
    {0.07, 0xFFA9D36E},  {0.30, 0xFF86BE5A},  {0.55, 0xFF6FA24C},  {0.70, 0xFFB89B6A}, {1.00, 0xFFE8DCC8},
};

} // namespace

MapLand::MapLand() {}

double MapLand::Height(int x, int y, int width, int height) const
{
    const double dx = (x - width * 0.5) / (width * 0.56);
    const double dy = (y - height * 0.45) / (height * 0.58);
    const double falloff = dx * dx + dy * dy;
    const double coast = kCoast.Fractal(x / 160.0, y / 160.0, 4);
    // With coast at 0.5 the centre of the oval stands at 0.55. At the left edge, level with that
    // centre, falloff is about 0.80 and the height about -0.17, which is sea.
    return 0.55 - 0.9 * falloff + 1.1 * (coast - 0.5);
}

uint32_t MapLand::ColorFor(double level, double grain)
{
    level = std::clamp(level, -1.0, 1.0);
    const int count = int(std::size(kLevels));
    int i = 1;
    // The bound keeps i on a valid pair. A level of 0.02 ends at i = 4, between 0.00 and 0.04, so
    // t is 0.5.
    while (i < count - 1 && level > kLevels[i].at)
    {
        ++i;
    }
    const double t = (level - kLevels[i - 1].at) / (kLevels[i].at - kLevels[i - 1].at);
    const uint32_t color = MixColors(kLevels[i - 1].color, kLevels[i].color, std::clamp(t, 0.0, 1.0));
    return MixColors(color, grain > 0.5 ? 0xFFFFFFFF : 0xFF000000, std::fabs(grain - 0.5) * 0.08);
}

void MapLand::Paint(PictureCanvas& canvas, int width, int height) const
{
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const double grain = kGrain.At(x / 7.0, y / 7.0);
            canvas.Put(x, y, ColorFor(Height(x, y, width, height), grain));
        }
    }
}
