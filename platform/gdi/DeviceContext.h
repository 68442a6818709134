#pragma once
// A device context: the selected font, text colour, background mode and clip
// rectangle, drawing onto a surface's memory or, with no surface, only
// measuring. Handles are checked against the live set, so a stale or foreign
// HDC is refused rather than followed.

#include <cstdint>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/SurfaceDCBitmap.h"
#include "platform/gdi/SurfacePixels.h"

namespace Platform
{

// A context drawing onto the bitmap until DeleteSurfaceDC; the memory must
// stay valid until then. Null when the bitmap cannot be drawn on (no pixels,
// a depth other than 16 or 32, a pitch too small for the width, masks that
// overlap or are not contiguous).
HDC CreateSurfaceDC(const SurfaceDCBitmap& bitmap);
void DeleteSurfaceDC(HDC dc);

// A context with no surface: measures text, draws nothing.
HDC CreateMeasuringDC();
void DeleteMeasuringDC(HDC dc);

class FontFace;
class GdiFont;

class DeviceContext
{
public:
    // Null bitmap: a measuring context. A bitmap that cannot be drawn on also
    // gives one that only measures; CreateSurfaceDC refuses those.
    explicit DeviceContext(const SurfaceDCBitmap* bitmap);

    bool IsMeasuring() const { return !pixels.IsValid(); }
    bool IsSurface() const { return surface; }
    const SurfacePixels& Pixels() const { return pixels; }

    // Null: the context's default font.
    GdiFont* font;
    COLORREF textColor;
    COLORREF backgroundColor;
    int backgroundMode;
    RECT clip;

    // One line with its cell's top left at (x, y): background, glyphs,
    // underline and strike-out, inside `area` and the clip rectangle.
    void DrawLine(FontFace* face, bool underline, bool strikeOut, int64_t x, int64_t y, const char* text,
                  int length, const RECT& area);

private:
    SurfacePixels pixels;
    const bool surface;
};

} // namespace Platform
