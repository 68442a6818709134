/*
 * Loads colour bitmap glyphs through FreeType and turns them into straight-alpha images of a
 * requested size. A font must be opened first, by family or by file; Render then has LoadCell
 * place the glyph's bitmap in a cell of the strike's size and passes that cell to ColorPixels for
 * scaling and conversion. The object owns the FreeType library and at most one open face, and
 * opening another font closes the previous one.
 */
#include "platform/gdi/ColorGlyph.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gdi/ColorPixels.h"
#include "platform/gdi/FontResolver.h"

namespace Platform
{

static const int BGRA = 4;

static std::string CodePointName(uint32_t codePoint)
{
    // Holds "U+", up to eight hex digits and the terminator. Short values are padded: 0x41 gives
    // U+0041, 0x1F600 gives U+1F600.
    char text[16];
    std::snprintf(text, sizeof(text), "U+%04X", unsigned(codePoint));
    return text;
}

ColorGlyph::ColorGlyph() : library(nullptr), face(nullptr), cellWidth(0), cellHeight(0)
{
    FT_Library created = nullptr;
    // A failure here leaves library null, which OpenFile later reports as a font it cannot open.
    if (FT_Init_FreeType(&created) == 0)
    {
        library = created;
    }
}

ColorGlyph::~ColorGlyph()
{
    // The face goes first, because FT_Done_FreeType also destroys the faces that still belong to
    // the library.
    Close();
    if (library != nullptr)
    {
        FT_Done_FreeType(library);
    }
}

void ColorGlyph::Close()
{
    if (face != nullptr)
    {
        FT_Done_Face(face);
        face = nullptr;
    }
    path.clear();
    cellWidth = 0;
    cellHeight = 0;
}

bool ColorGlyph::OpenFamily(const std::string& family, std::string* error)
{
    FontResolver resolver;
    FontFile file;
    if (!resolver.FindFamily(family, &file))
    {
        *error = "no font of the family \"" + family + "\" is installed";
        Close();
        return false;
    }
    return OpenFile(file.path, file.index, error);
}

bool ColorGlyph::OpenFile(const std::string& fontPath, int index, std::string* error)
{
    // Closing before anything can fail means that after an error no font is open, rather than the
    // earlier one.
    Close();
    FT_Face opened = nullptr;
    if (library == nullptr || FT_New_Face(library, fontPath.c_str(), index, &opened) != 0)
    {
        *error = "cannot open the font " + fontPath;
        return false;
    }
    // The face becomes a member only once these tests pass; until then this function has to free
    // it itself.
    if (!FT_HAS_COLOR(opened) || opened->num_fixed_sizes < 1 || FT_Select_Size(opened, 0) != 0)
    {
        FT_Done_Face(opened);
        *error = fontPath + " has no colour bitmap strike";
        return false;
    }
    face = opened;
    path = fontPath;
    // At least 1, because Scale divides by the cell's area.
    cellWidth = std::max<int>(1, face->available_sizes[0].width);
    cellHeight = std::max<int>(1, face->available_sizes[0].height);
    return true;
}

bool ColorGlyph::Render(uint32_t codePoint, int width, int height, ColorImage* out, std::string* error)
{
    if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE)
    {
        *error = "cannot scale a glyph to " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    std::vector<uint8_t> cell;
    if (!LoadCell(codePoint, &cell, error))
    {
        return false;
    }
    out->width = width;
    out->height = height;
    out->pixels = ColorPixels::Straighten(ColorPixels::Scale(cell, cellWidth, cellHeight, width, height));
    return true;
}

// The glyph's bitmap centred on a transparent cell of the strike's size.
bool ColorGlyph::LoadCell(uint32_t codePoint, std::vector<uint8_t>* bgra, std::string* error)
{
    if (face == nullptr)
    {
        *error = "no colour font is open";
        return false;
    }
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 is the font's missing-glyph picture; loading it would hide the error behind a
    // placeholder.
    if (index == 0)
    {
        *error = path + " has no glyph for " + CodePointName(codePoint);
        return false;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
    {
        *error = path + " has no colour bitmap for " + CodePointName(codePoint);
        return false;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // A bitmap larger than the cell is cropped at the right and bottom. A smaller one is centred:
    // 100 columns in a cell of 136 start at column 18.
    const int rows = std::min<int>(int(bitmap.rows), cellHeight);
    const int columns = std::min<int>(int(bitmap.width), cellWidth);
    const int left = (cellWidth - columns) / 2;
    const int top = (cellHeight - rows) / 2;
    const size_t stride = size_t(std::abs(bitmap.pitch));
    bgra->assign(size_t(cellWidth) * cellHeight * BGRA, 0);
    for (int y = 0; y < rows && bitmap.buffer != nullptr; ++y)
    {
        // A negative pitch stores the bottom row first.
        const int sourceRow = bitmap.pitch >= 0 ? y : int(bitmap.rows) - 1 - y;
        const uint8_t* from = bitmap.buffer + size_t(sourceRow) * stride;
        uint8_t* to = bgra->data() + (size_t(top + y) * cellWidth + left) * BGRA;
        std::memcpy(to, from, size_t(columns) * BGRA);
    }
    return true;
}

} // namespace Platform
