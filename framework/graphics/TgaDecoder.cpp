/*
 * Turns a TGA stream into an image of 32-bit ARGB words. DecodeTGA reads the fixed header, checks
 * it, skips to the pixels and makes sure enough bytes remain before it allocates; ReadRows then
 * converts one row at a time. The source is read strictly forwards, so these steps must keep their
 * order. A failed check or short read gives null.
 */
#include "framework/graphics/TgaDecoder.h"

#include <memory>
#include <vector>

namespace ImageLib
{

namespace
{

const int kImageTypeTrueColor = 2;
const int kDescriptorTopFirst = 0x20;

// The low byte comes first whatever the machine's byte order: 0x80, 0x02 gives 0x0280, which is
// 640.
unsigned ReadLittle16(const uint8_t* bytes)
{
    return unsigned(bytes[0]) | (unsigned(bytes[1]) << 8);
}

struct TgaHeader
{
    unsigned idLength;
    unsigned colorMapType;
    unsigned imageType;
    unsigned colorMapLength;
    unsigned colorMapEntryBits;
    unsigned width;
    unsigned height;
    unsigned depth;
    unsigned descriptor;
};

TgaHeader ParseHeader(const uint8_t* bytes)
{
    // The offsets are those of the packed file header. The colour map's first index (bytes 3 and
    // 4) and the picture's origin (8 to 11) are not read.
    return {bytes[0],
            bytes[1],
            bytes[2],
            ReadLittle16(bytes + 5),
            bytes[7],
            ReadLittle16(bytes + 12),
            ReadLittle16(bytes + 14),
            bytes[16],
            bytes[17]};
}

// Both sizes are 16-bit, so their product is at most 4294836225 and fits even a 32-bit size_t: the
// limit test sees the true count.
bool IsSupported(const TgaHeader& header)
{
    return header.imageType == kImageTypeTrueColor && (header.depth == 24 || header.depth == 32) &&
           header.colorMapType <= 1 && size_t(header.width) * header.height <= kMaxTgaPixels;
}

// A true-colour file may still carry a colour map; its pixels do not use it.
bool SkipToPixels(Tern::ByteSource& source, const TgaHeader& header)
{
    // Entry sizes are rounded up to whole bytes: 256 entries of 15 bits take 512 bytes.
    const size_t colorMapBytes =
        header.colorMapType == 1 ? size_t(header.colorMapLength) * ((header.colorMapEntryBits + 7) / 8) : 0;
    return source.Skip(header.idLength) && source.Skip(colorMapBytes);
}

bool ReadRows(Tern::ByteSource& source, const TgaHeader& header, uint32_t* bits)
{
    const size_t bytesPerPixel = header.depth / 8;
    const size_t rowBytes = size_t(header.width) * bytesPerPixel;
    std::vector<uint8_t> row(rowBytes);
    for (unsigned i = 0; i < header.height; ++i)
    {
        if (source.Read(row.data(), rowBytes) != rowBytes)
        {
            return false;
        }
        // In a picture of 4 rows stored bottom first, file row 0 lands in image row 3.
        const unsigned destRow = (header.descriptor & kDescriptorTopFirst) != 0 ? i : header.height - 1 - i;
        uint32_t* dest = bits + size_t(destRow) * header.width;
        for (size_t x = 0; x < header.width; ++x)
        {
            const uint8_t* p = row.data() + x * bytesPerPixel;
            // Pixels of 24 bits carry no alpha and become fully opaque.
            const uint32_t alpha = bytesPerPixel == 4 ? p[3] : 0xFF;
            dest[x] = (alpha << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
    }
    return true;
}

} // namespace

Image* DecodeTGA(Tern::ByteSource& source)
{
    uint8_t bytes[18];
    if (source.Read(bytes, sizeof(bytes)) != sizeof(bytes))
    {
        return nullptr;
    }
    const TgaHeader header = ParseHeader(bytes);
    if (!IsSupported(header) || !SkipToPixels(source, header))
    {
        return nullptr;
    }
    // A header alone may claim a huge picture: its size is only believed
    // once the bytes behind it are there.
    const size_t pixelCount = size_t(header.width) * header.height;
    // The pixel limit keeps this product at or below 2^28 bytes, so it cannot overflow.
    if (source.Remaining() < pixelCount * (header.depth / 8))
    {
        return nullptr;
    }

    // The guard deletes the image if reading the rows fails; release hands it to the caller on
    // success.
    std::unique_ptr<Image> image(new Image());
    image->mWidth = static_cast<int>(header.width);
    image->mHeight = static_cast<int>(header.height);
    image->mBits = new uint32_t[pixelCount];
    if (!ReadRows(source, header, image->mBits))
    {
        return nullptr;
    }
    return image.release();
}

} // namespace ImageLib
