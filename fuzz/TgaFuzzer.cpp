// The TGA decoder on any bytes. A picture it returns has the header's size,
// is no larger than the bytes could describe, and survives being written out
// and read back.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "framework/graphics/MemoryByteSource.h"
#include "framework/graphics/TgaDecoder.h"
#include "framework/graphics/TgaEncoder.h"
#include "fuzz/FuzzCheck.h"

namespace
{

const size_t kHeaderSize = 18;
const int kImageTypeTrueColor = 2;
// A run-length packet of one count byte and one pixel covers at most this many.
const size_t kPixelsPerPacket = 128;

std::unique_ptr<ImageLib::Image> Decode(const uint8_t* data, size_t size)
{
    Tern::MemoryByteSource source(data, size);
    return std::unique_ptr<ImageLib::Image>(ImageLib::DecodeTGA(source));
}

// The most pixels the bytes after the header can describe.
size_t PixelBound(const uint8_t* data, size_t size)
{
    const size_t bytesPerPixel = data[16] / 8 > 0 ? data[16] / 8 : 1;
    const size_t payload = size - kHeaderSize;
    if (data[2] == kImageTypeTrueColor)
    {
        return payload / bytesPerPixel;
    }
    return payload / (1 + bytesPerPixel) * kPixelsPerPacket;
}

// Odd widths go back top row first, even ones bottom first, so both orders are read.
void CheckRoundTrip(const ImageLib::Image& image)
{
    const std::vector<uint8_t> written =
        ImageLib::EncodeTGA(image.mWidth, image.mHeight, image.mBits, 32, (image.mWidth & 1) != 0);
    const std::unique_ptr<ImageLib::Image> again = Decode(written.data(), written.size());
    FuzzCheck(again != nullptr, "a decoded picture written back decodes");
    FuzzCheck(again->mWidth == image.mWidth && again->mHeight == image.mHeight,
              "a picture written back keeps its size");
    const size_t bytes = size_t(image.mWidth) * size_t(image.mHeight) * sizeof(uint32_t);
    FuzzCheck(bytes == 0 || memcmp(again->mBits, image.mBits, bytes) == 0,
              "a picture written back keeps its pixels");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<ImageLib::Image> image = Decode(data, size);
    if (image == nullptr)
    {
        return 0;
    }
    FuzzCheck(size >= kHeaderSize, "a picture needs a whole header");
    const int width = data[12] | (data[13] << 8);
    const int height = data[14] | (data[15] << 8);
    FuzzCheck(image->mWidth == width && image->mHeight == height, "the picture has the header's size");
    const size_t pixels = size_t(width) * size_t(height);
    FuzzCheck(pixels <= ImageLib::kMaxTgaPixels, "the picture stays under the pixel limit");
    FuzzCheck(pixels <= PixelBound(data, size), "the picture is no larger than its bytes can describe");
    FuzzCheck(pixels == 0 || image->mBits != nullptr, "a picture has its pixels");
    CheckRoundTrip(*image);
    return 0;
}
