/*
 * Fills a slightly larger pale rectangle first, then the body over it, so a see-through body also
 * shows the pale layer.
 */
#include "tools/gen_art/TextPanel.h"

#include "tools/art/PictureCanvas.h"
#include "tools/gen_art/PanelPainter.h"

namespace
{

const int kRadius = 16;
const int kRim = 2;

} // namespace

void TextPanel::Draw(PictureCanvas& canvas, const PanelSpot& panel)
{
    // The radius grows with the rim to keep it even round the corners.
    PanelPainter::RoundRect(canvas, panel.x - kRim, panel.y - kRim, panel.width + 2 * kRim,
                            panel.height + 2 * kRim, kRadius + kRim, 0x60FFFFFF);
    PanelPainter::RoundRect(canvas, panel.x, panel.y, panel.width, panel.height, kRadius, panel.color);
}
