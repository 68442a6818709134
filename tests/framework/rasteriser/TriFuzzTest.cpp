/*
 * Draws random triangles into a canvas pre-filled with a known pattern, then compares each pixel
 * outside the permitted box with that pattern. One test goes through RasterizeTriangles with float
 * corners, the other calls each table entry directly with fixed-point corners. Both take their
 * numbers from one fixed-seed generator, so a failing round comes back on the next run as long as
 * the order of draws from it is kept. The canvas must be refilled before each draw, since the
 * check has no other record of the earlier state.
 */
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

#include "framework/rasteriser/DispatchTriangle.h"
#include "framework/rasteriser/RasterizeTriangles.h"

using namespace Tern;

namespace
{

// Slivers, huge and non-finite triangles under the sanitizers: the guard band
// around the clip box (and the box's last column and row) must stay as it was,
// and no read may leave the texture.
const int kSize = 64;
// A stray write that happens to store these same bytes goes unnoticed.
const uint32_t kSentinel = 0xA5C3A5C3;

// The buffer has four bytes a pixel whatever the format; with 2-byte pixels the rows take up the
// first 8192 of its 16384 bytes.
struct GuardedCanvas
{
    explicit GuardedCanvas(int bytesPerPixel) : bytes(bytesPerPixel), data(size_t(kSize) * kSize * 4) {}

    void Fill()
    {
        for (size_t i = 0; i + 4 <= data.size(); i += 4)
        {
            std::memcpy(&data[i], &kSentinel, 4);
        }
    }

    // Checks that nothing outside the writable part of the box changed.
    bool GuardIntact(int clipX, int clipY, int clipW, int clipH) const
    {
        const int pitch = kSize * bytes;
        for (int y = 0; y < kSize; ++y)
        {
            for (int x = 0; x < kSize; ++x)
            {
                // The box's last column and row count as guard. With clipX 8 and clipW 1 no x
                // passes, so nothing at all may be written.
                if (x >= clipX && x < clipX + clipW - 1 && y >= clipY && y < clipY + clipH - 1)
                {
                    continue;
                }
                for (int b = 0; b < bytes; ++b)
                {
                    const size_t at = size_t(y) * pitch + size_t(x) * bytes + b;
                    // Fill lays the pattern from offset 0 in steps of four, so offset modulo 4
                    // picks the expected byte for 2-byte and 4-byte pixels alike. Going through
                    // kSentinel's own bytes keeps this right on either byte order.
                    if (data[at] != reinterpret_cast<const unsigned char*>(&kSentinel)[at % 4])
                    {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    int bytes;
    std::vector<unsigned char> data;
};

class TriFuzz : public ::testing::Test
{
protected:
    TriFuzz() : mRng(20240611) {}

    // About seven in ten values lie on or near the canvas, so most corners still give something to
    // draw. The wide ranges go far past the 32768 pixels that signed 16.16 can hold, which
    // exercises the conversion to fixed point.
    float Coordinate()
    {
        switch (Pick(10))
        {
        case 0:
            return std::uniform_real_distribution<float>(-3.0e7f, 3.0e7f)(mRng);
        case 1:
            return std::uniform_real_distribution<float>(-2.0e5f, 2.0e5f)(mRng);
        case 2:
            return Pick(2) ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
        default:
            return std::uniform_real_distribution<float>(-16.0f, 80.0f)(mRng);
        }
    }

    // One in four is huge or not a number; the rest overhang the 0 to 1 range by half a texture on
    // either side.
    float TexCoord()
    {
        switch (Pick(8))
        {
        case 0:
            return std::uniform_real_distribution<float>(-1.0e12f, 1.0e12f)(mRng);
        case 1:
            return std::numeric_limits<float>::quiet_NaN();
        default:
            return std::uniform_real_distribution<float>(-0.5f, 1.5f)(mRng);
        }
    }

    // Gives 0 to n - 1, both ends included, so n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRng); }

    // Raw 16.16 values: any 32-bit pattern, then up to 1024 either way (1 << 26 is 1024 * 65536),
    // and mostly -8 to 72, around the canvas. It serves for colours and texel coordinates as well
    // as positions.
    int32_t Fixed()
    {
        switch (Pick(6))
        {
        case 0:
            return std::uniform_int_distribution<int32_t>(INT32_MIN, INT32_MAX)(mRng);
        case 1:
            return std::uniform_int_distribution<int32_t>(-(1 << 26), 1 << 26)(mRng);
        default:
            return std::uniform_int_distribution<int32_t>(-8 << 16, 72 << 16)(mRng);
        }
    }

    std::mt19937 mRng;
};

TEST_F(TriFuzz, RasterizeStaysInsideTheBox)
{
    const int formats[4] = {PixelFormat_8888, PixelFormat_888, PixelFormat_565, PixelFormat_555};
    std::vector<uint32_t> texels(25);
    for (int round = 0; round < 6000; ++round)
    {
        const int format = formats[round % 4];
        GuardedCanvas canvas(format == PixelFormat_565 || format == PixelFormat_555 ? 2 : 4);
        canvas.Fill();
        // The box starts at 8 to 19 and spans at most 36, so it ends by 55. That leaves at least
        // eight pixels of guard on every side.
        const int clipX = 8 + Pick(12);
        const int clipY = 8 + Pick(12);
        const int clipW = 1 + Pick(36);
        const int clipH = 1 + Pick(36);

        TexturedVertex v[5];
        const int count = 3 + Pick(3);
        for (int i = 0; i < count; ++i)
        {
            v[i] = {Coordinate(), Coordinate(), TexCoord(), TexCoord(), uint32_t(mRng())};
        }
        // In a third of the rounds the third corner moves to the line through the first two, at
        // most about 0.001 pixel off in x. With t from -1 to 2 it can also land beyond either end.
        if (Pick(3) == 0)
        {
            // A sliver: a vertex a hair from another, or on their line.
            const float t = std::uniform_real_distribution<float>(-1.0f, 2.0f)(mRng);
            v[2].x =
                v[0].x + t * (v[1].x - v[0].x) + std::uniform_real_distribution<float>(-1e-3f, 1e-3f)(mRng);
            v[2].y = v[0].y + t * (v[1].y - v[0].y);
        }
        // Sides of 1 to 5 keep tw * th within the 25 texels allocated above.
        const int tw = 1 + Pick(5);
        const int th = 1 + Pick(5);
        for (int i = 0; i < tw * th; ++i)
        {
            texels[size_t(i)] = uint32_t(mRng());
        }
        // An exactly sized copy, so a stray read is caught.
        const std::vector<uint32_t> exact(texels.begin(), texels.begin() + tw * th);
        const RasterTexture texture = {exact.data(), tw, th, Pick(2) == 0, Pick(2) == 0};
        // From -20 to 279, so colours below 0 and above 255 are passed as well.
        const int rgba[4] = {Pick(300) - 20, Pick(300) - 20, Pick(300) - 20, Pick(300) - 20};
        RasterizeTriangles(v, count, Pick(4) ? &texture : nullptr, rgba[0], rgba[1], rgba[2], rgba[3], 0,
                           clipX, clipY, clipW, clipH, canvas.data.data(), kSize * canvas.bytes, format,
                           Pick(2) == 0, Pick(2) == 0);
        ASSERT_TRUE(canvas.GuardIntact(clipX, clipY, clipW, clipH)) << "round " << round;
    }
}

TEST_F(TriFuzz, EveryEntryStaysInsideItsClip)
{
    std::vector<uint32_t> texels(12);
    for (uint32_t& t : texels)
    {
        t = uint32_t(mRng());
    }
    // Four texels wide and 12 in all, which makes three rows.
    const TriTexture texture = {texels.data(), 4, 12};
    for (int index = 0; index < kTriVariantCount; ++index)
    {
        // Entries with bit 0x40 write 2-byte pixels. A wrong size here would give the wrong pitch
        // and a check of the wrong bytes.
        GuardedCanvas canvas((index & 0x40) ? 2 : 4);
        for (int round = 0; round < 60; ++round)
        {
            // The canvas serves all 60 rounds; without the refill, pixels drawn properly in one
            // round would look like damage under the next clip.
            canvas.Fill();
            const int left = 8 + Pick(10);
            const int top = 8 + Pick(10);
            // The clip is at least one pixel wide and tall, and right and bottom reach 56 at most,
            // so eight columns and rows of guard remain.
            const TriClip clip = {left, top, left + 1 + Pick(56 - left), top + 1 + Pick(56 - top)};
            FixedTriVertex v[3];
            for (FixedTriVertex& corner : v)
            {
                corner = {Fixed(), Fixed(), Fixed(), Fixed(), Fixed(), Fixed(), Fixed(), Fixed()};
            }
            if (Pick(2) == 0)
            {
                // Slivers thinner than any step can express.
                v[1].x = v[0].x + Pick(3) - 1;
                v[1].y = v[0].y + Pick(3) - 1;
            }
            const TriColor color = {Pick(256), Pick(256), Pick(256), Pick(256)};
            // GuardIntact leaves out the last column and row, hence the + 1 in the check below. A
            // clip from 8 to 12 is passed as width 5, which permits x from 8 to 11.
            GetFillTriangle(index)(v, canvas.data.data(), kSize * canvas.bytes, &texture, &color, &clip);
            // The walker's own bounds are exclusive: it may write up to
            // right - 1 and bottom - 1.
            ASSERT_TRUE(canvas.GuardIntact(clip.left, clip.top, clip.right - clip.left + 1,
                                           clip.bottom - clip.top + 1))
                << "entry " << index << " round " << round;
        }
    }
}

} // namespace
