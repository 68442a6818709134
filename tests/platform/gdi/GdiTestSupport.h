#pragma once
// Handles that free themselves, and a surface with a canary border, for the
// text layer's tests.

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace GdiTest
{

class ScopedFont
{
public:
    explicit ScopedFont(HFONT font) : font(font) {}
    ~ScopedFont()
    {
        if (font != nullptr)
        {
            DeleteObject(font);
        }
    }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    HFONT Get() const { return font; }

private:
    HFONT font;
};

// An em-height font as the framework's system fonts ask for it.
inline HFONT MakeFont(const char* face, int emHeight, bool bold = false, bool italic = false,
                      bool underline = false)
{
    return CreateFontA(-emHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, underline, 0, ANSI_CHARSET,
                       OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0, face);
}

class MeasuringDC
{
public:
    MeasuringDC() : dc(GetDC(nullptr)) {}
    ~MeasuringDC() { ReleaseDC(nullptr, dc); }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC Get() const { return dc; }

private:
    HDC dc;
};

inline int MeasureWidth(HDC dc, const char* text, int count = -1, UINT format = DT_NOPREFIX | DT_CALCRECT)
{
    RECT rect = {0, 0, 0, 0};
    DrawTextExA(dc, text, count, &rect, format, nullptr);
    return rect.right;
}

struct PixelFormat
{
    const char* name;
    int bitCount;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
};

// A surface of width x height pixels inside a border of canary pixels the
// context is never told about.
class Canvas
{
public:
    static const int BORDER = 4;

    Canvas(const PixelFormat& format, int width, int height, uint32_t fill)
        : format(format), width(width), height(height), bytes(format.bitCount / 8),
          pitch((width + 2 * BORDER) * bytes + 2), memory(size_t(pitch) * size_t(height + 2 * BORDER), 0)
    {
        for (int y = -BORDER; y < height + BORDER; ++y)
        {
            for (int x = -BORDER; x < width + BORDER; ++x)
            {
                Set(x, y, fill);
            }
        }
    }

    Platform::SurfaceDCBitmap Bitmap()
    {
        return {Address(0, 0),    pitch,          width, height, format.bitCount, format.redMask,
                format.greenMask, format.blueMask};
    }

    uint32_t Get(int x, int y) const
    {
        uint32_t value = 0;
        std::memcpy(&value, Address(x, y), size_t(bytes));
        return value;
    }

    void Set(int x, int y, uint32_t value) { std::memcpy(Address(x, y), &value, size_t(bytes)); }

    const PixelFormat format;
    const int width;
    const int height;

private:
    uint8_t* Address(int x, int y) const
    {
        return const_cast<uint8_t*>(memory.data()) + size_t(y + BORDER) * size_t(pitch) +
               size_t(x + BORDER) * size_t(bytes);
    }

    const int bytes;
    const int pitch;
    std::vector<uint8_t> memory;
};

// Creates a context for the canvas and frees it at the end of the scope.
class SurfaceDC
{
public:
    explicit SurfaceDC(Canvas& canvas) : dc(Platform::CreateSurfaceDC(canvas.Bitmap())) {}
    ~SurfaceDC() { Platform::DeleteSurfaceDC(dc); }
    SurfaceDC(const SurfaceDC&) = delete;
    SurfaceDC& operator=(const SurfaceDC&) = delete;
    HDC Get() const { return dc; }

private:
    HDC dc;
};

} // namespace GdiTest
