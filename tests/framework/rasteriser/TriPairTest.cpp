#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

#include "framework/rasteriser/DispatchTriangle.h"
#include "framework/rasteriser/RasterizeTriangles.h"
#include "tests/framework/rasteriser/TriTestUtil.h"

using namespace Tern;

namespace
{

// Strip pairs drawn in one go against the same two triangles drawn in turn:
// every pixel must come out the same, whatever the pair's shape, position
// (whole or fractional), flips, texel steps and clip, and however often one
// shape comes back at another place.

const int kSize = 40;

struct PairScene
{
    std::mt19937 rng;

    explicit PairScene(uint32_t seed) : rng(seed) {}

    int Pick(int n) { return int(rng() % uint32_t(n)); }

    // Whole pixels, halves, or any fraction.
    int32_t Position(int32_t whole)
    {
        switch (Pick(3))
        {
        case 0:
            return whole << 16;
        case 1:
            return (whole << 16) + 0x8000;
        default:
            return (whole << 16) + Pick(0x10000);
        }
    }

    // Powers of two step exactly one texel per pixel; other sizes, and
    // fractions, step a hair short.
    int32_t Size()
    {
        switch (Pick(4))
        {
        case 0:
            return Position(1 + Pick(30));
        case 1:
            return (1 << Pick(5)) << 16;
        default:
            return (1 + Pick(30)) << 16;
        }
    }

    // An upright rectangle (either diagonal, any corner first) with texel
    // coordinates one per pixel, flipped, scaled or fractional; or, now and
    // then, any four corners.
    void Corners(FixedTriVertex (&c)[4], int texW, int texH)
    {
        const int32_t x0 = Pick(3) == 0 ? (Pick(kSize) - 6) << 16 : Position(Pick(kSize) - 6);
        const int32_t y0 = Pick(3) == 0 ? (Pick(kSize) - 6) << 16 : Position(Pick(kSize) - 6);
        // A third are sprites: whole pixels, power-of-two sides, one texel
        // per pixel.
        const bool sprite = Pick(3) == 0;
        const int32_t w = sprite ? (1 << Pick(6)) << 16 : Size();
        const int32_t h = sprite ? (1 << Pick(6)) << 16 : Size();
        int32_t u0 = 0;
        int32_t u1 = texW << 16;
        int32_t v0 = 0;
        int32_t v1 = texH << 16;
        switch (sprite ? 0 : Pick(4))
        {
        case 0: // one texel per pixel from a corner of the texture
            u1 = u0 + w;
            v1 = v0 + h;
            break;
        case 1: // stretched over the texture
            break;
        case 2: // fractions and overhangs
            u0 = Pick(0x40000) - 0x20000;
            v0 = Pick(0x40000) - 0x20000;
            u1 = u0 + Pick(texW << 17);
            v1 = v0 + Pick(texH << 17);
            break;
        default: // whole texels, one per pixel, off the texture's corner
            u0 = (Pick(texW + 2) - 1) << 16;
            v0 = (Pick(texH + 2) - 1) << 16;
            u1 = u0 + (w & ~0xFFFF);
            v1 = v0 + (h & ~0xFFFF);
            break;
        }
        if (Pick(2))
        {
            std::swap(u0, u1);
        }
        if (Pick(2))
        {
            std::swap(v0, v1);
        }
        const FixedTriVertex tl = {x0, y0, 0, 0, 0, 0, u0, v0};
        const FixedTriVertex tr = {x0 + w, y0, 0, 0, 0, 0, u1, v0};
        const FixedTriVertex bl = {x0, y0 + h, 0, 0, 0, 0, u0, v1};
        const FixedTriVertex br = {x0 + w, y0 + h, 0, 0, 0, 0, u1, v1};
        // Strip orders: corners 1 and 2 share the diagonal.
        const FixedTriVertex orders[4][4] = {
            {tl, tr, bl, br}, {tl, bl, tr, br}, {br, bl, tr, tl}, {tr, br, tl, bl}};
        const int order = Pick(4);
        for (int k = 0; k < 4; ++k)
        {
            c[k] = orders[order][k];
        }
        if (Pick(8) == 0)
        {
            for (FixedTriVertex& corner : c)
            {
                corner.x = Position(Pick(kSize + 8) - 4);
                corner.y = Position(Pick(kSize + 8) - 4);
            }
        }
    }
};

TEST(TriPair, DrawsAsItsTwoTrianglesInTurn)
{
    PairScene scene(2024);
    int compared = 0;
    for (int round = 0; round < 250; ++round)
    {
        // Small textures, and ones that hold a pixel-for-texel rectangle.
        const int texW = scene.Pick(2) ? 32 : 1 + scene.Pick(20);
        const int texH = scene.Pick(2) ? 32 : 1 + scene.Pick(20);
        std::vector<uint32_t> texels(size_t(texW) * texH);
        const uint32_t alphas[] = {0, 8, 9, 0x80, 239, 240, 255};
        const bool cutOut = scene.Pick(2) == 0;
        for (uint32_t& t : texels)
        {
            const uint32_t a = cutOut ? (scene.Pick(2) ? 0xFF : 0) : alphas[scene.Pick(7)];
            t = (a << 24) | (scene.rng() & 0xFFFFFF);
        }
        const TriTexture texture = {texels.data(), texW, texW * texH};
        const TriColor color = {scene.Pick(256), scene.Pick(256), scene.Pick(256), scene.Pick(256)};
        FixedTriVertex corners[4];
        scene.Corners(corners, texW, texH);
        // The same shape again at other whole-pixel places and clips; last,
        // moved inside the whole canvas where it fits.
        for (int place = 0; place < 3; ++place)
        {
            int32_t dx = (scene.Pick(21) - 10) << 16;
            int32_t dy = (scene.Pick(21) - 10) << 16;
            if (place == 2)
            {
                int32_t lowX = corners[0].x;
                int32_t lowY = corners[0].y;
                for (const FixedTriVertex& corner : corners)
                {
                    lowX = corner.x < lowX ? corner.x : lowX;
                    lowY = corner.y < lowY ? corner.y : lowY;
                }
                dx = ((1 + scene.Pick(4)) << 16) - (lowX & ~0xFFFF);
                dy = ((1 + scene.Pick(4)) << 16) - (lowY & ~0xFFFF);
            }
            if (place > 0)
            {
                for (FixedTriVertex& corner : corners)
                {
                    corner.x += dx;
                    corner.y += dy;
                }
            }
            const int left = scene.Pick(kSize / 2);
            const int top = scene.Pick(kSize / 2);
            TriClip clip = place == 2 ? TriClip{0, 0, kSize, kSize}
                                      : TriClip{left, top, left + 1 + scene.Pick(kSize - left),
                                                top + 1 + scene.Pick(kSize - top)};
            if (place == 1)
            {
                // The clip on the shape's own pixel box, a pixel either way.
                int32_t box[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
                for (const FixedTriVertex& corner : corners)
                {
                    const int32_t x = (corner.x + 0xFFFF) >> 16;
                    const int32_t y = (corner.y + 0xFFFF) >> 16;
                    box[0] = x < box[0] ? x : box[0];
                    box[1] = y < box[1] ? y : box[1];
                    box[2] = x > box[2] ? x : box[2];
                    box[3] = y > box[3] ? y : box[3];
                }
                const TriClip tight = {box[0] + scene.Pick(3) - 1, box[1] + scene.Pick(3) - 1,
                                       box[2] + scene.Pick(3) - 1, box[3] + scene.Pick(3) - 1};
                if (tight.left >= 0 && tight.top >= 0 && tight.right <= kSize && tight.bottom <= kSize &&
                    tight.left < tight.right && tight.top < tight.bottom)
                {
                    clip = tight;
                }
            }
            const FixedTriVertex second[3] = {corners[1], corners[3], corners[2]};
            for (int index = TriVariant_Textured; index < kTriVariantCount; ++index)
            {
                if ((index & TriVariant_Textured) == 0 || (index & TriVariant_VertexColors) != 0)
                {
                    continue;
                }
                const int bytes = TriTest::BytesPerPixel(index);
                std::vector<uint32_t> inTurn(kSize * kSize);
                for (uint32_t& p : inTurn)
                {
                    p = scene.rng();
                }
                std::vector<uint32_t> asPair = inTurn;
                GetFillTriangle(index)(corners, inTurn.data(), kSize * bytes, &texture, &color, &clip);
                GetFillTriangle(index)(second, inTurn.data(), kSize * bytes, &texture, &color, &clip);
                ASSERT_NE(GetFillTrianglePair(index), nullptr) << index;
                GetFillTrianglePair(index)(corners, asPair.data(), kSize * bytes, &texture, &color, &clip);
                ASSERT_EQ(asPair, inTurn)
                    << "round " << round << " place " << place << " entry 0x" << std::hex << index;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 250 * 3 * 32);
}

// Pairs about as tall as the kept runs go, either side of the limit, cut by
// the canvas: kept or not, they draw as their triangles.
TEST(TriPair, TallPairsDrawAsTheirTriangles)
{
    PairScene scene(77);
    std::vector<uint32_t> texels(32 * 32);
    for (uint32_t& t : texels)
    {
        t = scene.rng();
    }
    const TriTexture texture = {texels.data(), 32, 32 * 32};
    const TriClip clip = {0, 0, kSize, kSize};
    for (int32_t height = 120; height <= 136; ++height)
    {
        const int32_t top = -(height / 2 - 20);
        const FixedTriVertex corners[4] = {{3 << 16, top << 16, 0, 0, 0, 0, 0, 0},
                                           {30 << 16, (top + 4) << 16, 0, 0, 0, 0, 32 << 16, 0},
                                           {6 << 16, (top + height) << 16, 0, 0, 0, 0, 0, 32 << 16},
                                           {34 << 16, (top + height) << 16, 0, 0, 0, 0, 32 << 16, 32 << 16}};
        const FixedTriVertex second[3] = {corners[1], corners[3], corners[2]};
        for (int index : {0x18, 0x19, 0x3A})
        {
            const TriColor color = {200, 255, 128, 64};
            std::vector<uint32_t> inTurn(kSize * kSize, 0x80402010u);
            std::vector<uint32_t> asPair = inTurn;
            GetFillTriangle(index)(corners, inTurn.data(), kSize * 4, &texture, &color, &clip);
            GetFillTriangle(index)(second, inTurn.data(), kSize * 4, &texture, &color, &clip);
            GetFillTrianglePair(index)(corners, asPair.data(), kSize * 4, &texture, &color, &clip);
            ASSERT_EQ(asPair, inTurn) << "height " << height << " entry 0x" << std::hex << index;
        }
    }
}

TEST(TriPair, OnlyTexturedEntriesWithoutVertexColoursDrawPairs)
{
    for (int index = 0; index < kTriVariantCount; ++index)
    {
        const bool pairs = (index & TriVariant_Textured) != 0 && (index & TriVariant_VertexColors) == 0;
        EXPECT_EQ(GetFillTrianglePair(index) != nullptr, pairs) << index;
    }
}

// Through the public entry: strips of sprites inside the box against each
// triangle drawn alone.
TEST(TriPair, StripsMatchTheirTrianglesDrawnAlone)
{
    std::mt19937 rng(99);
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    std::vector<uint32_t> texels(16 * 16);
    for (uint32_t& t : texels)
    {
        t = ((rng() & 1) ? 0xFF000000u : (rng() & 0x80000000u ? 0x80000000u : 0u)) | (rng() & 0xFFFFFF);
    }
    for (int round = 0; round < 400; ++round)
    {
        const int formats[4] = {PixelFormat_8888, PixelFormat_888, PixelFormat_565, PixelFormat_555};
        const int format = formats[round % 4];
        const bool wide = format == PixelFormat_8888 || format == PixelFormat_888;
        const RasterTexture texture = {texels.data(), 16, 16, true, pick(2) == 0};
        const int count = 4 + pick(5);
        TexturedVertex strip[8];
        // Inside the box (1 .. 44, 2 .. 41) for the triangles drawn alone
        // to be cut the same way.
        const float e = float(2 + pick(8));
        const float x = float(1 + pick(43 - 3 * int(e))) + (pick(2) ? 0.0f : float(pick(4)) / 4.0f);
        const float y = float(2 + pick(40 - int(e)));
        for (int k = 0; k < count; ++k)
        {
            // A row of quads, the texture once per quad.
            const float column = float(k / 2);
            strip[k] = {x + column * e, y + (k & 1) * e, float(k / 2), float(k & 1), 0};
        }
        if (pick(4) == 0)
        {
            // Coordinates that saturate, or that drop their triangles.
            const float odd[] = {1.0e30f,
                                 -1.0e30f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 -131072.5f};
            TexturedVertex& corner = strip[pick(count)];
            (pick(2) ? corner.u : (pick(2) ? corner.v : (pick(2) ? corner.x : corner.y))) = odd[pick(6)];
        }
        const int rgba[4] = {pick(2) ? 255 : pick(256), 255, 255, 255};
        const bool bilinear = pick(3) == 0;
        std::vector<uint32_t> whole(48 * 48, 0xFF336699u);
        std::vector<uint32_t> alone = whole;
        const int pitch = 48 * (wide ? 4 : 2);
        RasterizeTriangles(strip, count, &texture, rgba[1], rgba[2], rgba[3], rgba[0], 0, 1, 2, 44, 40,
                           whole.data(), pitch, format, bilinear, false);
        for (int i = 0; i + 3 <= count; ++i)
        {
            const TexturedVertex one[3] = {strip[i], strip[i + ((i & 1) ? 2 : 1)],
                                           strip[i + ((i & 1) ? 1 : 2)]};
            RasterizeTriangles(one, 3, &texture, rgba[1], rgba[2], rgba[3], rgba[0], 0, 1, 2, 44, 40,
                               alone.data(), pitch, format, bilinear, false);
        }
        ASSERT_EQ(whole, alone) << "round " << round;
    }
}

// A sprite across the box's edge reads, in the pixels left, the texels it
// reads when whole: the walk cuts its spans, no sliver of it is re-mapped.
TEST(TriPair, SpritesCutByTheBoxKeepTheirTexels)
{
    std::vector<uint32_t> texels(16 * 16);
    for (uint32_t i = 0; i < texels.size(); ++i)
    {
        texels[i] = 0xFF000000u | (i * 0x010203u);
    }
    const RasterTexture texture = {texels.data(), 16, 16, false, false};
    struct Case
    {
        float x, y;
        int clip[4];
    };
    const Case cases[] = {
        {24.0f, 5.0f, {0, 0, 33, 30}},   // the right edge cuts
        {-7.0f, 3.0f, {0, 0, 40, 40}},   // the left edge
        {5.0f, -9.5f, {2, 0, 30, 30}},   // the top, at half a pixel
        {10.25f, 20.0f, {4, 4, 22, 30}}, // right and bottom, at a fraction
    };
    for (const Case& c : cases)
    {
        const TexturedVertex sprite[4] = {{c.x, c.y, 0, 0, 0},
                                          {c.x + 16, c.y, 1, 0, 0},
                                          {c.x, c.y + 16, 0, 1, 0},
                                          {c.x + 16, c.y + 16, 1, 1, 0}};
        std::vector<uint32_t> cut(48 * 48, 0);
        RasterizeTriangles(sprite, 4, &texture, 255, 255, 255, 255, 0, c.clip[0], c.clip[1], c.clip[2],
                           c.clip[3], cut.data(), 48 * 4, PixelFormat_8888, false, false);
        // Whole, 16 pixels on in a larger canvas: moved by whole pixels, it
        // reads the same texels.
        TexturedVertex moved[4];
        for (int k = 0; k < 4; ++k)
        {
            moved[k] = sprite[k];
            moved[k].x += 16;
            moved[k].y += 16;
        }
        std::vector<uint32_t> whole(80 * 80, 0);
        RasterizeTriangles(moved, 4, &texture, 255, 255, 255, 255, 0, 0, 0, 80, 80, whole.data(), 80 * 4,
                           PixelFormat_8888, false, false);
        int drawn = 0;
        for (int y = 0; y < 48; ++y)
        {
            for (int x = 0; x < 48; ++x)
            {
                // The box's last column and row stay unwritten.
                const bool inBox = x >= c.clip[0] && x < c.clip[0] + c.clip[2] - 1 && y >= c.clip[1] &&
                                   y < c.clip[1] + c.clip[3] - 1;
                const uint32_t want = inBox ? whole[size_t(y + 16) * 80 + x + 16] : 0u;
                ASSERT_EQ(cut[size_t(y) * 48 + x], want) << c.x << "," << c.y << " pixel " << x << "," << y;
                drawn += want != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, 16) << c.x << "," << c.y;
    }
}

} // namespace
