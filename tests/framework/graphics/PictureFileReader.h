#pragma once
// Reads back the PNG and JPEG files the framework writes, with the libraries
// themselves, as ARGB words with rows from the top.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace Tern
{

struct ReadPicture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels; // empty when the file could not be read
};

inline ReadPicture ReadPNGPicture(const std::string& path)
{
    ReadPicture picture;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
    {
        return picture;
    }
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
    {
        png_image_free(&image);
        return picture;
    }
    picture.mWidth = int(image.width);
    picture.mHeight = int(image.height);
    picture.mPixels = pixels;
    return picture;
}

// A file that is not a JPEG ends the test program (the library's own error
// handling): only read what a test wrote.
inline ReadPicture ReadJPEGPicture(const std::string& path)
{
    ReadPicture picture;
    const std::string bytes = ReadWholeFile(path);
    if (bytes.empty())
    {
        return picture;
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    picture.mWidth = int(info.output_width);
    picture.mHeight = int(info.output_height);
    picture.mPixels.resize(size_t(picture.mWidth) * size_t(picture.mHeight));
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(picture.mPixels.data() +
                                                  size_t(info.output_scanline) * size_t(picture.mWidth));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return picture;
}

} // namespace Tern
