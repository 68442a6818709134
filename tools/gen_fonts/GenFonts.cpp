// Writes the game's four bitmap fonts into a data folder:
//   gen_fonts <data folder>
// Each font is rendered anti-aliased from DejaVu Sans, coloured, and laid
// out for the engine's glyph scan: data/fnt/<name>.tga and <name>.fnt. A
// missing face or character fails the run, so a build never ships a font
// drawn from some other face's stand-ins.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/graphics/TgaEncoder.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontResolver.h"
#include "platform/gdi/GlyphRenderer.h"
#include "tools/art/ArtFile.h"
#include "tools/art/TextPainter.h"
#include "tools/gen_fonts/FontSheet.h"
#include "tools/gen_fonts/FontStyle.h"
#include "tools/gen_fonts/GlyphPainter.h"

namespace
{

const int kSheetWidth = 512;
const int kFirstCharacter = 33;
const int kLastCharacter = 126;

bool Fail(const std::string& message)
{
    std::fprintf(stderr, "gen_fonts: %s\n", message.c_str());
    return false;
}

// The face file fontconfig gives for DejaVu Sans, refusing its stand-ins.
bool FindFace(const FontStyle& style, Platform::FontFile& file)
{
    std::string error;
    return TextPainter::FindDejaVu(style.bold, &file, &error) ? true : Fail(error + " for " + style.name);
}

bool DrawCharacters(const FontStyle& style, Platform::FontFace& face, FontSheet& sheet,
                    const GlyphPainter& painter)
{
    for (int code = kFirstCharacter; code <= kLastCharacter; ++code)
    {
        const Platform::Glyph& glyph = face.GetGlyph((unsigned char)code);
        if (!face.HasGlyph((unsigned char)code) || glyph.coverage.empty())
        {
            return Fail(std::string("no glyph for '") + char(code) + "' in " + style.name);
        }
        if (!sheet.Add(char(code), painter.Paint(glyph)))
        {
            return Fail(std::string("glyph '") + char(code) + "' is wider than the picture of " + style.name);
        }
    }
    return true;
}

bool WriteFont(const FontStyle& style, Platform::GlyphRenderer& renderer, const std::filesystem::path& folder)
{
    Platform::FontFile file;
    if (!FindFace(style, file))
    {
        return false;
    }
    Platform::FontFace* face = renderer.GetFace({file.path, file.index, -style.emHeight, false, false, true});
    if (face == nullptr)
    {
        return Fail("cannot open " + file.path);
    }
    const GlyphPainter painter(style, face->Metrics().ascent, face->Metrics().descent);
    FontSheet sheet(kSheetWidth, painter.CellHeight());
    if (!DrawCharacters(style, *face, sheet, painter))
    {
        return false;
    }
    const std::vector<uint32_t> pixels = sheet.Pixels();
    const std::vector<uint8_t> picture = ImageLib::EncodeTGA(sheet.Width(), sheet.Height(), pixels.data());
    const std::string description = sheet.Description(style.imageId, face->Advance(' ') + style.edge);
    const std::string path = (folder / style.name).string();
    return ArtFile::Write("gen_fonts", path + ".tga", picture.data(), picture.size()) &&
           ArtFile::Write("gen_fonts", path + ".fnt", description.data(), description.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: gen_fonts <data folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "fnt";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        Fail("cannot create " + folder.string());
        return 1;
    }
    Platform::GlyphRenderer renderer;
    for (const FontStyle& style : FontStyle::ALL)
    {
        if (!WriteFont(style, renderer, folder))
        {
            return 1;
        }
    }
    return 0;
}
