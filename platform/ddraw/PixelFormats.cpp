/*
 * Builds pixel format descriptions from bit counts and channel masks, and answers questions about
 * them for code that makes, compares and copies surfaces. The palettised flag is tested before
 * masks are looked at, because an indexed pixel has no channels.
 */
#include "platform/ddraw/PixelFormats.h"

namespace Platform
{

namespace
{

DDPIXELFORMAT MakeRGB(DWORD bitCount, DWORD red, DWORD green, DWORD blue, DWORD alpha)
{
    DDPIXELFORMAT format = {};
    format.dwSize = sizeof(DDPIXELFORMAT);
    // The alpha flag follows from the mask, so the two cannot disagree in formats built here.
    format.dwFlags = DDPF_RGB | (alpha != 0 ? DDPF_ALPHAPIXELS : 0);
    format.dwRGBBitCount = bitCount;
    format.dwRBitMask = red;
    format.dwGBitMask = green;
    format.dwBBitMask = blue;
    format.dwRGBAlphaBitMask = alpha;
    return format;
}

} // namespace

DDPIXELFORMAT MakeFormatX8R8G8B8()
{
    return MakeRGB(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

DDPIXELFORMAT MakeFormatA8R8G8B8()
{
    return MakeRGB(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
}

DDPIXELFORMAT MakeFormatR8G8B8()
{
    return MakeRGB(24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

DDPIXELFORMAT MakeFormatR5G6B5()
{
    return MakeRGB(16, 0xF800, 0x07E0, 0x001F, 0);
}

DDPIXELFORMAT MakeFormatX1R5G5B5()
{
    // The pixel takes 16 bits though only 15 carry colour; the top bit is in no mask.
    return MakeRGB(16, 0x7C00, 0x03E0, 0x001F, 0);
}

DDPIXELFORMAT MakeFormatA4R4G4B4()
{
    return MakeRGB(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
}

DDPIXELFORMAT MakeFormatPalette8()
{
    DDPIXELFORMAT format = {};
    format.dwSize = sizeof(DDPIXELFORMAT);
    format.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    format.dwRGBBitCount = 8;
    return format;
}

bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b)
{
    constexpr DWORD kinds = DDPF_RGB | DDPF_ALPHAPIXELS | DDPF_PALETTEINDEXED8;
    if ((a.dwFlags & kinds) != (b.dwFlags & kinds) || a.dwRGBBitCount != b.dwRGBBitCount)
    {
        return false;
    }
    if ((a.dwFlags & DDPF_PALETTEINDEXED8) != 0)
    {
        return true;
    }
    // The flags are already known to match, so testing a's alpha flag covers both. Without it the
    // alpha masks are ignored, whatever they hold.
    return a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask && a.dwBBitMask == b.dwBBitMask &&
           ((a.dwFlags & DDPF_ALPHAPIXELS) == 0 || a.dwRGBAlphaBitMask == b.dwRGBAlphaBitMask);
}

bool MakeFormatForDepth(int depth, DDPIXELFORMAT& format)
{
    switch (depth)
    {
    case 8:
        format = MakeFormatPalette8();
        return true;
    case 15:
        format = MakeFormatX1R5G5B5();
        return true;
    case 16:
        format = MakeFormatR5G6B5();
        return true;
    case 24:
        format = MakeFormatR8G8B8();
        return true;
    case 32:
        format = MakeFormatX8R8G8B8();
        return true;
    default:
        // The caller's format is left untouched for an unknown depth.
        return false;
    }
}

bool IsSupportedFormat(const DDPIXELFORMAT& format)
{
    if ((format.dwFlags & DDPF_PALETTEINDEXED8) != 0)
    {
        // A palettised format may leave its bit count at 0; BytesPerPixel goes by the flag and
        // still gives 1.
        return format.dwRGBBitCount == 8 || format.dwRGBBitCount == 0;
    }
    if ((format.dwFlags & DDPF_RGB) == 0)
    {
        return false;
    }
    const DWORD bits = format.dwRGBBitCount;
    if (bits != 16 && bits != 24 && bits != 32)
    {
        return false;
    }
    const DWORD used = format.dwRBitMask | format.dwGBitMask | format.dwBBitMask | format.dwRGBAlphaBitMask;
    // 32 bits is a case of its own because shifting a 32-bit value by 32 is undefined. For 16 bits
    // this gives 0xFFFF, so a mask of 0x00FF0000 is refused below.
    const DWORD inside = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    return (used & ~inside) == 0;
}

int BytesPerPixel(const DDPIXELFORMAT& format)
{
    if ((format.dwFlags & DDPF_PALETTEINDEXED8) != 0)
    {
        return 1;
    }
    const int bytes = static_cast<int>(format.dwRGBBitCount / 8);
    // Clamped so that an odd bit count still gives a usable step: 0 bits gives 1 and 64 bits gives
    // 4.
    return bytes < 1 ? 1 : (bytes > 4 ? 4 : bytes);
}

DWORD ColorBitsMask(const DDPIXELFORMAT& format)
{
    if ((format.dwFlags & DDPF_PALETTEINDEXED8) != 0)
    {
        return 0xFF;
    }
    const DWORD colour = format.dwRBitMask | format.dwGBitMask | format.dwBBitMask;
    // Alpha and unused bits stay out: X8R8G8B8 gives 0x00FFFFFF, so pixels differing only in the
    // top byte match the same key.
    if (colour != 0)
    {
        return colour;
    }
    // With no colour masks the whole pixel counts: 2 bytes give 0xFFFF. Four bytes again avoid a
    // shift by 32.
    const int bytes = BytesPerPixel(format);
    return bytes == 4 ? 0xFFFFFFFFu : (1u << (bytes * 8)) - 1;
}

} // namespace Platform
