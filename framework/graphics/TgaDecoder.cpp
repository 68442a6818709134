#include "framework/graphics/TgaDecoder.h"

#include <vector>

namespace ImageLib
{

namespace
{

const int kImageTypeTrueColor = 2;
const int kDescriptorTopFirst = 0x20;

unsigned ReadLittle16(const uint8_t* bytes)
{
    return unsigned(bytes[0]) | (unsigned(bytes[1]) << 8);
}

} // namespace

Image* DecodeTGA(Tern::ByteSource& source)
{
    uint8_t header[18];
    if (source.Read(header, sizeof(header)) != sizeof(header))
    {
        return nullptr;
    }
    const unsigned idLength = header[0];
    const unsigned colorMapType = header[1];
    const unsigned imageType = header[2];
    const unsigned colorMapLength = ReadLittle16(header + 5);
    const unsigned colorMapEntryBits = header[7];
    const unsigned width = ReadLittle16(header + 12);
    const unsigned height = ReadLittle16(header + 14);
    const unsigned depth = header[16];
    const unsigned descriptor = header[17];

    if (imageType != kImageTypeTrueColor || (depth != 24 && depth != 32) || colorMapType > 1)
    {
        return nullptr;
    }
    const size_t pixelCount = size_t(width) * size_t(height);
    if (pixelCount > kMaxTgaPixels)
    {
        return nullptr;
    }

    Image* image = new Image();
    image->mWidth = static_cast<int>(width);
    image->mHeight = static_cast<int>(height);
    image->mBits = new uint32_t[pixelCount](); // what is not read stays zero

    // A true-colour file may still carry a colour map; its pixels do not use it.
    const size_t colorMapBytes =
        colorMapType == 1 ? size_t(colorMapLength) * ((colorMapEntryBits + 7) / 8) : 0;
    if (!source.Skip(idLength) || !source.Skip(colorMapBytes))
    {
        return image;
    }

    const size_t bytesPerPixel = depth / 8;
    const size_t rowBytes = size_t(width) * bytesPerPixel;
    std::vector<uint8_t> row(rowBytes);
    for (unsigned i = 0; i < height; ++i)
    {
        const size_t got = source.Read(row.data(), rowBytes);
        const unsigned destRow = (descriptor & kDescriptorTopFirst) != 0 ? i : height - 1 - i;
        uint32_t* dest = image->mBits + size_t(destRow) * width;
        const size_t whole = got / bytesPerPixel;
        for (size_t x = 0; x < whole; ++x)
        {
            const uint8_t* p = row.data() + x * bytesPerPixel;
            const uint32_t alpha = bytesPerPixel == 4 ? p[3] : 0xFF;
            dest[x] = (alpha << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
        if (got != rowBytes)
        {
            break;
        }
    }
    return image;
}

} // namespace ImageLib
