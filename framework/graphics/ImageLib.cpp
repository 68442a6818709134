/*
 * Loads TGA pictures by name, merges a separate alpha picture into them on request, and writes PNG
 * and JPEG files. LoadImageByName calls itself with lookForAlpha off to fetch the alpha picture,
 * so the recursion stays one level deep. The caller owns the image a loader returns. The writers
 * encode the whole picture in memory before any file is written.
 */
#include "framework/graphics/ImageLib.h"

#include <cctype>
#include <vector>

#include "framework/graphics/FileByteSource.h"
#include "framework/graphics/JpegEncoder.h"
#include "framework/graphics/PngEncoder.h"
#include "framework/graphics/TgaDecoder.h"
#include "platform/win32/AtomicFile.h"
#include "platform/win32/PathLookup.h"

namespace ImageLib
{

namespace
{

bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

// An empty vector counts as a failed encoding, so nothing is written and a file already at path
// stays.
bool WriteEncoded(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return !bytes.empty() && Platform::WriteFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace

Image::Image() : mWidth(0), mHeight(0), mBits(nullptr) {}

Image::~Image()
{
    delete[] mBits;
}

Image* ReadTGAFile(const std::string& path)
{
    Tern::FileByteSource source(Platform::OpenFile(path.c_str(), "rb"));
    if (!source.IsOpen())
    {
        return nullptr;
    }
    return DecodeTGA(source);
}

Image* LoadImageByName(const std::string& name, bool lookForAlpha)
{
    const size_t backslash = name.rfind('\\');
    const size_t slash = name.rfind('/');
    size_t separator = std::string::npos;
    // npos is the largest size_t, so the two positions can be compared only when both were found.
    if (backslash != std::string::npos && slash != std::string::npos)
    {
        separator = backslash > slash ? backslash : slash;
    }
    else
    {
        separator = backslash != std::string::npos ? backslash : slash;
    }
    const size_t dot = name.rfind('.');
    std::string base = name;
    std::string extension;
    // A dot before the last separator belongs to a folder: "pack.v2/logo" has no extension and
    // loads "pack.v2/logo.tga".
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
    {
        extension = name.substr(dot);
        base = name.substr(0, dot);
    }

    Image* image = nullptr;
    if (extension.empty() || EqualsNoCase(extension, ".tga"))
    {
        image = ReadTGAFile(base + ".tga");
    }

    Image* alpha = nullptr;
    if (lookForAlpha)
    {
        // The underscore goes before the file name, not the folder: "img/logo.tga" looks for
        // "img/_logo.tga".
        const size_t fileStart = separator == std::string::npos ? 0 : separator + 1;
        alpha = LoadImageByName(name.substr(0, fileStart) + "_" + name.substr(fileStart), false);
        if (alpha == nullptr)
        {
            alpha = LoadImageByName(name + "_", false);
        }
    }

    if (alpha != nullptr)
    {
        if (image != nullptr)
        {
            // When the sizes differ, the main picture keeps its own alpha and the alpha picture is
            // dropped.
            if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight)
            {
                const size_t count = size_t(image->mWidth) * size_t(image->mHeight);
                for (size_t i = 0; i < count; ++i)
                {
                    // The shift pushes all but the low byte, blue, out of the word: alpha word
                    // 0x00112280 over 0xFF336699 gives 0x80336699.
                    image->mBits[i] = (alpha->mBits[i] << 24) | (image->mBits[i] & 0xFFFFFFu);
                }
            }
            delete alpha;
        }
        else
        {
            const size_t count = size_t(alpha->mWidth) * size_t(alpha->mHeight);
            for (size_t i = 0; i < count; ++i)
            {
                alpha->mBits[i] = (alpha->mBits[i] << 24) | 0xFFFFFFu;
            }
            // The alpha picture itself becomes the result, so it is not deleted on this path.
            image = alpha;
        }
    }
    return image;
}

bool WritePNGFile(const std::string& path, const Image& image)
{
    return WriteEncoded(path, EncodePNG(image.mWidth, image.mHeight, image.mBits));
}

bool WriteJPEGFile(const std::string& path, const Image& image, int quality)
{
    return WriteEncoded(path, EncodeJPEG(image.mWidth, image.mHeight, image.mBits, quality));
}

} // namespace ImageLib
