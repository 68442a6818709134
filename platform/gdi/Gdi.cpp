/*
 * Implements the GDI calls as thin entry points over the shared GdiState. A typical call validates
 * its arguments, takes the state's mutex, turns handles into objects and works on them before the
 * lock is released. The mutex is a plain std::mutex, so a function holding it must not call
 * another entry point that locks; CreateFontA and DrawTextA forward without holding it. Drawing
 * and measuring get their font from the context, which falls back to the default font when none is
 * selected.
 */
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstring>

#include "platform/ddraw/DDrawHardware.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/TextLayout.h"

using Platform::DeviceContext;
using Platform::FontFace;
using Platform::GdiFont;
using Platform::GdiState;

namespace
{

typedef std::lock_guard<std::mutex> Lock;

const int SCREEN_DPI = 96;

// Null when no font is selected and the default one cannot be made, so callers have to test the
// result.
FontFace* FaceOf(GdiState& state, const DeviceContext* dc)
{
    GdiFont* const font = state.FontOf(dc);
    return font != nullptr ? font->Face() : nullptr;
}

// Pins a 64-bit coordinate to the LONG range instead of letting it wrap: a sum of 2147483657
// becomes 2147483647.
LONG Saturate(int64_t value)
{
    return LONG(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The null bitmap makes this a context with no surface behind it. The state owns it until FreeDC
// is called with the returned handle.
HDC NewMeasuringDC()
{
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    return state.AddContext(std::unique_ptr<DeviceContext>(new DeviceContext(nullptr)));
}

// Frees a context of the given kind; false for anything else.
bool FreeDC(HDC dc, bool surface)
{
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    DeviceContext* const context = state.FindContext(dc);
    // The kind has to match, so ReleaseDC or DeleteDC given a surface's context returns failure
    // and leaves it alive for DeleteSurfaceDC.
    if (context == nullptr || context->IsSurface() != surface)
    {
        return false;
    }
    state.DeleteContext(dc);
    return true;
}

// Only the colour bytes are kept: the top byte is a flag word callers may
// leave set.
COLORREF SwapColor(HDC dc, COLORREF DeviceContext::*field, COLORREF color)
{
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    DeviceContext* const context = state.FindContext(dc);
    if (context == nullptr)
    {
        return CLR_INVALID;
    }
    const COLORREF previous = context->*field;
    // With the top byte cleared, a colour stored here can't be mistaken for CLR_INVALID when a
    // later call returns it as the previous one.
    context->*field = color & 0xFFFFFF;
    return previous;
}

} // namespace

namespace Platform
{

HDC CreateSurfaceDC(const SurfaceDCBitmap& bitmap)
{
    std::unique_ptr<DeviceContext> dc(new DeviceContext(&bitmap));
    // A context that still counts as measuring despite the bitmap is dropped before it is
    // registered, so the caller gets null and not a handle without a surface.
    if (dc->IsMeasuring())
    {
        return nullptr;
    }
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    return state.AddContext(std::move(dc));
}

void DeleteSurfaceDC(HDC dc)
{
    FreeDC(dc, true);
}

HDC CreateMeasuringDC()
{
    return NewMeasuringDC();
}

void DeleteMeasuringDC(HDC dc)
{
    FreeDC(dc, false);
}

} // namespace Platform

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
    {
        return -1;
    }
    const int64_t product = int64_t(number) * int64_t(numerator);
    // Widening before the negation matters: the negative of INT32_MIN does not fit an int.
    const int64_t divisor = denominator < 0 ? -int64_t(denominator) : int64_t(denominator);
    const int64_t signedProduct = denominator < 0 ? -product : product;
    const int64_t half = divisor / 2;
    // Half the divisor is added to the magnitude and the sign put back afterwards, because integer
    // division truncates toward zero. With 7, 1, 2 this gives (7 + 1) / 2 = 4, and with -7 it
    // gives -4. A 12-point height, -12 * 96 / 72, comes out as -16.
    const int64_t result =
        signedProduct >= 0 ? (signedProduct + half) / divisor : -((-signedProduct + half) / divisor);
    if (result > INT32_MAX || result < INT32_MIN)
    {
        return -1;
    }
    return int(result);
}

int GetDeviceCaps(HDC dc, int index)
{
    // A window's or the screen's context describes the desktop. Read before
    // the lock: the desktop may ask the presenter.
    int desktopWidth = 0;
    int desktopHeight = 0;
    // Whether dc is a measuring context is not known until the lock is held, so the desktop is
    // asked for any index that might need it. The dpi indices never touch the display hardware.
    const bool asksDesktop = index == HORZRES || index == VERTRES || index == BITSPIXEL;
    if (asksDesktop)
    {
        Platform::GetDDrawHardware().GetDesktopSize(&desktopWidth, &desktopHeight);
    }
    const int desktopBits =
        asksDesktop ? int(Platform::GetDDrawHardware().GetDesktopFormat().dwRGBBitCount) : 0;

    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    const DeviceContext* const context = state.FindContext(dc);
    if (context == nullptr)
    {
        return 0;
    }
    switch (index)
    {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return SCREEN_DPI;
    case BITSPIXEL:
        return context->IsMeasuring() ? desktopBits : context->Pixels().BitCount();
    case HORZRES:
        return context->IsMeasuring() ? desktopWidth : context->Pixels().Width();
    case VERTRES:
        return context->IsMeasuring() ? desktopHeight : context->Pixels().Height();
    // An index not handled here gives 0, the same answer as an unknown context.
    default:
        return 0;
    }
}

// Each call registers a new context, even for the same window, so each needs its own ReleaseDC.
HDC GetDC(HWND)
{
    return NewMeasuringDC();
}

int ReleaseDC(HWND, HDC dc)
{
    return FreeDC(dc, false) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC)
{
    return NewMeasuringDC();
}

BOOL DeleteDC(HDC dc)
{
    return FreeDC(dc, false) ? TRUE : FALSE;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    LOGFONTA logFont = {};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    // Comparing with zero before narrowing keeps any nonzero flag set; a plain cast would turn
    // 0x100 into 0.
    logFont.lfItalic = BYTE(italic != 0);
    logFont.lfUnderline = BYTE(underline != 0);
    logFont.lfStrikeOut = BYTE(strikeOut != 0);
    logFont.lfCharSet = BYTE(charSet);
    logFont.lfOutPrecision = BYTE(outPrecision);
    logFont.lfClipPrecision = BYTE(clipPrecision);
    logFont.lfQuality = BYTE(quality);
    logFont.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (faceName != nullptr)
    {
        // At most 31 characters are copied. The structure started out zeroed, so the last byte
        // remains the terminator even for a longer name.
        std::strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    }
    return CreateFontIndirectA(&logFont);
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont)
{
    if (logFont == nullptr)
    {
        return nullptr;
    }
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    return reinterpret_cast<HFONT>(state.CreateFont(*logFont));
}

int GetObjectA(HANDLE object, int size, LPVOID buffer)
{
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    const GdiFont* const font = state.FindFont(object);
    if (font == nullptr)
    {
        return 0;
    }
    // This comes before the size test, so a caller asking for the needed size may pass any size,
    // including 0.
    if (buffer == nullptr)
    {
        return int(sizeof(LOGFONTA));
    }
    if (size <= 0)
    {
        return 0;
    }
    // A short buffer receives a prefix of the structure: with size 28 it gets everything up to
    // lfFaceName.
    const int copied = std::min(size, int(sizeof(LOGFONTA)));
    std::memcpy(buffer, &font->LogFont(), size_t(copied));
    return copied;
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    // An unknown handle becomes null, which DeleteFont reports as failure. A stock font reports
    // success although it stays alive.
    return state.DeleteFont(state.FindFont(object)) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    DeviceContext* const context = state.FindContext(dc);
    GdiFont* const font = state.FindFont(object);
    // Both handles are checked before anything changes, so a failed call leaves the current
    // selection in place.
    if (context == nullptr || font == nullptr)
    {
        return nullptr;
    }
    GdiFont* const previous = state.FontOf(context);
    // The stock font is stored as null, the state of a context using the default. Selecting back
    // the handle returned by the first call therefore restores that state.
    context->font = font->IsStock() ? nullptr : font;
    return previous;
}

BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics)
{
    if (metrics == nullptr)
    {
        return FALSE;
    }
    // Clearing comes before the lookups, so a caller that ignores a FALSE result reads zeros and
    // not leftover memory.
    std::memset(metrics, 0, sizeof(*metrics));
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    DeviceContext* const context = state.FindContext(dc);
    GdiFont* const font = context != nullptr ? state.FontOf(context) : nullptr;
    if (font == nullptr || font->Face() == nullptr)
    {
        return FALSE;
    }
    const Platform::FontMetrics& m = font->Face()->Metrics();
    const LOGFONTA& logFont = font->LogFont();
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = m.internalLeading;
    metrics->tmExternalLeading = m.externalLeading;
    metrics->tmAveCharWidth = m.aveCharWidth;
    metrics->tmMaxCharWidth = m.maxCharWidth;
    // Mirrors the default MakeFont applies when it picks the face, so a font created with weight 0
    // reports 400.
    metrics->tmWeight = logFont.lfWeight <= 0 ? FW_NORMAL : logFont.lfWeight;
    metrics->tmOverhang = 0;
    metrics->tmDigitizedAspectX = SCREEN_DPI;
    metrics->tmDigitizedAspectY = SCREEN_DPI;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = 0x1F;
    metrics->tmBreakChar = 0x20;
    metrics->tmItalic = logFont.lfItalic != 0 ? 0xFF : 0;
    metrics->tmUnderlined = logFont.lfUnderline != 0 ? 0xFF : 0;
    metrics->tmStruckOut = logFont.lfStrikeOut != 0 ? 0xFF : 0;
    // The pitch bit is set for variable pitch, as the system has it.
    metrics->tmPitchAndFamily = BYTE(TMPF_TRUETYPE | TMPF_VECTOR | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH) |
                                     (logFont.lfPitchAndFamily & 0xF0));
    metrics->tmCharSet = logFont.lfCharSet;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size)
{
    if (size == nullptr || count < 0 || (text == nullptr && count > 0))
    {
        return FALSE;
    }
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    DeviceContext* const context = state.FindContext(dc);
    if (context == nullptr)
    {
        return FALSE;
    }
    FontFace* const face = FaceOf(state, context);
    // An empty string has width 0 but still the full line height. Without a face both are 0 and
    // the call still succeeds.
    size->cx = face != nullptr && count > 0 ? face->TextWidth(text, count) : 0;
    size->cy = face != nullptr ? face->Metrics().height : 0;
    return TRUE;
}

int SetBkMode(HDC dc, int mode)
{
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    DeviceContext* const context = state.FindContext(dc);
    // A rejected mode leaves the old one in place. The result 0 is distinct from both modes, which
    // are 1 and 2.
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
    {
        return 0;
    }
    const int previous = context->backgroundMode;
    context->backgroundMode = mode;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return SwapColor(dc, &DeviceContext::backgroundColor, color);
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return SwapColor(dc, &DeviceContext::textColor, color);
}

// The clip can only shrink here. Reversed edges are put in order first: a clip of (0, 0, 100, 50)
// met with (80, 10, 20, 60) becomes (20, 10, 80, 50).
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    DeviceContext* const context = state.FindContext(dc);
    if (context == nullptr)
    {
        return RGN_ERROR;
    }
    RECT& clip = context->clip;
    clip.left = std::max<LONG>(clip.left, std::min(left, right));
    clip.top = std::max<LONG>(clip.top, std::min(top, bottom));
    clip.right = std::min<LONG>(clip.right, std::max(left, right));
    clip.bottom = std::min<LONG>(clip.bottom, std::max(top, bottom));
    if (clip.left >= clip.right || clip.top >= clip.bottom)
    {
        // An empty result collapses to zeros. A later intersection can then only move left up from
        // 0 and right down from 0, so the clip stays empty.
        clip = {0, 0, 0, 0};
        return NULLREGION;
    }
    return SIMPLEREGION;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    if (count < 0 || (text == nullptr && count > 0))
    {
        return FALSE;
    }
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    DeviceContext* const context = state.FindContext(dc);
    if (context == nullptr)
    {
        return FALSE;
    }
    const GdiFont* const font = state.FontOf(context);
    if (font != nullptr)
    {
        const LOGFONTA& logFont = font->LogFont();
        context->DrawLine(font->Face(), logFont.lfUnderline != 0, logFont.lfStrikeOut != 0, x, y, text, count,
                          context->clip);
    }
    return TRUE;
}

// Splits the text into lines with TextLayout, then either sizes the rectangle or places and draws
// each line. Positions are kept in 64 bits because rectangle edges near the int limits plus
// margins or text heights would overflow 32.
int DrawTextExA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params)
{
    if (rect == nullptr)
    {
        return 0;
    }
    GdiState& state = GdiState::Get();
    Lock lock(state.Mutex());
    DeviceContext* const context = state.FindContext(dc);
    if (context == nullptr)
    {
        return 0;
    }
    const GdiFont* const font = state.FontOf(context);
    FontFace* const face = font != nullptr ? font->Face() : nullptr;
    const int lineHeight = face != nullptr ? face->Metrics().height : 0;
    const Platform::TextLayout layout(text, count, format);
    const int leftMargin = params != nullptr ? params->iLeftMargin : 0;
    const int rightMargin = params != nullptr ? params->iRightMargin : 0;
    if (params != nullptr)
    {
        // Reports the whole input length, line breaks included, and is set even when the call goes
        // on to measure only or finds nothing to draw.
        params->uiLengthDrawn = text == nullptr ? 0 : UINT(count < 0 ? std::strlen(text) : size_t(count));
    }
    if (layout.IsEmpty())
    {
        if ((format & DT_CALCRECT) != 0)
        {
            // Empty text measures as zero width without the margins. Only the single-line format
            // keeps one line of height, and the return value is 0 either way.
            rect->right = rect->left;
            rect->bottom =
                (format & DT_SINGLELINE) != 0 ? Saturate(int64_t(rect->top) + lineHeight) : rect->top;
        }
        return 0;
    }
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const int64_t textHeight = int64_t(lineHeight) * layout.LineCount();
    if ((format & DT_CALCRECT) != 0)
    {
        // The margins are part of the measured width: left 10, margins 4 and 6 and a widest line
        // of 50 give a right edge of 70.
        rect->right = Saturate(int64_t(rect->left) + leftMargin + layout.MaxWidth(face) + rightMargin);
        rect->bottom = Saturate(int64_t(rect->top) + textHeight);
        return int(std::min<int64_t>(textHeight, INT32_MAX));
    }
    int64_t top = rect->top;
    // Vertical alignment applies to single-line text only, and bottom wins over centre when both
    // are set. For a rectangle from 10 to 50 and a 16-pixel line, bottom gives 34 and centre gives
    // 10 + (40 - 16) / 2 = 22.
    if (singleLine && (format & DT_BOTTOM) != 0)
    {
        top = int64_t(rect->bottom) - lineHeight;
    }
    else if (singleLine && (format & DT_VCENTER) != 0)
    {
        top = int64_t(rect->top) + (int64_t(rect->bottom) - rect->top - lineHeight) / 2;
    }
    const RECT everywhere = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    const RECT area = (format & DT_NOCLIP) != 0 ? everywhere : *rect;
    const int64_t left = int64_t(rect->left) + leftMargin;
    const int64_t right = int64_t(rect->right) - rightMargin;
    const bool underline = font != nullptr && font->LogFont().lfUnderline != 0;
    const bool strikeOut = font != nullptr && font->LogFont().lfStrikeOut != 0;
    for (int line = 0; line < layout.LineCount(); ++line)
    {
        const int width =
            face != nullptr ? face->TextWidth(layout.LineText(line), layout.LineLength(line)) : 0;
        int64_t x = left;
        if ((format & DT_CENTER) != 0)
        {
            // With left 0, right 100 and a width of 40 the line starts at 30. A line wider than
            // the space gets a negative offset and overhangs both sides.
            x = left + (right - left - width) / 2;
        }
        else if ((format & DT_RIGHT) != 0)
        {
            x = right - width;
        }
        context->DrawLine(face, underline, strikeOut, x, top + int64_t(lineHeight) * line,
                          layout.LineText(line), layout.LineLength(line), area);
    }
    // Measured from the rectangle's top to the end of the text, so the alignment offset counts:
    // the centred line above returns 12 + 16 = 28.
    return int(std::clamp<int64_t>(top - rect->top + textHeight, INT32_MIN, INT32_MAX));
}

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    return DrawTextExA(dc, text, count, rect, format, nullptr);
}
