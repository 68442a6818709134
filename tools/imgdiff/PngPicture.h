#pragma once
// PNG files in and out as ARGB words, rows from the top. Whatever the bytes,
// reading either gives a picture or says why not; it never trusts a header
// with more pixels than kMaxPicturePixels.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ImgDiff
{

struct Picture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels; // 0xAARRGGBB
};

// Up to 8192 x 8192: any screen fits, and a made-up header cannot make the
// reader ask for gigabytes.
const size_t kMaxPicturePixels = size_t(1) << 26;

// false with a short reason in error when the bytes are not a PNG picture.
bool DecodePng(const uint8_t* data, size_t size, Picture* picture, std::string* error);

// The file's bytes decoded; the reason names what failed (opening, reading
// or decoding).
bool ReadPngFile(const std::string& path, Picture* picture, std::string* error);

bool WritePngFile(const std::string& path, const Picture& picture, std::string* error);

} // namespace ImgDiff
