/*
 * Opens a scalable font at one size, works out its text metrics in pixels and renders its
 * characters to coverage bitmaps on demand. Open creates the face, has ComputeMetrics turn the
 * requested height into an em height, and only then sets FreeType's pixel size from it. GetGlyph
 * caches one glyph per byte value, calling Render the first time a byte is asked for. Text is
 * treated as Windows-1252 bytes, each looked up by its Unicode code point.
 */
#include "platform/gdi/FontFace.h"

#include <ft2build.h>

#include "platform/win32/Windows1252.h"
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace Platform
{

static const int DEFAULT_CELL_HEIGHT = 16;

// value * em / unitsPerEm rounded half away from zero.
static int ScaleUnits(int64_t value, int em, int unitsPerEm)
{
    // Negative products are negated before and after the division, since integer division
    // truncates towards zero: at em 16 and 2048 units, 64 gives 1 and -64 gives -1.
    const int64_t product = value * em;
    const int64_t half = unitsPerEm / 2;
    const int64_t scaled = product >= 0 ? (product + half) / unitsPerEm : -((-product + half) / unitsPerEm);
    return int(std::clamp<int64_t>(scaled, -100000, 100000));
}

// A negative height is the em height itself; a positive one is the height of the whole cell, and 0
// stands for the default cell. For a cell of 16 with 2048 units per em and 2400 cell units, the em
// is (32768 + 1200) / 2400 = 14.
int FontFace::EmHeightFor(int height, int unitsPerEm, int cellUnits)
{
    int64_t em = 0;
    if (height < 0)
    {
        // Widened before negating, because the lowest int has no positive counterpart.
        em = -int64_t(height);
    }
    else
    {
        const int64_t cell = height == 0 ? DEFAULT_CELL_HEIGHT : height;
        em = cellUnits > 0 && unitsPerEm > 0 ? (cell * unitsPerEm + cellUnits / 2) / cellUnits : cell;
    }
    return int(std::clamp<int64_t>(em, 1, MAX_EM_HEIGHT));
}

std::unique_ptr<FontFace> FontFace::Open(FT_LibraryRec_* library, const FaceRequest& request)
{
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, request.path.c_str(), request.index, &face) != 0)
    {
        return nullptr;
    }
    // ScaleUnits divides by the units per em, so a face without them cannot be used.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
    {
        FT_Done_Face(face);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // From here the result owns the face, and its destructor frees it if a later step fails.
    std::unique_ptr<FontFace> result(new FontFace(face, request));
    result->ComputeMetrics();
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(result->metrics.emHeight)) != 0)
    {
        return nullptr;
    }
    return result;
}

FontFace::FontFace(FT_FaceRec_* face, const FaceRequest& request) : face(face), request(request), metrics() {}

FontFace::~FontFace()
{
    FT_Done_Face(face);
}

void FontFace::ComputeMetrics()
{
    const int unitsPerEm = face->units_per_EM;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with this version number.
    if (os2 != nullptr && os2->version == 0xFFFF)
    {
        os2 = nullptr;
    }
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));

    // Line height follows the win ascent and descent, as the system's text
    // layer has it; faces without them fall back to the typographic values.
    int64_t winAscent = os2 != nullptr ? os2->usWinAscent : face->ascender;
    // The face's descender is negative below the baseline, while the win descent is a positive
    // distance.
    int64_t winDescent = os2 != nullptr ? os2->usWinDescent : -int64_t(face->descender);
    if (winAscent + winDescent <= 0)
    {
        winAscent = face->bbox.yMax;
        winDescent = -int64_t(face->bbox.yMin);
    }
    const int em =
        EmHeightFor(request.height, unitsPerEm, int(std::clamp<int64_t>(winAscent + winDescent, 0, 1 << 20)));

    metrics.emHeight = em;
    metrics.ascent = std::max(0, ScaleUnits(winAscent, em, unitsPerEm));
    metrics.descent = std::max(0, ScaleUnits(winDescent, em, unitsPerEm));
    // Ascent and descent are rounded separately and can miss the cell. With 1854 and 434 units of
    // 2048, a cell of 13 gives em 12, ascent 11 and descent 3, together 14; the descent is cut to
    // 2. When the em was capped the cell cannot be reached, so the scaled values stay.
    if (request.height >= 0 && em < MAX_EM_HEIGHT)
    {
        // A cell height is what the caller gets, whatever the rounding of
        // the em height made of it.
        const int cell = request.height == 0 ? DEFAULT_CELL_HEIGHT : request.height;
        metrics.ascent = std::min(metrics.ascent, cell);
        metrics.descent = cell - metrics.ascent;
    }
    metrics.height = metrics.ascent + metrics.descent;
    metrics.internalLeading = metrics.height - em;
    if (hhea != nullptr)
    {
        // The part of the line gap already taken up by a taller win cell is subtracted: a gap of
        // 200 with a win cell of 2400 against 2300 leaves 100 units.
        const int64_t gap = int64_t(hhea->Line_Gap) -
                            ((winAscent + winDescent) - (int64_t(hhea->Ascender) - int64_t(hhea->Descender)));
        metrics.externalLeading = std::max(0, ScaleUnits(gap, em, unitsPerEm));
    }
    metrics.aveCharWidth = os2 != nullptr ? ScaleUnits(os2->xAvgCharWidth, em, unitsPerEm)
                                          : ScaleUnits(face->max_advance_width, em, unitsPerEm) / 2;
    metrics.maxCharWidth = ScaleUnits(face->max_advance_width, em, unitsPerEm);

    metrics.underlineThickness = std::max(1, ScaleUnits(face->underline_thickness, em, unitsPerEm));
    // FreeType gives the underline's centre, positive upwards. Negating it and taking off half the
    // thickness yields the top edge as a distance below the baseline.
    int underline =
        ScaleUnits(-int64_t(face->underline_position), em, unitsPerEm) - metrics.underlineThickness / 2;
    if (underline < 1)
    {
        underline = 1;
    }
    // An underline reaching below the cell is moved up, but only if a free row remains under the
    // baseline. Descent 3, thickness 1 and offset 3 give offset 2.
    if (metrics.descent >= metrics.underlineThickness + 1 &&
        underline + metrics.underlineThickness > metrics.descent)
    {
        underline = metrics.descent - metrics.underlineThickness;
    }
    metrics.underlineOffset = underline;
    if (os2 != nullptr && os2->yStrikeoutSize > 0)
    {
        metrics.strikeoutThickness = std::max(1, ScaleUnits(os2->yStrikeoutSize, em, unitsPerEm));
        metrics.strikeoutOffset = ScaleUnits(os2->yStrikeoutPosition, em, unitsPerEm);
    }
    else
    {
        metrics.strikeoutThickness = metrics.underlineThickness;
        metrics.strikeoutOffset = metrics.ascent / 3;
    }
    metrics.fixedPitch = FT_IS_FIXED_WIDTH(face);
}

const Glyph& FontFace::GetGlyph(unsigned char byte)
{
    // A glyph that failed to render is cached blank and not tried again. Each one is a separate
    // allocation, so filling other slots does not move it.
    std::unique_ptr<Glyph>& slot = glyphs[byte];
    if (!slot)
    {
        slot.reset(new Glyph());
        Render(byte, slot.get());
    }
    return *slot;
}

bool FontFace::HasGlyph(unsigned char byte) const
{
    return FT_Get_Char_Index(face, Windows1252ToCodePoint(byte)) != 0;
}

int FontFace::TextWidth(const char* text, int length)
{
    int width = 0;
    for (int i = 0; i < length; ++i)
    {
        width += Advance(static_cast<unsigned char>(text[i]));
    }
    return width;
}

void FontFace::Render(unsigned char byte, Glyph* glyph)
{
    // Zeroed first, so that each early return below leaves a well-defined blank glyph.
    glyph->left = 0;
    glyph->top = 0;
    glyph->width = 0;
    glyph->rows = 0;
    glyph->advance = 0;

    const FT_UInt index = FT_Get_Char_Index(face, Windows1252ToCodePoint(byte));
    const FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP |
                           (request.antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    // When the character's own glyph fails to load, the font's missing-glyph picture at index 0 is
    // tried, unless that was the one that failed.
    if (FT_Load_Glyph(face, index, flags) != 0 && (index == 0 || FT_Load_Glyph(face, 0, flags) != 0))
    {
        return;
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        // Both effects change the outline, so they must come before rendering; emboldening can
        // also widen the advance, which is therefore read afterwards.
        if (request.embolden)
        {
            FT_GlyphSlot_Embolden(slot);
        }
        if (request.oblique)
        {
            FT_GlyphSlot_Oblique(slot);
        }
    }
    const FT_Pos advance = slot->advance.x;
    // The advance is in 64ths of a pixel: 600 becomes (600 + 32) / 64 = 9. It is stored before
    // rendering, so a space, which has no bitmap, still moves the pen.
    glyph->advance = advance > 0 ? int(std::min<FT_Pos>((advance + 32) / 64, 100000)) : 0;
    if (FT_Render_Glyph(slot, request.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
    {
        return;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if ((!gray && !mono) || bitmap.buffer == nullptr || bitmap.width == 0 || bitmap.rows == 0)
    {
        return;
    }
    const int width = int(bitmap.width);
    const int rows = int(bitmap.rows);
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = width;
    glyph->rows = rows;
    // One byte per pixel with no padding, which is why DrawLine passes the glyph's width as the
    // stride.
    glyph->coverage.assign(size_t(width) * size_t(rows), 0);
    const int maxGray = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int y = 0; y < rows; ++y)
    {
        // A negative pitch stores the rows bottom up.
        const int sourceRow = bitmap.pitch < 0 ? rows - 1 - y : y;
        const unsigned char* source = bitmap.buffer + size_t(sourceRow) * size_t(pitch);
        uint8_t* target = glyph->coverage.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            if (gray)
            {
                target[x] = maxGray == 255 ? source[x] : uint8_t(source[x] * 255 / maxGray);
            }
            else
            {
                // Mono rows pack eight pixels to a byte, leftmost in the highest bit: x = 10 reads
                // byte 1 with mask 0x20.
                target[x] = (source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
            }
        }
    }
}

} // namespace Platform
