/*
 * Builds a complete TGA file in one byte vector: an 18-byte header, the ID text, then the pixels
 * with blue first. Header bytes that are not set stay zero, which stands for no colour map and an
 * origin of 0, 0.
 */
#include "framework/graphics/TgaEncoder.h"

namespace
{

const uint8_t kImageTypeTrueColor = 2;
const uint8_t kDescriptorTopFirst = 0x20;

// Stores the low 16 bits, low byte first, so sizes up to 65535 are kept whole.
void PutLittle16(std::vector<uint8_t>& out, size_t at, int value)
{
    out[at] = uint8_t(value & 0xFF);
    out[at + 1] = uint8_t((value >> 8) & 0xFF);
}

} // namespace

namespace ImageLib
{

std::vector<uint8_t> EncodeTGA(int width, int height, const uint32_t* pixels, int depth, bool topFirst,
                               const std::string& id)
{
    // The header has a single byte for the length, so a longer ID is cut.
    const size_t idLength = id.size() > 255 ? 255 : id.size();
    // Sized once for header and ID field: GCC reads an insert of an empty ID
    // behind the header as a copy out of bounds.
    std::vector<uint8_t> out(18 + idLength, 0);
    out[0] = uint8_t(idLength);
    out[2] = kImageTypeTrueColor;
    PutLittle16(out, 12, width);
    PutLittle16(out, 14, height);
    out[16] = uint8_t(depth);
    // The low bits give the number of alpha bits per pixel: 8 at depth 32, none at 24.
    out[17] = uint8_t((topFirst ? kDescriptorTopFirst : 0) | (depth == 32 ? 8 : 0));
    for (size_t i = 0; i < idLength; ++i)
    {
        out[18 + i] = uint8_t(id[i]);
    }
    for (int i = 0; i < height; ++i)
    {
        // Stored bottom first, a picture of 3 rows is written in the order 2, 1, 0.
        const int row = topFirst ? i : height - 1 - i;
        for (int x = 0; x < width; ++x)
        {
            const uint32_t argb = pixels[size_t(row) * size_t(width) + size_t(x)];
            out.push_back(uint8_t(argb & 0xFF));
            out.push_back(uint8_t((argb >> 8) & 0xFF));
            out.push_back(uint8_t((argb >> 16) & 0xFF));
            if (depth == 32)
            {
                out.push_back(uint8_t(argb >> 24));
            }
        }
    }
    return out;
}

} // namespace ImageLib
