#pragma once
// Writes true-colour TGA files (image type 2), the form ReadTGAFile and the
// engine's reader take: the content tools' pictures, seeds and round trips.

#include <cstdint>
#include <string>
#include <vector>

namespace ImageLib
{

// pixels holds width * height ARGB words, top row first. depth is 24 or 32;
// with topFirst false the rows are stored bottom first. id goes into the ID
// field (at most 255 bytes). The defaults give the content's form: 32 bits,
// top row first (descriptor 0x28), no ID.
std::vector<uint8_t> EncodeTGA(int width, int height, const uint32_t* pixels, int depth = 32,
                               bool topFirst = true, const std::string& id = std::string());

} // namespace ImageLib
