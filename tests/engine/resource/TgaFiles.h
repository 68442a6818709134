#pragma once
// Pictures written as TGA files into the test's working folder, for the
// engine's image readers.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/TgaEncoder.h"
#include "tests/support/TempDir.h"

// pixels: width * height ARGB words, top row first.
inline void WriteTgaFile(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels,
                         int depth = 32, bool topFirst = true)
{
    const std::vector<uint8_t> bytes = ImageLib::EncodeTGA(width, height, pixels.data(), depth, topFirst);
    WriteWholeFile(name, std::string(bytes.begin(), bytes.end()));
}
