/*
 * Paints two progress bars, one above the other, then the emblem and the name in a square below.
 * The bars need the opened text painter, so a failure there ends the work before anything is
 * drawn, and a failure of the title makes the whole picture fail.
 */
#include "tools/gen_art/LoadingPicture.h"

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/art/TextPainter.h"
#include "tools/gen_art/Emblem.h"
#include "tools/gen_art/TitleLettering.h"

namespace
{

// The loading screen shows the full bar's left part beside the empty bar's
// right part, so both are drawn to the same outline.
const int kBarWidth = 180;
const int kBarHeight = 50;
const int kCornerTop = 128;
const int kCornerSize = 128;

struct BarLook
{
    int top;
    uint32_t upper, lower; // the trough's or the filling's gradient
    uint32_t label;
};
// The bars differ in row and colours alone, so a cut at the same column matches in both.
const BarLook kBars[] = {
    {0, 0xFFDCE4F0, 0xFFF4F7FB, 0xFF7A8698},
    {kBarHeight, 0xFFFFC45A, 0xFFE8603A, 0xFFFFFFFF},
};

void DrawBar(PictureCanvas& canvas, const BarLook& look, TextPainter& painter)
{
    const double top = look.top + 7;
    const double height = kBarHeight - 14;
    // The bar is 36 high, so a radius of 18 makes its ends half circles.
    canvas.Paint(RoundRectShape(0, top, kBarWidth, height, height / 2), 0xFF5A6A88);
    canvas.Paint(RoundRectShape(3, top + 3, kBarWidth - 6, height - 6, height / 2 - 3),
                 LinearShader(0, top, 0, top + height, {{0.0, look.upper}, {1.0, look.lower}}));
    canvas.Paint(RoundRectShape(12, top + 5, kBarWidth - 24, height / 2 - 6, 6), 0x50FFFFFF);
    painter.DrawCentered(canvas, kBarWidth / 2, look.top + kBarHeight / 2 + 7, "Loading", look.label);
}

} // namespace

bool LoadingPicture::Draw(PictureCanvas& canvas, std::string* error)
{
    TextPainter painter;
    if (!painter.Open(true, 18, error))
    {
        return false;
    }
    for (const BarLook& look : kBars)
    {
        DrawBar(canvas, look, painter);
    }
    // The emblem spans rows 134 to 222, leaving the rows beneath it for the name.
    Emblem::Draw(canvas, kCornerSize / 2, kCornerTop + 50, 44);
    return TitleLettering::Draw(canvas, kCornerSize / 2, kCornerTop + kCornerSize - 10, 23, "Kestrova",
                                error);
}
