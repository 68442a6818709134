/*
 * Encodes 32-bit pixels as an in-memory PNG through libpng's simplified API, calling the writer
 * twice: once without a buffer to learn the size, then into a vector of that size.
 */
#include "framework/graphics/PngEncoder.h"

#include <cstring>
#include <png.h>

namespace ImageLib
{

namespace
{

// An ARGB word lies in memory as blue, green, red, alpha on this machine.
void DescribePicture(png_image& image, int width, int height)
{
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_BGRA;
}

} // namespace

std::vector<uint8_t> EncodePNG(int width, int height, const uint32_t* pixels)
{
    std::vector<uint8_t> out;
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        return out;
    }
    png_image image;
    DescribePicture(image, width, height);
    // The row stride of 0 passed below means tightly packed rows, width pixels apart.
    png_alloc_size_t size = 0;
    // The first pass only measures.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr) == 0 || size == 0)
    {
        png_image_free(&image);
        return out;
    }
    out.resize(size);
    DescribePicture(image, width, height);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr) == 0)
    {
        png_image_free(&image);
        out.clear();
        return out;
    }
    // The writer leaves the byte count it produced in size, so the vector is trimmed to match.
    out.resize(size);
    return out;
}

} // namespace ImageLib
