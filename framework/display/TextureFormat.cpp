/*
 * Keeps the texture formats in one table and translates between them and DirectDraw pixel formats.
 * RowOf finds a row by its format for the name, the texel size and FillPixelFormat; Matches goes
 * the other way for ClassifyPixelFormat. Since both directions read the same rows, a pixel format
 * filled for a listed format classifies back to that format.
 */
#include "framework/display/TextureFormat.h"

#include <cstring>

#include "framework/display/D3DInterface.h"

namespace Tern
{

namespace
{

struct TextureFormatRow
{
    TextureFormat format;
    const char* name;
    int bytesPerTexel;
    DWORD flags;
    DWORD bitCount;
    DWORD alphaMask;
    DWORD redMask;
    DWORD greenMask;
    DWORD blueMask;
};

// clang-format off
const TextureFormatRow kFormats[] = {
//   format                   name        bytes flags                              bits alpha       red          green        blue
    {TextureFormat_A8R8G8B8, "A8R8G8B8", 4,    DDPF_RGB | DDPF_ALPHAPIXELS,        32,  0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu},
    {TextureFormat_A4R4G4B4, "A4R4G4B4", 2,    DDPF_RGB | DDPF_ALPHAPIXELS,        16,  0xF000u,     0x0F00u,     0x00F0u,     0x000Fu},
    {TextureFormat_R5G6B5,   "R5G6B5",   2,    DDPF_RGB,                           16,  0u,          0xF800u,     0x07E0u,     0x001Fu},
    {TextureFormat_Palette8, "Palette8", 1,    DDPF_RGB | DDPF_PALETTEINDEXED8,    8,   0u,          0u,          0u,          0u},
};
// clang-format on

const TextureFormatRow* RowOf(uint32_t format)
{
    // The format must be a single one: a combination such as 1 | 4 equals no row and gives null.
    for (const TextureFormatRow& row : kFormats)
    {
        if (row.format == format)
        {
            return &row;
        }
    }
    return nullptr;
}

bool Matches(const TextureFormatRow& row, const DDPIXELFORMAT& pf)
{
    // The flags must be equal, not just contain the row's, so a pixel format with an additional
    // flag is refused.
    if (pf.dwFlags != row.flags || pf.dwRGBBitCount != row.bitCount)
    {
        return false;
    }
    // A palette has no masks to compare.
    if (row.format == TextureFormat_Palette8)
    {
        return true;
    }
    // The masks tell apart layouts of the same depth: a 16-bit RGB format with five green bits
    // agrees with R5G6B5 in flags and bit count, and differs only here.
    return pf.dwRGBAlphaBitMask == row.alphaMask && pf.dwRBitMask == row.redMask &&
           pf.dwGBitMask == row.greenMask && pf.dwBBitMask == row.blueMask;
}

} // namespace

const char* TextureFormatName(uint32_t format)
{
    const TextureFormatRow* row = RowOf(format);
    return row != nullptr ? row->name : "";
}

int TextureBytesPerTexel(uint32_t format)
{
    const TextureFormatRow* row = RowOf(format);
    return row != nullptr ? row->bytesPerTexel : 0;
}

void D3DInterface::FillPixelFormat(uint32_t format, DDPIXELFORMAT* pixelFormat)
{
    // Cleared first, so an unlisted format leaves a structure with its size set and no flags or
    // masks.
    std::memset(pixelFormat, 0, sizeof(*pixelFormat));
    pixelFormat->dwSize = 32;
    const TextureFormatRow* row = RowOf(format);
    if (row == nullptr)
    {
        return;
    }
    pixelFormat->dwFlags = row->flags;
    pixelFormat->dwRGBBitCount = row->bitCount;
    pixelFormat->dwRGBAlphaBitMask = row->alphaMask;
    pixelFormat->dwRBitMask = row->redMask;
    pixelFormat->dwGBitMask = row->greenMask;
    pixelFormat->dwBBitMask = row->blueMask;
}

TextureFormat D3DInterface::ClassifyPixelFormat(const DDPIXELFORMAT& pixelFormat)
{
    for (const TextureFormatRow& row : kFormats)
    {
        if (Matches(row, pixelFormat))
        {
            return row.format;
        }
    }
    return TextureFormat_None;
}

} // namespace Tern
