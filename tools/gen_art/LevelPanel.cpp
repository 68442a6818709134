/*
 * Lays out and paints a panel of ten level buttons in either orientation. Button turns a level
 * into a rectangle, and the backing and the button faces take their places from it, so a layout
 * change belongs there. The finished flag changes colours and lettering but no positions.
 * PaintFrame reaches under the buttons, so it has to come before PaintButtons.
 */
#include "tools/gen_art/LevelPanel.h"

#include <string>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/art/TextPainter.h"
#include "tools/gen_art/PanelPainter.h"
#include "tools/gen_art/PlayPalette.h"

namespace
{

struct Orientation
{
    int width;
    int height;
    int buttonWidth;
    int buttonHeight;
    int secondColumn;
};

// The second column starts one pixel before the first ends, so neighbouring rectangles share a
// pixel column. The inset of 2 keeps the painted faces apart.
const Orientation kPortrait = {104, 139, 53, 28, 52};
const Orientation kLandscape = {139, 104, 70, 21, 69};
constexpr int kRows = 5;
constexpr int kInset = 2;
constexpr uint32_t kBacking = 0xFF8A5A34;

struct ButtonLook
{
    uint32_t top;
    uint32_t bottom;
    uint32_t rim;
    uint32_t digit;
};

const ButtonLook kOpen = {0xFFFFF8EA, PlayPalette::kSand, 0xFFC9A46E, 0xFF9A7550};
const ButtonLook kDone = {0xFFFFE58A, PlayPalette::kDeepGold, 0xFF8E5A12, 0xFFFFFFFF};

} // namespace

LevelPanel::LevelPanel(int panelX, int panelY, bool isPortrait) : x(panelX), y(panelY), portrait(isPortrait)
{
}

int LevelPanel::Width() const
{
    return portrait ? kPortrait.width : kLandscape.width;
}

int LevelPanel::Height() const
{
    return portrait ? kPortrait.height : kLandscape.height;
}

// Level counts from 0 to kLevels - 1, with even levels on the left.
ButtonRect LevelPanel::Button(int level) const
{
    const Orientation& o = portrait ? kPortrait : kLandscape;
    const int row = level / 2;
    // Multiplying before dividing spreads the leftover pixels over the rows. In a portrait panel
    // the tops are 0, 27, 55, 83 and 111, and the last button ends at 139, exactly the panel's
    // height.
    return {x + (level % 2) * o.secondColumn, y + row * o.height / kRows, o.buttonWidth, o.buttonHeight};
}

void LevelPanel::PaintFrame(PictureCanvas& canvas) const
{
    const PanelStyle frame = {0xFFB07A4A, 0xFF7A4A26, 0xFF5A3418, 2, 8};
    // The extra pixel of width makes up for the portrait buttons, which end at 105, one beyond
    // Width().
    PanelPainter::Panel(canvas, x - 7, y - 7, Width() + 15, Height() + 14, 10, frame);
}

void LevelPanel::PaintButtons(PictureCanvas& canvas, TextPainter& digits, bool finished) const
{
    // The last button is the lower right one, so its far corner gives the extent of the backing.
    const ButtonRect last = Button(kLevels - 1);
    canvas.FillRect(x, y, last.x + last.width - x, last.y + last.height - y, kBacking);
    for (int level = 0; level < kLevels; ++level)
    {
        PaintButton(canvas, digits, level, finished);
    }
}

void LevelPanel::PaintButton(PictureCanvas& canvas, TextPainter& digits, int level, bool finished) const
{
    const ButtonLook& look = finished ? kDone : kOpen;
    const ButtonRect r = Button(level);
    const double left = r.x + kInset;
    const double top = r.y + kInset;
    const double width = r.width - 2 * kInset;
    const double height = r.height - 2 * kInset;
    PanelPainter::RoundRect(canvas, left, top, width, height, 5, look.rim);
    PanelPainter::RoundRect(canvas, left + 1, top + 1, width - 2, height - 2, 4,
                            LinearShader(0, top, 0, top + height, {{0.0, look.top}, {1.0, look.bottom}}));
    PanelPainter::RoundRect(canvas, left + 3, top + 2, width - 6, height * 0.4, 3, 0x50FFFFFF);
    // Sets the digits half their ascent below the middle, less one pixel: a 28 pixel button at row
    // 0 with an ascent of 14 gives 20.
    const int baseline = r.y + r.height / 2 + digits.Ascent() / 2 - 1;
    const std::string label = std::to_string(level + 1);
    if (finished)
    {
        digits.DrawOutlined(canvas, r.x + r.width / 2, baseline, label, look.digit, 0xFF6A3E0A, 1);
    }
    else
    {
        digits.DrawCentered(canvas, r.x + r.width / 2, baseline, label, look.digit);
    }
}
