// Writes the drawing demo's two-layer image font into a folder:
//   gen_pixelfont <folder>
// gives pixelfont.tga, the glyphs side by side in 6-pixel cells, and
// pixelfont.txt, the font descriptor: a face layer and a half-transparent
// shadow one pixel down and right, drawn under it. Lower case maps to upper.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/TgaEncoder.h"
#include "tools/art/ArtFile.h"
#include "tools/gen_pixelfont/PixelGlyphs.h"

namespace
{

const char kTool[] = "gen_pixelfont";
const int kCell = kPixelGlyphWidth + 1;
const int kSpaceWidth = 4;

// Lit pixels fade from white at the top to a light grey at the bottom.
uint32_t LitPixel(int row)
{
    const uint32_t level = uint32_t(255 - row * 12);
    return 0xFF000000u | (level << 16) | (level << 8) | level;
}

std::vector<uint32_t> DrawGlyphs()
{
    const int width = int(kPixelGlyphCount) * kCell;
    std::vector<uint32_t> pixels(size_t(width) * kPixelGlyphHeight, 0);
    for (size_t i = 0; i < kPixelGlyphCount; ++i)
    {
        for (int y = 0; y < kPixelGlyphHeight; ++y)
        {
            for (int x = 0; x < kPixelGlyphWidth; ++x)
            {
                if (kPixelGlyphs[i].rows[y][x] == '#')
                {
                    pixels[size_t(y) * size_t(width) + i * kCell + size_t(x)] = LitPixel(y);
                }
            }
        }
    }
    return pixels;
}

// "('A' 'B' ...)" of every glyph, or of the letters shifted by delta.
std::string QuotedList(bool lettersOnly, int delta)
{
    std::string list = "(";
    for (size_t i = 0; i < kPixelGlyphCount; ++i)
    {
        const char c = kPixelGlyphs[i].character;
        if (!lettersOnly || (c >= 'A' && c <= 'Z'))
        {
            list += std::string(list.size() > 1 ? " '" : "'") + char(c + delta) + "'";
        }
    }
    return list + ")";
}

std::string Repeated(int value)
{
    std::string list = "(";
    for (size_t i = 0; i < kPixelGlyphCount; ++i)
    {
        list += (i > 0 ? " " : "") + std::to_string(value);
    }
    return list + ")";
}

std::string Descriptor()
{
    return "# The drawing demo's pixel font, written by gen_pixelfont.\n"
           "SetDefaultPointSize 7;\n"
           "Define Chars " +
           QuotedList(false, 0) + ";\n" + "CreateHorzSpanRectList Cells (0 0 0 7) " + Repeated(kCell) +
           ";\n" + "SetCharMap " + QuotedList(true, 'a' - 'A') + "\n  " + QuotedList(true, 0) + ";\n" +
           "CreateLayer Face;\n"
           "LayerSetImage Face 'pixelfont.tga';\n"
           "LayerSetPointSize Face 7;\n"
           "LayerSetImageMap Face Chars Cells;\n"
           "LayerSetCharWidths Face Chars " +
           Repeated(kCell) + ";\n" + "LayerSetCharWidths Face (' ') (" + std::to_string(kSpaceWidth) +
           ");\n" +
           "LayerSetAscent Face 7;\n"
           "CreateLayerFrom Shadow Face;\n"
           "LayerSetOffset Shadow (1 1);\n"
           "LayerSetColorMult Shadow (0 0 0 0.6);\n"
           "LayerSetBaseOrder Shadow -1;\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<uint32_t> pixels = DrawGlyphs();
    const std::vector<uint8_t> tga =
        ImageLib::EncodeTGA(int(kPixelGlyphCount) * kCell, kPixelGlyphHeight, pixels.data());
    const std::string descriptor = Descriptor();
    const bool written =
        ArtFile::Write(kTool, folder + "/pixelfont.tga", tga.data(), tga.size()) &&
        ArtFile::Write(kTool, folder + "/pixelfont.txt", descriptor.data(), descriptor.size());
    return written ? 0 : 1;
}
