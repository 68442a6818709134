#include "tools/gen_art/TitleLettering.h"

#include <algorithm>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/TextPainter.h"

namespace
{

// Light above the middle, a step, then deeper below: the glossy look. The
// ramp spans a cap height above and below the letters, so the caps' top
// sits at 0.25 and the baseline at 0.75.
const GradientRamp kFill({{0.25, 0xFFFFF6C8}, {0.49, 0xFFFFD34A}, {0.51, 0xFFFFA81E}, {0.75, 0xFFF06A10}});
const uint32_t kOutline = 0xFF5A2308;
const uint32_t kShadow = 0x70200800;

// The mask's coverage in the rows, moved by `shift` both ways, blended over
// the canvas in the ramp's colour for each row (0 at top, 1 at bottom).
void Stamp(PictureCanvas& canvas, const PictureCanvas& mask, int top, int bottom, int shift,
           const GradientRamp& ramp)
{
    for (int y = std::max(0, top); y < std::min(mask.Height(), bottom); ++y)
    {
        const uint32_t color = ramp.At(double(y - top) / double(bottom - top));
        for (int x = 0; x < mask.Width(); ++x)
        {
            const int coverage = int(mask.At(x, y) >> 24);
            if (coverage > 0)
            {
                canvas.Blend(x + shift, y + shift, color, coverage);
            }
        }
    }
}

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
    const int ascent = painter.Ascent();
    const int capTop = baseline - ascent * 3 / 4;
    const int top = baseline - ascent - radius - 2;
    const int bottom = baseline + ascent / 3 + radius + 2;

    // The outline's coverage once, laid down as the shadow and the outline.
    PictureCanvas outline(canvas.Width(), canvas.Height(), 0);
    painter.DrawOutlined(outline, centerX, baseline, text, 0xFFFFFFFF, 0xFFFFFFFF, radius);
    Stamp(canvas, outline, top, bottom, drop, GradientRamp({{0.0, kShadow}}));
    Stamp(canvas, outline, top, bottom, 0, GradientRamp({{0.0, kOutline}}));

    // The letters themselves, glossy from the cap height to the baseline.
    PictureCanvas letters(canvas.Width(), canvas.Height(), 0);
    painter.DrawCentered(letters, centerX, baseline, text, 0xFFFFFFFF);
    const int capHeight = baseline - capTop;
    Stamp(canvas, letters, capTop - capHeight, baseline + capHeight, 0, kFill);
    return true;
}
