#include "tools/gen_art/TutorialPicture.h"

#include <sstream>
#include <vector>

#include "tools/art/PictureCanvas.h"
#include "tools/art/Shader.h"
#include "tools/art/Shape.h"
#include "tools/art/TextPainter.h"
#include "tools/gen_art/AreaFill.h"
#include "tools/gen_art/CloudPainter.h"
#include "tools/gen_art/PanelPainter.h"
#include "tools/gen_art/Skyline.h"
#include "tools/gen_art/TextPanel.h"
#include "tools/gen_art/TitleLettering.h"

namespace
{

// The help page's demonstration blocks rest on these lattice cells: their
// diamonds' centres sit 36 apart on the board's staggered grid.
const int kSampleCenterX = 192;
const int kSampleCenterY = 184;
const int kCellStep = 36;

const PanelSpot kSamplePanel = {16, 16, 276, 396, 0xB8203050};
// A postcard of a city under the board sample (x, y, width, height).
const int kCardX = 24;
const int kCardY = 430;
const int kCardWidth = 260;
const int kCardHeight = 150;
const PanelSpot kCard = {312, 16, 472, 512, 0xFFFFF6E4};

const int kTextLeft = 362;
const int kTextWidth = 396;
const int kLineHeight = 24;

struct Rule
{
    uint32_t bullet;
    const char* text;
};
const Rule kRules[] = {
    {0xFFF08A6C, "Swap two blocks that touch at a corner."},
    {0xFF4FB3A9, "Line up three or more blocks of one kind to clear them."},
    {0xFFF2C46D, "Each level asks for blocks of some kinds: clear them all before the clock runs out."},
    {0xFF9C89D6, "Cleared blocks win back a little time. Long lines and chains make combos."},
    {0xFFE8455A, "Special blocks join in as you travel. Rest the mouse on one to learn what it does."},
    {0xFF3C8DE0, "No move in sight? Wait a moment and a hint lights up."},
};

void DrawBackground(PictureCanvas& canvas)
{
    const GradientRamp ramp({{0.0, 0xFF5AA8E4}, {0.6, 0xFF9CCFF0}, {1.0, 0xFFFFD9A8}});
    for (int y = 0; y < canvas.Height(); ++y)
    {
        const uint32_t color = ramp.At(double(y) / (canvas.Height() - 1));
        const uint32_t light = MixColors(color, 0xFFFFFFFF, 0.07);
        for (int x = 0; x < canvas.Width(); ++x)
        {
            // A faint pattern of diamonds, the board's own shape.
            const bool odd = (((x + y) / 36) + ((x - y + 3600) / 36)) % 2 != 0;
            canvas.Put(x, y, odd ? light : color);
        }
    }
}

void DrawBoardSample(PictureCanvas& canvas)
{
    TextPanel::Draw(canvas, kSamplePanel);
    for (int row = -1; row <= 4; ++row)
    {
        for (int column = -3; column <= 1; ++column)
        {
            if ((row + column) % 2 != 0)
            {
                continue;
            }
            const double cx = kSampleCenterX + column * kCellStep;
            const double cy = kSampleCenterY + row * kCellStep;
            canvas.Paint(DiamondShape(cx, cy, 34, 34), 0x38FFFFFF);
            canvas.Paint(DiamondShape(cx, cy + 1, 30, 30), 0x50101830);
        }
    }
}

void DrawPostcard(PictureCanvas& canvas)
{
    const int border = 7;
    canvas.Paint(RoundRectShape(kCardX + 4, kCardY + 5, kCardWidth, kCardHeight, 3), 0x40203050);
    canvas.FillRect(kCardX, kCardY, kCardWidth, kCardHeight, 0xFFFFFCF4);
    PictureCanvas view(kCardWidth - 2 * border, kCardHeight - 2 * border, 0);
    AreaFill::VerticalRamp(view, 0, 0, view.Width(), view.Height(),
                           GradientRamp({{0.0, 0xFF6AB4EC}, {0.7, 0xFFFFE0B0}, {1.0, 0xFFFFC890}}));
    AreaFill::Glow(view, 190, 70, 70, 0xA0FFF4C8);
    view.Paint(EllipseShape(190, 70, 16, 16), 0xFFFFF6D8);
    CloudPainter::Draw(view, {60, 34, 0.5});
    Skyline(41, 0, view.Width(), view.Height() - 14, 52, 100).Draw(view, kSunnyCity);
    view.FillRect(0, view.Height() - 14, view.Width(), 14, 0xFF6FB860);
    canvas.Copy(view, 0, 0, view.Width(), view.Height(), kCardX + border, kCardY + border);
}

std::vector<std::string> WrapWords(TextPainter& painter, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word)
    {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && painter.Width(longer) > width)
        {
            lines.push_back(line);
            line = word;
        }
        else
        {
            line = longer;
        }
    }
    if (!line.empty())
    {
        lines.push_back(line);
    }
    return lines;
}

void DrawCard(PictureCanvas& canvas)
{
    PanelPainter::RoundRect(canvas, kCard.x + 4, kCard.y + 6, kCard.width, kCard.height, 18, 0x40203050);
    PanelPainter::RoundRect(canvas, kCard.x - 3, kCard.y - 3, kCard.width + 6, kCard.height + 6, 19,
                            0xFFE8B86A);
    TextPanel::Draw(canvas, kCard);
}

bool DrawRules(PictureCanvas& canvas, std::string* error)
{
    TextPainter painter;
    if (!painter.Open(false, 19, error))
    {
        return false;
    }
    int baseline = 136;
    for (const Rule& rule : kRules)
    {
        canvas.Paint(DiamondShape(kTextLeft - 20, baseline - 6, 8, 8), rule.bullet);
        canvas.Paint(DiamondShape(kTextLeft - 22, baseline - 9, 3, 3), 0xA0FFFFFF);
        for (const std::string& line : WrapWords(painter, rule.text, kTextWidth))
        {
            painter.Draw(canvas, kTextLeft, baseline, line, 0xFF3A2A1A);
            baseline += kLineHeight;
        }
        baseline += kLineHeight / 2;
    }
    return true;
}

} // namespace

bool TutorialPicture::Draw(PictureCanvas& canvas, std::string* error)
{
    DrawBackground(canvas);
    DrawBoardSample(canvas);
    DrawPostcard(canvas);
    DrawCard(canvas);
    return TitleLettering::Draw(canvas, kCard.x + kCard.width / 2, 80, 40, "How to play", error) &&
           DrawRules(canvas, error);
}
