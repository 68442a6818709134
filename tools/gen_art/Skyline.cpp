/*
 * Lays out a row of buildings in the constructor and paints that layout in the colours of the look
 * passed to Draw. Sizes and roofs come from hashes of the seed and the building's index, and a
 * hash kept with each building settles its colours and lit windows, so one seed gives one city.
 * Roof, body and windows are painted in that order because each covers part of what came before.
 */
#include "tools/gen_art/Skyline.h"

#include <algorithm>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/art/ValueNoise.h"

const SkylineLook kSunnyCity = {
    {0xFFF08A6C, 0xFF4FB3A9, 0xFFF2C46D, 0xFF9C89D6}, 0xFF4A3A6A, 0xFFFFB13B, 0xFFFFF3C4, 0xFF3E5C8A, 35};

namespace
{

// Plain roofs come up most often so the ornaments stand out.
const int kRoofs[] = {0, 0, 0, 1, 1, 2, 3, 4};

const int kWindowWidth = 5;
const int kWindowHeight = 7;
const int kWindowStepX = 10;
const int kWindowStepY = 13;
const int kWindowMargin = 6;

// Both ends can come up, and `low` must not exceed `high`: for 30 to 64 the hash is taken modulo
// 35 and added to 30.
int Pick(uint32_t hash, int low, int high)
{
    return low + int(hash % uint32_t(high - low + 1));
}

} // namespace

Skyline::Skyline(uint32_t seed, int left, int right, int groundRow, int highest, int lowest)
    : ground(groundRow)
{
    int x = left;
    for (uint32_t index = 0; x < right; ++index)
    {
        const uint32_t hash = HashInts(seed, index, 0x5EED);
        Building building;
        building.left = x;
        // The last building is cut to what is left of the row, so it can be narrower than 30.
        building.width = std::min(Pick(hash, 30, 64), right - x);
        building.top = Pick(HashInts(seed, index, 1), highest, lowest);
        building.roof = Roof(kRoofs[HashInts(seed, index, 2) % std::size(kRoofs)]);
        building.hash = hash;
        buildings.push_back(building);
        x += building.width;
    }
}

void Skyline::Draw(PictureCanvas& canvas, const SkylineLook& look) const
{
    for (const Building& building : buildings)
    {
        DrawRoof(canvas, building, look);
        DrawBody(canvas, building, look);
        DrawWindows(canvas, building, look);
    }
}

void Skyline::DrawRoof(PictureCanvas& canvas, const Building& building, const SkylineLook& look) const
{
    const double center = building.left + building.width * 0.5;
    const double top = building.top;
    const double half = building.width * 0.5;
    switch (building.roof)
    {
    case STEPPED:
        // The step reaches two rows below the roof line, where the body then covers it. Its colour
        // comes from other bits of the hash than the body's, so the two can differ.
        canvas.Paint(RoundRectShape(center - half * 0.6, top - 14, half * 1.2, 16, 2),
                     look.bodies[(building.hash >> 8) % 4]);
        break;
    case SPIRE:
        canvas.Paint(PolygonShape({{center - half * 0.45, top + 1},
                                   {center, top - building.width * 0.9},
                                   {center + half * 0.45, top + 1}}),
                     look.ornament);
        break;
    case DOME:
        canvas.Paint(EllipseShape(center, top + 1, half * 0.75, half * 0.7), look.ornament);
        break;
    case MAST:
        canvas.Paint(LineShape({center, top}, {center, top - 26}, 2.0), look.ornament);
        canvas.Paint(EllipseShape(center, top - 27, 2.2, 2.2), look.windowLit);
        break;
    case FLAT:
        break;
    }
}

void Skyline::DrawBody(PictureCanvas& canvas, const Building& building, const SkylineLook& look) const
{
    const uint32_t body = look.bodies[building.hash % 4];
    const int height = ground - building.top;
    for (int row = 0; row < height; ++row)
    {
        // The roof row has the plain body colour and the ground row nears 55% shade. Starting with
        // 0.55 keeps the division out of whole numbers.
        const uint32_t color = MixColors(body, look.shade, 0.55 * row / height);
        canvas.FillRect(building.left, building.top + row, building.width, 1, color);
        // A lit left edge and a darker right one give the block some depth.
        canvas.Put(building.left, building.top + row, MixColors(color, 0xFFFFFFFF, 0.25));
        canvas.Put(building.left + building.width - 1, building.top + row, MixColors(color, 0xFF000000, 0.3));
    }
}

void Skyline::DrawWindows(PictureCanvas& canvas, const Building& building, const SkylineLook& look) const
{
    // Columns need 10 pixels each less the last gap of 5. A building 30 wide has 18 between its
    // margins, so (18 + 5) / 10 gives 2 columns, 15 wide, set 7 in from its left; under 17 wide
    // there are none.
    const int columns = (building.width - 2 * kWindowMargin + kWindowStepX - kWindowWidth) / kWindowStepX;
    if (columns <= 0)
    {
        return;
    }
    const int used = columns * kWindowStepX - (kWindowStepX - kWindowWidth);
    const int left = building.left + (building.width - used) / 2;
    for (int row = 0; building.top + 8 + row * kWindowStepY + kWindowHeight < ground - 4; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            const bool lit =
                int(HashInts(building.hash, uint32_t(row), uint32_t(column)) % 100) < look.litPercent;
            canvas.FillRect(left + column * kWindowStepX, building.top + 8 + row * kWindowStepY, kWindowWidth,
                            kWindowHeight, lit ? look.windowLit : look.windowDark);
        }
    }
}
