#include "tools/gen_art/TitleLettering.h"

#include <algorithm>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/TextPainter.h"

namespace
{

// Light above the middle, a step, then deeper below: the glossy look.
const GradientRamp kFill({{0.0, 0xFFFFF6C8}, {0.48, 0xFFFFD34A}, {0.52, 0xFFFFA81E}, {1.0, 0xFFF06A10}});
const uint32_t kOutline = 0xFF5A2308;
const uint32_t kShadow = 0x70200800;

} // namespace

bool TitleLettering::Draw(PictureCanvas& canvas, int centerX, int baseline, int emHeight,
                          const std::string& text, std::string* error)
{
    TextPainter painter;
    if (!painter.Open(true, emHeight, error))
    {
        return false;
    }
    const int radius = std::max(1, emHeight / 14);
    const int drop = std::max(1, emHeight / 20);
    painter.DrawOutlined(canvas, centerX + drop, baseline + drop, text, kShadow, kShadow, radius + 1);
    painter.DrawOutlined(canvas, centerX, baseline, text, kOutline, kOutline, radius);

    // The letters' coverage on a mask, then coloured row by row from the ramp.
    const int ascent = painter.Ascent();
    PictureCanvas mask(canvas.Width(), canvas.Height(), 0);
    painter.DrawCentered(mask, centerX, baseline, text, 0xFFFFFFFF);
    const int capTop = baseline - ascent * 3 / 4;
    for (int y = std::max(0, baseline - ascent); y < std::min(canvas.Height(), baseline + ascent / 3); ++y)
    {
        const uint32_t color = kFill.At(double(y - capTop) / double(baseline - capTop));
        for (int x = 0; x < canvas.Width(); ++x)
        {
            const int coverage = int(mask.At(x, y) >> 24);
            if (coverage > 0)
            {
                canvas.Blend(x, y, color, coverage);
            }
        }
    }
    return true;
}
