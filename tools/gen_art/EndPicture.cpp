#include "tools/gen_art/EndPicture.h"

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/ValueNoise.h"
#include "tools/gen_art/AreaFill.h"
#include "tools/gen_art/Skyline.h"

namespace
{

// The ending draws its dark red night and the fireworks behind this picture:
// the sky stays clear, lit only by a warm glow rising off the city.
const int kGlowTop = 250;
const int kQuay = 520;

const SkylineLook kFarCity = {
    {0xFF3A2450, 0xFF34234A, 0xFF402A58, 0xFF2E1E44}, 0xFF1E1430, 0xFF4A3064, 0xFFFFD98A, 0xFF2A1C3C, 25};
const SkylineLook kNearCity = {
    {0xFF241A36, 0xFF2A1E3E, 0xFF1F1830, 0xFF2E2240}, 0xFF120C1C, 0xFF3A2A50, 0xFFFFE6A0, 0xFF1A1426, 45};

void DrawRiver(PictureCanvas& canvas)
{
    AreaFill::VerticalRamp(canvas, 0, kQuay, canvas.Width(), canvas.Height() - kQuay,
                           GradientRamp({{0.0, 0xFF1E1636}, {1.0, 0xFF0C0818}}));
    canvas.FillRect(0, kQuay, canvas.Width(), 3, 0xFF4A3660);
    // The city's lights broken up on the water: columns of short strokes,
    // fainter and more scattered away from the quay.
    const int depth = canvas.Height() - kQuay - 6;
    for (uint32_t column = 0; column < 40; ++column)
    {
        const int x = int(HashInts(column, 0xF1, 0) % uint32_t(canvas.Width()));
        const int strokes = 4 + int(HashInts(column, 0xF1, 1) % 8);
        for (int stroke = 0; stroke < strokes; ++stroke)
        {
            const uint32_t hash = HashInts(column, uint32_t(stroke), 2);
            const int y = kQuay + 6 + stroke * depth / strokes + int(hash % 4);
            const int length = 3 + int((hash >> 8) % 9) - stroke / 3;
            const int shift = int((hash >> 16) % 9) - 4;
            const int strength = 150 - 110 * (y - kQuay) / depth;
            for (int i = 0; i < length; ++i)
            {
                canvas.Blend(x + shift + i - length / 2, y, 0xFFFFD98A, strength);
            }
        }
    }
}

} // namespace

bool EndPicture::Draw(PictureCanvas& canvas, std::string*)
{
    AreaFill::Haze(canvas, kGlowTop, kQuay, 0xA0FF7A40);
    Skyline(23, 0, canvas.Width(), kQuay, 330, 420).Draw(canvas, kFarCity);
    Skyline(29, 0, canvas.Width(), kQuay, 410, 480).Draw(canvas, kNearCity);
    DrawRiver(canvas);
    return true;
}
