/*
 * Builds each block by formula in a square cell and cuts it to the diamond at the end. PaintKind
 * renders the icon, then paints gem, shadow and icon and clips; PaintStone paints a mottled grey
 * gem, then cracks, and clips the same way. Both take their colours from GemPixel, in coordinates
 * where |u| + |v| = 1 is the diamond's edge. Open must succeed before PaintKind, whose icons come
 * from the face it opens; the stone needs no face.
 */
#include "tools/gen_art/BlockPainter.h"

#include <algorithm>
#include <cmath>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/art/ValueNoise.h"
#include "tools/gen_art/BrikTone.h"

namespace
{

struct KindLook
{
    uint32_t codePoint;
    uint32_t light;
    uint32_t dark;
};

// Palm, sunglasses, plane, suitcase, letter, camera, sun: each icon on a hue
// it stands out from, the seven hues far apart round the wheel.
const KindLook kKinds[BlockPainter::KIND_COUNT] = {
    {0x1F334, 0xFF7FF0E6, 0xFF0E8C9A}, // turquoise sea
    {0x1F576, 0xFF9CC8FF, 0xFF1E50C8}, // deep blue
    {0x2708, 0xFFFF9C8A, 0xFFC8281E},  // coral red
    {0x1F9F3, 0xFFFFF08A, 0xFFE09A00}, // sunny yellow
    {0x2709, 0xFFFFA0E6, 0xFFB41E96},  // magenta
    {0x1F4F7, 0xFFC8FF8A, 0xFF3C9A14}, // lime green
    {0x2600, 0xFFD2AAFF, 0xFF6432B4},  // violet
};

// The icon's box keeps the strike cell's 136 x 128 shape.
const int kIconWidth = 44;
const int kIconHeight = 41;

const double kCentre = BlockPainter::SIZE / 2.0;

// Facet light by quarter: top left brightest, bottom right darkest.
double FacetShade(double u, double v)
{
    if (v < 0.0)
    {
        return u < 0.0 ? 0.42 : 0.16;
    }
    return u < 0.0 ? -0.08 : -0.30;
}

void PaintIcon(PictureCanvas& cell, const Platform::ColorImage& icon)
{
    // A 44 x 41 icon lands at (14, 14): 31 / 2 rounds down to 15, and the extra 1 lifts it a
    // pixel.
    const int left = (BlockPainter::SIZE - icon.width) / 2;
    const int top = (BlockPainter::SIZE - icon.height) / 2 - 1;
    PictureCanvas picture(icon.width, icon.height, 0);
    PictureCanvas shadow(icon.width, icon.height, 0);
    for (int y = 0; y < icon.height; ++y)
    {
        for (int x = 0; x < icon.width; ++x)
        {
            const uint32_t pixel = icon.pixels[size_t(y) * size_t(icon.width) + size_t(x)];
            picture.Put(x, y, pixel);
            // The shadow is the icon's own silhouette at 45% of its alpha, so an opaque pixel
            // becomes 115 and soft edges stay soft.
            shadow.Put(x, y, BrikTone::Fade(0xFF1E1428, double(pixel >> 24) / 255.0 * 0.45));
        }
    }
    cell.Draw(shadow, left + 1, top + 2);
    cell.Draw(picture, left, top);
}

void PaintStoneCracks(PictureCanvas& cell)
{
    const LineShape cracks[] = {
        LineShape({22, 18}, {30, 30}, 1.4), LineShape({30, 30}, {27, 41}, 1.2),
        LineShape({30, 30}, {41, 34}, 1.1), LineShape({46, 44}, {52, 52}, 1.2),
        LineShape({46, 44}, {40, 50}, 1.0),
    };
    for (const LineShape& crack : cracks)
    {
        cell.Paint(crack, 0xB0302C2A);
    }
    // These repeat the first and fourth cracks moved by (1, 1.5), which gives them a pale lower
    // lip.
    const LineShape lit[] = {LineShape({23, 19.5}, {31, 31.5}, 0.8), LineShape({47, 45.5}, {53, 53.5}, 0.7)};
    for (const LineShape& edge : lit)
    {
        cell.Paint(edge, 0x60FFFFFF);
    }
}

void PaintGem(PictureCanvas& cell, uint32_t light, uint32_t dark)
{
    for (int y = 0; y < BlockPainter::SIZE; ++y)
    {
        for (int x = 0; x < BlockPainter::SIZE; ++x)
        {
            const double u = (x + 0.5 - kCentre) / kCentre;
            const double v = (y + 0.5 - kCentre) / kCentre;
            // The whole square is painted, corners too, so ClipToDiamond has to follow.
            cell.Put(x, y, BlockPainter::GemPixel(u, v, light, dark));
        }
    }
}

} // namespace

bool BlockPainter::Open(std::string* error)
{
    return emoji.OpenFamily(Platform::ColorGlyph::EMOJI_FAMILY, error);
}

uint32_t BlockPainter::GemPixel(double u, double v, uint32_t light, uint32_t dark)
{
    const double d = std::fabs(u) + std::fabs(v);
    uint32_t color = MixColors(light, dark, (v + 1.0) * 0.42 + (u + 1.0) * 0.08);
    // The facets start at d = 0.74, leaving a flat table inside; the line below then darkens the
    // rim by up to 45%.
    color = MixColors(color, BrikTone::Shade(color, FacetShade(u, v)), BrikTone::SmoothStep(0.74, 0.79, d));
    color = BrikTone::Darken(color, 0.45 * BrikTone::SmoothStep(0.93, 1.0, d));
    // The gloss: a soft oval of light on the upper left of the table.
    const double gu = (u + 0.18) / 0.46;
    const double gv = (v + 0.36) / 0.22;
    // 1 in the oval's middle and 0 from its edge outwards. Multiplied by 2.2 and capped, it holds
    // full strength down to about 0.45; the last factor ends it by d = 0.76, so the gloss keeps to
    // the table.
    const double gloss = std::clamp(1.0 - gu * gu - gv * gv, 0.0, 1.0);
    return BrikTone::Lighten(color,
                             0.55 * std::min(1.0, gloss * 2.2) * (1.0 - BrikTone::SmoothStep(0.7, 0.76, d)));
}

bool BlockPainter::PaintKind(int kind, PictureCanvas& cell, std::string* error)
{
    const KindLook& look = kKinds[kind];
    Platform::ColorImage icon;
    // Rendered before any painting, so a failure leaves the cell as it was.
    if (!emoji.Render(look.codePoint, kIconWidth, kIconHeight, &icon, error))
    {
        return false;
    }
    PaintGem(cell, look.light, look.dark);
    PaintIcon(cell, icon);
    ClipToDiamond(cell);
    return true;
}

void BlockPainter::PaintStone(PictureCanvas& cell)
{
    const ValueNoise grain(0x5707E, 0);
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            const double u = (x + 0.5 - kCentre) / kCentre;
            const double v = (y + 0.5 - kCentre) / kCentre;
            const double mottle = grain.Fractal(x / 9.0, y / 9.0, 3) - 0.5;
            const uint32_t color = GemPixel(u, v, 0xFFC4C0BA, 0xFF5E5A56);
            // The mottle works both ways: 0.2 lightens by 10%, -0.2 darkens by 10%.
            cell.Put(x, y, BrikTone::Shade(color, mottle * 0.5));
        }
    }
    PaintStoneCracks(cell);
    ClipToDiamond(cell);
}

void BlockPainter::ClipToDiamond(PictureCanvas& cell)
{
    PictureCanvas mask(SIZE, SIZE, 0);
    mask.Paint(DiamondShape(kCentre, kCentre, kCentre, kCentre), 0xFFFFFFFF);
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            // This multiplies the alpha, so clip a cell only once: a half covered edge pixel
            // clipped twice would drop to a quarter.
            cell.Put(x, y, BrikTone::Fade(cell.At(x, y), double(mask.At(x, y) >> 24) / 255.0));
        }
    }
}
