/*
 * Prints each font slot as a label followed by its characters, moving y down the page as it goes.
 * Lines measures with the font being shown, while the labels use font 1.
 */
#include "tools/contentview/FontsView.h"

#include "engine/layer/zn2DPopC.h"

namespace
{

const char* const kFontNames[zn2DPopC::FONT_COUNT] = {"0 normal", "1 small", "2 numbers", "3 combos"};
const int kLabelHeight = 18;
const int kGap = 8;

} // namespace

std::vector<std::string> FontsView::Lines(znFont& font, int width)
{
    // Begins with one empty line so that back() is valid from the start.
    std::vector<std::string> lines(1);
    for (char c = 33; c <= 126; c++)
    {
        std::string wider = lines.back() + c;
        // An empty line takes its first character however wide it is.
        if (!lines.back().empty() && font.TextWidth(wider.c_str()) > width)
        {
            lines.emplace_back(1, c);
            continue;
        }
        lines.back() = wider;
    }
    return lines;
}

void FontsView::Draw(znLayer& layer)
{
    (void)layer;
    znFont& label = g2DPopC.mFonts[1];
    int y = MARGIN;
    for (int slot = 0; slot < zn2DPopC::FONT_COUNT; slot++)
    {
        znFont& font = g2DPopC.mFonts[slot];
        label.Printf(MARGIN, y, "font %s: %d glyphs, %d high", kFontNames[slot], font.mGlyphs.mCount,
                     font.mFile.mGlyphHeight);
        y += kLabelHeight;
        for (const std::string& line : Lines(font, LINE_WIDTH))
        {
            font.Printf(MARGIN, y, "%s", line.c_str());
            // A font without a glyph height still moves down by the label's height.
            y += font.mFile.mGlyphHeight > 0 ? font.mFile.mGlyphHeight : kLabelHeight;
        }
        y += kGap;
    }
}
