/*
 * Moves pictures between PNG data and vectors of 32-bit words through libpng's simplified
 * interface. ReadPngFile gathers a file's bytes and hands them to DecodePng, which checks the size
 * in the header before it makes room for the pixels; WritePngFile goes the other way with the same
 * word format. The caller's picture is changed only after decoding has succeeded.
 */
#include "tools/imgdiff/PngPicture.h"

#include <cstdio>
#include <cstring>
#include <png.h>

namespace ImgDiff
{

namespace
{

// A file larger than this is no screenshot of ours: refused before it is
// held in memory whole.
const size_t kMaxFileBytes = size_t(256) << 20;

// libpng wants the structure zeroed and its version set before the first call. The zeroed message
// also lets WritePngFile tell whether libpng gave a reason.
void Describe(png_image& image)
{
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
}

// The words lie in memory as blue, green, red, alpha on this machine.
const png_uint_32 kWordFormat = PNG_FORMAT_BGRA;

} // namespace

bool DecodePng(const uint8_t* data, size_t size, Picture* picture, std::string* error)
{
    png_image image;
    Describe(image);
    if (png_image_begin_read_from_memory(&image, data, size) == 0)
    {
        *error = std::string("not a PNG picture (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    const size_t pixels = size_t(image.width) * size_t(image.height);
    if (image.width == 0 || image.height == 0 || pixels > kMaxPicturePixels)
    {
        *error = "a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                 " pixels is refused";
        png_image_free(&image);
        return false;
    }
    // Set between the two read calls, this makes libpng convert whatever the file holds to these
    // words. Alpha is kept, so no background colour is needed.
    image.format = kWordFormat;
    std::vector<uint32_t> words(pixels);
    if (png_image_finish_read(&image, nullptr, words.data(), 0, nullptr) == 0)
    {
        *error = std::string("a broken PNG picture (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    // The pixel limit and the test for zero sides bound each side to 2^26, so both fit an int.
    picture->mWidth = int(image.width);
    picture->mHeight = int(image.height);
    picture->mPixels.swap(words);
    return true;
}

bool ReadPngFile(const std::string& path, Picture* picture, std::string* error)
{
    FILE* const file = fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        *error = path + ": cannot be opened";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got = 0;
    // Reading may go past the limit by up to one chunk, which is how the size test below
    // recognises a file that is too large.
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0 && bytes.size() <= kMaxFileBytes)
    {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // Must be asked before fclose, after which the stream is gone.
    const bool failed = ferror(file) != 0;
    fclose(file);
    if (failed)
    {
        *error = path + ": cannot be read";
        return false;
    }
    if (bytes.size() > kMaxFileBytes)
    {
        *error = path + ": too large for a picture";
        return false;
    }
    if (!DecodePng(bytes.data(), bytes.size(), picture, error))
    {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool WritePngFile(const std::string& path, const Picture& picture, std::string* error)
{
    png_image image;
    Describe(image);
    image.width = png_uint_32(picture.mWidth);
    image.height = png_uint_32(picture.mHeight);
    image.format = kWordFormat;
    // The count is tested first because libpng gets only a pointer and would read past the end of
    // a short vector.
    if (picture.mPixels.size() != size_t(picture.mWidth) * size_t(picture.mHeight) ||
        png_image_write_to_file(&image, path.c_str(), 0, picture.mPixels.data(), 0, nullptr) == 0)
    {
        *error = path + ": cannot be written" +
                 (image.message[0] != 0 ? std::string(" (") + image.message + ")" : "");
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace ImgDiff
