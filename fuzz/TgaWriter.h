#pragma once
// Writes true-colour TGA files (image type 2), for seeds and round trips.

#include <cstdint>
#include <string>
#include <vector>

class TgaWriter
{
public:
    // pixels holds width * height ARGB words, top row first. depth is 24 or
    // 32; with topFirst false the rows are stored bottom first. id goes into
    // the ID field (at most 255 bytes).
    static std::vector<uint8_t> Encode(int width, int height, const uint32_t* pixels, int depth,
                                       bool topFirst, const std::string& id = std::string());
};
