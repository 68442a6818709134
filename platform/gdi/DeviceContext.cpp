/*
 * Sets up a drawing context over a surface bitmap and draws single lines of text into it. DrawLine
 * takes metrics and glyph coverage from a FontFace and hands filled rectangles and blended glyphs
 * to SurfacePixels, all limited to the overlap of the caller's area and the clip rectangle.
 * Without usable pixels the context only measures and DrawLine does nothing.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>

#include "platform/gdi/FontFace.h"
#include "platform/gdi/Gdi.h"

namespace Platform
{

// Pen positions beyond this are off every surface; skipping them keeps the
// arithmetic inside int.
static const int64_t FAR_AWAY = int64_t(1) << 30;

static const RECT EVERYWHERE = {-LONG(FAR_AWAY), -LONG(FAR_AWAY), LONG(FAR_AWAY), LONG(FAR_AWAY)};

DeviceContext::DeviceContext(const SurfaceDCBitmap* bitmap)
    : font(nullptr), textColor(RGB(0, 0, 0)), backgroundColor(RGB(255, 255, 255)), backgroundMode(OPAQUE),
      clip(EVERYWHERE), pixels(), surface(bitmap != nullptr)
{
    // When Init refuses the bitmap, the clip stays EVERYWHERE and the context measures only,
    // although IsSurface still says true.
    if (bitmap != nullptr && pixels.Init(*bitmap))
    {
        clip = {0, 0, bitmap->width, bitmap->height};
    }
}

static bool Near(int64_t value)
{
    return value > -FAR_AWAY && value < FAR_AWAY;
}

// Rectangles that do not meet give an inverted or empty result, which the caller has to test for.
static RECT Intersection(const RECT& a, const RECT& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void DeviceContext::DrawLine(FontFace* face, bool underline, bool strikeOut, int64_t x, int64_t y,
                             const char* text, int length, const RECT& area)
{
    if (face == nullptr || IsMeasuring() || length <= 0 || !Near(x) || !Near(y))
    {
        return;
    }
    const RECT limit = Intersection(area, clip);
    if (limit.left >= limit.right || limit.top >= limit.bottom)
    {
        return;
    }
    const FontMetrics& metrics = face->Metrics();
    const int64_t baseline = y + metrics.ascent;
    const int64_t width = std::min<int64_t>(face->TextWidth(text, length), FAR_AWAY);
    const LONG left = LONG(x);
    const LONG right = LONG(std::min(x + width, FAR_AWAY));
    // The background goes down first, across the whole text width, because the glyphs are blended
    // over what is already there.
    if (backgroundMode == OPAQUE)
    {
        const RECT cell = {left, LONG(y), right, LONG(std::min<int64_t>(y + metrics.height, FAR_AWAY))};
        pixels.Fill(cell, backgroundColor, limit);
    }
    int64_t pen = x;
    for (int i = 0; i < length && pen < limit.right; ++i)
    {
        const Glyph& glyph = face->GetGlyph(static_cast<unsigned char>(text[i]));
        if (!glyph.coverage.empty() && pen + glyph.left + glyph.width > limit.left)
        {
            // glyph.top counts upwards from the baseline: with y 10, ascent 12 and top 9, the
            // bitmap starts at row 13.
            pixels.BlendCoverage(int(pen + glyph.left), int(baseline - glyph.top), glyph.coverage.data(),
                                 glyph.width, glyph.rows, glyph.width, textColor, limit);
        }
        // The pen moves on even for blank glyphs and those left of the limit, or the rest of the
        // line would shift.
        pen += glyph.advance;
    }
    if (underline)
    {
        const int64_t top = baseline + metrics.underlineOffset;
        pixels.Fill({left, LONG(top), right, LONG(top + metrics.underlineThickness)}, textColor, limit);
    }
    if (strikeOut)
    {
        const int64_t top = baseline - metrics.strikeoutOffset;
        pixels.Fill({left, LONG(top), right, LONG(top + metrics.strikeoutThickness)}, textColor, limit);
    }
}

} // namespace Platform
