#pragma once

namespace Tern
{

// Destination formats of the rasteriser. Any other code draws as 8888.
enum PixelFormat
{
    PixelFormat_8888 = 0x8888, // 32-bit ARGB, alpha kept
    PixelFormat_888 = 0x888,   // 32-bit RGB, fourth byte carries no colour
    PixelFormat_565 = 0x565,   // 16-bit
    PixelFormat_555 = 0x555,   // 16-bit, top bit unused
};

} // namespace Tern
