#pragma once
// Colour glyph pixels as FreeType hands them: premultiplied BGRA bytes. They
// are scaled while still premultiplied, so an edge blends with transparency
// rather than with the colour a transparent pixel happens to hold, and only
// then made straight.

#include <cstdint>
#include <vector>

namespace Platform
{

class ColorPixels
{
public:
    // Area-averaged resampling of width x height BGRA quads (rows top first)
    // to toWidth x toHeight; every size at least 1.
    static std::vector<uint8_t> Scale(const std::vector<uint8_t>& bgra, int width, int height, int toWidth,
                                      int toHeight);

    // One premultiplied 0xAARRGGBB pixel made straight; fully transparent
    // comes back as 0, and a colour above its alpha (bad data) is clamped.
    static uint32_t Unpremultiply(uint32_t premultiplied);

    // Premultiplied BGRA quads to straight 0xAARRGGBB pixels.
    static std::vector<uint32_t> Straighten(const std::vector<uint8_t>& bgra);
};

} // namespace Platform
