#pragma once
// Moving pixels between an image and its texture pieces: making a piece,
// converting image pixels into each texture format, and reading texels
// back into ARGB pixels.

#include <cstdint>

#include "platform/d3d/D3D.h"
#include "platform/ddraw/DDraw.h"

namespace Tern
{

class MemoryImage;

// A managed texture of the size and format; null when the device refuses.
IDirectDrawSurface7* CreateTexture(IDirect3DDevice7* device, IDirectDraw7* directDraw, int width, int height,
                                   uint32_t format);

// Fills the top-left corner of texture with the image rectangle (x, y,
// width, height) cut to the image; the rest of the texture becomes 0.
// False when the texture could not be locked or unlocked.
bool UploadImageRect(IDirectDrawSurface7* texture, MemoryImage* image, int x, int y, int width, int height,
                     uint32_t format);

// Writes the texels of the texture's top-left width x height corner into
// the image's pixels at (x, y); palette gives the Palette8 colours. False
// when the lock fails.
bool ReadTextureRect(IDirectDrawSurface7* texture, IDirectDrawPalette* palette, MemoryImage* image, int x,
                     int y, int width, int height, uint32_t format);

// The converters: the top bits of each channel.
inline uint16_t ToA4R4G4B4(uint32_t c)
{
    return uint16_t(((c >> 16) & 0xF000u) | ((c >> 12) & 0x0F00u) | ((c >> 8) & 0x00F0u) |
                    ((c >> 4) & 0x000Fu));
}

inline uint16_t ToR5G6B5(uint32_t c)
{
    return uint16_t(((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu));
}

// The readers: each field in the high bits of its byte; opaque.
inline uint32_t FromA4R4G4B4(uint16_t t)
{
    return 0xFF000000u | (uint32_t((t >> 8) & 0xF) << 20) | (uint32_t((t >> 4) & 0xF) << 12) |
           (uint32_t(t & 0xF) << 4);
}

inline uint32_t FromR5G6B5(uint16_t t)
{
    return 0xFF000000u | (uint32_t((t >> 11) & 0x1F) << 19) | (uint32_t((t >> 5) & 0x3F) << 10) |
           (uint32_t(t & 0x1F) << 3);
}

inline uint32_t FromPaletteEntry(const PALETTEENTRY& entry)
{
    return (uint32_t(entry.peFlags) << 24) | (uint32_t(entry.peRed) << 16) | (uint32_t(entry.peGreen) << 8) |
           uint32_t(entry.peBlue);
}

} // namespace Tern
