/*
 * Paints one fixed scene in each of four pixel formats and compares a checksum of the whole buffer
 * with a stored value. The scene is a gradient with four overlapping draws on top, so their order,
 * coordinates and colours are all part of the expected result. On a mismatch the same buffer is
 * converted to 24-bit RGB and written out as an image, and the remaining formats are still
 * checked.
 */
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/rasteriser/RasterizeTriangles.h"

using namespace Tern;

namespace
{

// Regression only: small scenes per format, compared by CRC. The expected
// values were taken from a run whose pixels the worked-value tests vouch for;
// on a mismatch the image is written next to the test binary for a look.

uint32_t Crc32(const unsigned char* data, size_t size)
{
    // The usual reflected CRC-32, starting from all ones and inverted at the end; the stored
    // values depend on both. Empty input gives 0.
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
        {
            // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial
            // is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

const int kSize = 48;

// Returns 0xRRGGBB from a pixel stored low byte first. Narrow channels are shifted up with zeros
// below, so 565 white, 0xFFFF, comes out as 0xF8FCF8. The fourth byte of a wide pixel is dropped:
// a difference in alpha alone changes the checksum but cannot be seen in the image.
uint32_t ToRgb(const unsigned char* p, int format)
{
    if (format == PixelFormat_565 || format == PixelFormat_555)
    {
        const uint32_t d = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        if (format == PixelFormat_565)
        {
            return ((d >> 11) & 31) << 19 | ((d >> 5) & 63) << 10 | (d & 31) << 3;
        }
        return ((d >> 10) & 31) << 19 | ((d >> 5) & 31) << 11 | (d & 31) << 3;
    }
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

// If the file cannot be opened it returns quietly; the caller reports the mismatch either way.
// Binary mode matters, as a text stream may rewrite pixel bytes that look like line ends.
void DumpPpm(const std::string& name, const std::vector<unsigned char>& pixels, int bytes, int format)
{
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr)
    {
        return;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", kSize, kSize);
    for (int i = 0; i < kSize * kSize; ++i)
    {
        const uint32_t rgb = ToRgb(&pixels[size_t(i) * bytes], format);
        const unsigned char out[3] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
        std::fwrite(out, 1, 3, f);
    }
    std::fclose(f);
}

// Keeps the top 5, 6 and 5 bits of the channels and masks off alpha: 0xFF8040 becomes 0xF800 +
// 0x0400 + 0x0008 = 0xFC08.
uint32_t PackRgb565(uint32_t c)
{
    return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
}

// Five bits each, with bit 15 left clear: 0xFF8040 becomes 0x7C00 + 0x0200 + 0x0008 = 0x7E08.
uint32_t PackRgb555(uint32_t c)
{
    return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F);
}

// Background gradient, then a rotated textured quad (point, with texture
// alpha), a bilinear tinted one, a vertex-coloured untextured fan and a
// clipped vertex-and-global-coloured textured triangle.
std::vector<unsigned char> DrawScene(int format, int bytes)
{
    std::vector<unsigned char> pixels(size_t(kSize) * kSize * bytes);
    for (int y = 0; y < kSize; ++y)
    {
        // x and y stop at 47, so the products reach 235 at most and no channel spills into the
        // next. A larger kSize could break that.
        for (int x = 0; x < kSize; ++x)
        {
            // Destination alpha varies too, for the 8888 blend.
            const uint32_t argb = uint32_t(x * 5) << 24 | uint32_t(x * 5) << 16 | uint32_t(y * 5) << 8 | 0x40;
            unsigned char* p = &pixels[(size_t(y) * kSize + x) * bytes];
            // Bytes are stored one at a time, lowest first, so the background is the same on any
            // machine.
            if (bytes == 4)
            {
                p[0] = uint8_t(argb);
                p[1] = uint8_t(argb >> 8);
                p[2] = uint8_t(argb >> 16);
                p[3] = uint8_t(argb >> 24);
            }
            else
            {
                const uint32_t d = format == PixelFormat_565 ? PackRgb565(argb) : PackRgb555(argb);
                p[0] = uint8_t(d);
                p[1] = uint8_t(d >> 8);
            }
        }
    }
    std::vector<uint32_t> texels(8 * 8);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            // Diagonal stripes are fully transparent; elsewhere alpha runs from 40 (x equal to y)
            // to 250 (x ^ y is 7). Texel (1, 0) gets 70.
            const uint32_t alpha = ((x + y) % 4 == 0) ? 0 : uint32_t(40 + 30 * ((x ^ y) & 7));
            texels[size_t(y) * 8 + x] = alpha << 24 | uint32_t(x * 32) << 16 | uint32_t(y * 32) << 8 | 0x60;
        }
    }
    const RasterTexture texture = {texels.data(), 8, 8, true, true};
    const int pitch = kSize * bytes;

    // Strip order: the second and third corners are the ends of the edge both triangles share.
    // Fractional positions keep the edges away from whole pixels. The full-canvas box still leaves
    // column 47 and row 47 as gradient.
    const TexturedVertex quad[4] = {
        {10.3f, 2.7f, 0, 0, 0}, {36.1f, 9.2f, 1, 0, 0}, {3.8f, 28.4f, 0, 1, 0}, {29.6f, 34.9f, 1, 1, 0}};
    RasterizeTriangles(quad, 4, &texture, 255, 255, 255, 255, 0, 0, 0, kSize, kSize, pixels.data(), pitch,
                       format, false, false);
    const TexturedVertex tinted[4] = {{20.0f, 20.0f, 0.1f, 0.1f, 0},
                                      {45.5f, 22.0f, 0.9f, 0.1f, 0},
                                      {18.0f, 44.0f, 0.1f, 0.9f, 0},
                                      {47.0f, 47.0f, 0.9f, 0.9f, 0}};
    RasterizeTriangles(tinted, 4, &texture, 255, 200, 120, 180, 0, 0, 0, kSize, kSize, pixels.data(), pitch,
                       format, true, false);
    // All three corners lie outside the canvas, so the box alone bounds what is drawn: columns 4
    // to 40 and rows 6 to 40.
    const TexturedVertex fan[3] = {{24.0f, -10.0f, 0, 0, 0xFFFF0000},
                                   {60.0f, 30.0f, 0, 0, 0x8000FF00},
                                   {-5.0f, 40.0f, 0, 0, 0x200000FF}};
    RasterizeTriangles(fan, 3, nullptr, 255, 255, 255, 255, 0, 4, 6, 38, 36, pixels.data(), pitch, format,
                       false, true);
    // Texture coordinates run from -0.5 to 1.5, so this draw also covers what happens beyond the
    // texture's edges.
    const TexturedVertex clipped[3] = {{-20.0f, 10.0f, -0.5f, 0.0f, 0xFFFFFFFF},
                                       {30.0f, -15.0f, 1.5f, 0.0f, 0xC080FF40},
                                       {25.0f, 60.0f, 0.5f, 1.5f, 0x40FFFFFF}};
    RasterizeTriangles(clipped, 3, &texture, 220, 255, 160, 230, 0, 2, 2, 40, 40, pixels.data(), pitch,
                       format, false, true);
    return pixels;
}

TEST(TriGolden, ScenesPerFormat)
{
    struct Case
    {
        const char* name;
        int format;
        int bytes;
        uint32_t crc;
    };
    // 888 takes four bytes a pixel, like 8888. A deliberate change to the scene or to the blending
    // needs new values here.
    const Case cases[] = {
        {"8888", PixelFormat_8888, 4, 0x040734d6},
        {"888", PixelFormat_888, 4, 0x5f70ac6c},
        {"565", PixelFormat_565, 2, 0x89a52c31},
        {"555", PixelFormat_555, 2, 0x2e3b464c},
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> pixels = DrawScene(c.format, c.bytes);
        const uint32_t crc = Crc32(pixels.data(), pixels.size());
        // ADD_FAILURE does not end the test, so one run reports and dumps each format that
        // differs.
        if (crc != c.crc)
        {
            const std::string dump = std::string("raster_golden_") + c.name + ".ppm";
            DumpPpm(dump, pixels, c.bytes, c.format);
            ADD_FAILURE() << c.name << ": crc 0x" << std::hex << crc << " want 0x" << c.crc << "; image in "
                          << dump;
        }
    }
}

} // namespace
