/*
 * Draws text onto a PictureCanvas by blending glyph coverage in a colour. Open must succeed first,
 * since measuring and drawing use the face without checking it. Plain and centred text go straight
 * to the canvas; outlined text passes through a temporary mask, and then the fill is drawn over
 * the outline.
 */
#include "tools/art/TextPainter.h"

#include <algorithm>
#include <filesystem>

#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontResolver.h"
#include "tools/art/PictureCanvas.h"

TextPainter::TextPainter() = default;
TextPainter::~TextPainter() = default;

bool TextPainter::FindDejaVu(bool bold, Platform::FontFile* file, std::string* error)
{
    Platform::FontResolver resolver;
    const bool found = resolver.Resolve("DejaVu Sans", bold ? 700 : 400, false, file);
    resolver.Shutdown();
    const std::string name = std::filesystem::path(file->path).filename().string();
    // The resolver's answer is checked by file name and weight as well, so a substitute font
    // counts as a failure and cannot change the look of the pictures.
    if (!found || name.rfind("DejaVuSans", 0) != 0 || file->bold != bold)
    {
        *error = std::string("no DejaVu Sans") + (bold ? " Bold" : "") + " face";
        return false;
    }
    return true;
}

bool TextPainter::Open(bool bold, int emHeight, std::string* error)
{
    Platform::FontFile file;
    if (!FindDejaVu(bold, &file, error))
    {
        return false;
    }
    // The height is negated in the GDI manner, where a negative value asks for an em height and
    // not a cell height.
    face = renderer.GetFace({file.path, file.index, -emHeight, false, false, true});
    if (face == nullptr)
    {
        *error = "cannot open " + file.path;
        return false;
    }
    return true;
}

int TextPainter::Width(const std::string& text)
{
    return face->TextWidth(text.c_str(), int(text.size()));
}

int TextPainter::Ascent() const
{
    return face->Metrics().ascent;
}

void TextPainter::Draw(PictureCanvas& canvas, int x, int baseline, const std::string& text, uint32_t color)
{
    for (const char character : text)
    {
        // The cast keeps bytes above 127 from turning into negative codes. Text is taken one byte
        // to a glyph.
        const Platform::Glyph& glyph = face->GetGlyph((unsigned char)character);
        for (int row = 0; row < glyph.rows; ++row)
        {
            for (int column = 0; column < glyph.width; ++column)
            {
                const int coverage = glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(column)];
                if (coverage > 0)
                {
                    // glyph.top counts up from the baseline: with baseline 20 and top 9, the first
                    // row lands on y = 11.
                    canvas.Blend(x + glyph.left + column, baseline - glyph.top + row, color, coverage);
                }
            }
        }
        x += glyph.advance;
    }
}

void TextPainter::DrawCentered(PictureCanvas& canvas, int centerX, int baseline, const std::string& text,
                               uint32_t color)
{
    Draw(canvas, centerX - Width(text) / 2, baseline, text, color);
}

void TextPainter::DrawOutlined(PictureCanvas& canvas, int centerX, int baseline, const std::string& text,
                               uint32_t fill, uint32_t outline, int radius)
{
    // The text's coverage on a mask of its own, widened by the radius and
    // laid under the fill once, so overlapping offsets do not darken the edge.
    const int left = centerX - Width(text) / 2;
    // Leaves room on every side for the outline to grow by the radius, with two pixels to spare.
    const int margin = radius + 2;
    const int top = baseline - face->Metrics().ascent - margin;
    // The extra maxCharWidth gives room to glyphs that reach past the measured width.
    PictureCanvas mask(Width(text) + 2 * margin + face->Metrics().maxCharWidth,
                       face->Metrics().height + 2 * margin, 0);
    // Opaque white on an empty mask leaves each pixel's alpha equal to the glyph coverage. With
    // baseline 100, ascent 20 and radius 3, margin is 5 and top is 75, so the mask's baseline is
    // 25.
    Draw(mask, margin, baseline - top, text, 0xFFFFFFFF);
    for (int y = 0; y < mask.Height(); ++y)
    {
        for (int x = 0; x < mask.Width(); ++x)
        {
            int widest = 0;
            for (int dy = -radius; dy <= radius; ++dy)
            {
                for (int dx = -radius; dx <= radius; ++dx)
                {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (dx * dx + dy * dy <= radius * radius && sx >= 0 && sy >= 0 && sx < mask.Width() &&
                        sy < mask.Height())
                    {
                        // Takes the strongest coverage within a disc of the radius, so the outline
                        // has round corners and keeps the soft edges of the glyphs.
                        widest = std::max(widest, int(mask.At(sx, sy) >> 24));
                    }
                }
            }
            // Maps the mask pixel back to the canvas; a widest of 0 leaves the canvas pixel
            // unchanged.
            canvas.Blend(left - margin + x, top + y, outline, widest);
        }
    }
    Draw(canvas, left, baseline, text, fill);
}
