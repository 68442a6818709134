#pragma once
// The GDI font and text calls the framework uses, over fontconfig and
// FreeType. Text bytes are Windows-1252. Face names resolve through
// fontconfig ("Arial" finds Liberation Sans, a face with Arial's metrics);
// "Tahoma", "SansSerif", "MS Sans Serif" and "MS Shell Dlg" map to DejaVu Sans.
// Every call may come from any thread: one lock guards the whole layer.

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiTypes.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTA
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA* LPLOGFONTA;
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is stored and copied as 60 bytes");

struct TEXTMETRICA
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICA* LPTEXTMETRICA;

struct DRAWTEXTPARAMS
{
    UINT cbSize;
    int iTabLength;
    int iLeftMargin;
    int iRightMargin;
    UINT uiLengthDrawn;
};
typedef DRAWTEXTPARAMS* LPDRAWTEXTPARAMS;

// GetDeviceCaps indices.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Font weights, character sets, precisions, qualities, pitch.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_SWISS = 0x20;

// tmPitchAndFamily bits (set when the font is NOT fixed pitch, as GDI has it).
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText formats. DT_WORDBREAK and DT_EXPANDTABS are accepted and ignored.
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;

// Region types IntersectClipRect reports.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// a * b / c rounded half away from zero, computed in 64 bits; -1 when c is 0
// or the result does not fit an int.
int MulDiv(int number, int numerator, int denominator);

// Every context reports 96 dpi. A surface's context reports the surface's
// size and depth; a window's, the screen's or a measuring context the
// desktop's (the display hardware's, so 32 bits for a 24-bit X screen).
int GetDeviceCaps(HDC dc, int index);

// Any window (or none) gives a measuring context; ReleaseDC frees it.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// A measuring context; the reference context is not needed to measure.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);

// Negative height: the em height in pixels; positive: the cell height
// (ascent + descent); 0: a 16-pixel cell. Width, escapement and orientation
// are accepted and ignored. Null only when no face at all can be loaded.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
// For a font: copies up to size bytes of its LOGFONTA and returns the count;
// with a null buffer returns sizeof(LOGFONTA). 0 for anything else.
int GetObjectA(HANDLE object, int size, LPVOID buffer);
// A font still selected into a context may be deleted: the context falls
// back to its default font.
BOOL DeleteObject(HGDIOBJ object);
// Selects a font; returns the previously selected one (the context's default
// font object the first time), null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// tmAscent and tmDescent are the face's OS/2 win ascent and descent scaled to
// the em height, each rounded to the nearest pixel; tmHeight is their sum.
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);

int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// (x, y) is the top left of the text cell; no line breaks.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
// count -1: the text is NUL-terminated. '\r', '\n' and "\r\n" start a line
// unless DT_SINGLELINE. With DT_CALCRECT the rectangle's right and bottom
// are set to fit the text and nothing is drawn. Returns the text height.
// The text is never modified, so it may be const.
int DrawTextExA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params);
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
