#pragma once
// The texture formats the renderer uploads images in, as bits of one set,
// and the one DirectDraw pixel format that belongs to each.

#include <cstdint>

namespace Tern
{

enum TextureFormat : uint32_t
{
    TextureFormat_None = 0,
    TextureFormat_A8R8G8B8 = 1,
    TextureFormat_A4R4G4B4 = 2,
    TextureFormat_R5G6B5 = 4,
    TextureFormat_Palette8 = 8,
};

// "A8R8G8B8", "A4R4G4B4", "R5G6B5", "Palette8"; "" for anything else.
const char* TextureFormatName(uint32_t format);
// 4, 2, 2, 1; 0 for anything else.
int TextureBytesPerTexel(uint32_t format);

// The pixel formats themselves: D3DInterface::FillPixelFormat and
// D3DInterface::ClassifyPixelFormat (TextureFormat.cpp).

} // namespace Tern
