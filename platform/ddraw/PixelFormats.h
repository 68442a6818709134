#pragma once
// The pixel formats surfaces come in and what the copy code needs to know of
// them.

#include "platform/ddraw/DDraw.h"

namespace Platform
{

// 32 bits with 8-bit red, green and blue (X8R8G8B8; SDL calls it 24 bits).
DDPIXELFORMAT MakeFormatX8R8G8B8();
DDPIXELFORMAT MakeFormatA8R8G8B8();
DDPIXELFORMAT MakeFormatR8G8B8();
DDPIXELFORMAT MakeFormatR5G6B5();
DDPIXELFORMAT MakeFormatX1R5G5B5();
DDPIXELFORMAT MakeFormatA4R4G4B4();
DDPIXELFORMAT MakeFormatPalette8();

// The display format of a depth as the display settings name it: 15 is 555,
// 16 is 565, 8 palettised, 24 and 32 eight bits a channel. False for others.
bool MakeFormatForDepth(int depth, DDPIXELFORMAT& format);

// Whether surfaces can be made in the format: RGB of 16, 24 or 32 bits with
// masks inside the pixel, or palettised 8 bits.
bool IsSupportedFormat(const DDPIXELFORMAT& format);

// The same kind of pixel: kind flags, bit count and the masks that count.
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b);

// Bytes per pixel, 1 to 4.
int BytesPerPixel(const DDPIXELFORMAT& format);

// The bits a colour key compares: the colour channels, or the whole index.
DWORD ColorBitsMask(const DDPIXELFORMAT& format);

} // namespace Platform
