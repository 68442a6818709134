#pragma once
// The GDI handle types and colours shared by the drawing layers; rectangles,
// points and device contexts come with the Windows types.

#include "platform/win32/Win32Types.h"

struct HFONT__;
typedef HFONT__* HFONT;
typedef void* HGDIOBJ;

// 0x00BBGGRR.
typedef DWORD COLORREF;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return BYTE((c >> 16) & 0xFF);
}
