#pragma once
// Writes PNG files: screenshots and the pictures of the image report.

#include <cstdint>
#include <vector>

namespace ImageLib
{

// pixels holds width * height ARGB words, top row first; the file keeps the
// alpha. Empty when the picture cannot be encoded (no pixels, a side of 0).
std::vector<uint8_t> EncodePNG(int width, int height, const uint32_t* pixels);

} // namespace ImageLib
