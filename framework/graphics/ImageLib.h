#pragma once

#include <cstdint>
#include <string>

namespace ImageLib
{

// A decoded picture before it becomes an image the framework draws:
// 0xAARRGGBB words, rows from the top.
class Image
{
public:
    int mWidth;
    int mHeight;
    uint32_t* mBits; // owned; width * height words

    Image();
    virtual ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
};

// Reads an uncompressed true-colour TGA file; null when it cannot be opened
// or is not such a file. The name is looked up as content names are.
Image* ReadTGAFile(const std::string& path);

// Loads "name" (extension .tga or none; only TGA is read). With lookForAlpha,
// a separate alpha picture "_name" (or else "name_") gives the alpha: its
// blue channel replaces the main picture's alpha, or, without a main picture,
// becomes the alpha of a white picture.
Image* LoadImageByName(const std::string& name, bool lookForAlpha);

// Write the picture to path through a temporary file, so that a failure
// leaves no half file under the name: false then, and path as it was.
// PNG keeps the alpha; JPEG drops it (quality 1 to 100).
bool WritePNGFile(const std::string& path, const Image& image);
bool WriteJPEGFile(const std::string& path, const Image& image, int quality);

} // namespace ImageLib
