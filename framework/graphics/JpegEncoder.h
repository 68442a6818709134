#pragma once
// Writes JPEG files: the thumbnails of the image report.

#include <cstdint>
#include <vector>

namespace ImageLib
{

// pixels holds width * height ARGB words, top row first; alpha is dropped.
// quality runs from 1 to 100. Empty when the picture cannot be encoded.
std::vector<uint8_t> EncodeJPEG(int width, int height, const uint32_t* pixels, int quality);

} // namespace ImageLib
