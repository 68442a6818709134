/*
 * Drives RasterizeTriangles from the caller's side with float vertices in strip order, an optional
 * texture and a clip box, then reads the pixels back. Canvas bundles a target with its box: a test
 * sets the box fields first, calls Draw, then counts or compares pixels. The cases cover which
 * strip triangles are drawn, where clipping ends, how flags and draw colour change the result,
 * which input is dropped, and use from two threads. Tests that count pixels draw non-zero colours
 * over a zero canvas, so a changed word is a written one.
 */
#include "framework/rasteriser/RasterizeTriangles.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <thread>
#include <vector>

using Tern::RasterTexture;
using Tern::TexturedVertex;

namespace
{

// A 32-bit destination with its clip box.
struct Canvas
{
    Canvas(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}

    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }

    // Passes on the box fields as they are at the time of the call, so they have to be set before
    // it. rgba is red, green, blue, alpha. The pitch is width * 4 bytes for 16-bit formats too,
    // whose pixels then use only the first half of each row.
    void Draw(const TexturedVertex* v, int count, const RasterTexture* texture,
              int format = Tern::PixelFormat_8888, bool bilinear = false, bool vertexColors = false,
              const int (&rgba)[4] = kWhite)
    {
        Tern::RasterizeTriangles(v, count, texture, rgba[0], rgba[1], rgba[2], rgba[3], 0, clipX, clipY,
                                 clipWidth, clipHeight, pixels.data(), width * 4, format, bilinear,
                                 vertexColors);
    }

    static constexpr int kWhite[4] = {255, 255, 255, 255};

    int width;
    int height;
    int clipX = 0;
    int clipY = 0;
    // Reads width, so width and height must stay declared above the box fields, because members
    // are initialised in declaration order. The default box spans the canvas, yet its last column
    // and row stay empty: a 16 x 16 canvas receives at most 15 x 15 pixels.
    int clipWidth = width;
    int clipHeight = height;
    std::vector<uint32_t> pixels;
};

// Takes the colour before u and v, while TexturedVertex stores it after them. The default u and v
// are the centre of a one-texel texture.
TexturedVertex V(float x, float y, uint32_t color = 0xFFFFFFFF, float u = 0.5f, float v = 0.5f)
{
    return {x, y, u, v, color};
}

// A one-texel texture, so every coordinate inside it reads the same texel.
struct OneTexel
{
    // texture points at this object's own texel, so a copy would still refer to the original.
    // Build it in place and keep it alive while drawing.
    explicit OneTexel(uint32_t value, bool trans = false, bool alpha = false)
        : texel(value), texture{&texel, 1, 1, trans, alpha}
    {
    }
    uint32_t texel;
    RasterTexture texture;
};

// A pixel drawn in the background colour is not counted. The unit is the 32-bit word, which for
// 16-bit formats holds two pixels.
int CountWritten(const Canvas& c, uint32_t background = 0)
{
    int n = 0;
    for (uint32_t p : c.pixels)
    {
        n += p != background ? 1 : 0;
    }
    return n;
}

TEST(RasterizeStrip, CountSelectsTriangles)
{
    // A 4 x 4 square at (2, 2): top-left, top-right, bottom-left, bottom-right.
    const TexturedVertex quad[4] = {V(2, 2), V(6, 2), V(2, 6), V(6, 6)};
    const OneTexel white(0xFFFFFFFF);
    struct Case
    {
        int count;
        int pixels;
    };
    // Three vertices give the top-left half, 4 + 3 + 2 + 1 = 10 pixels, and the fourth adds the
    // other 6. Counts below three, zero and negative ones included, draw nothing.
    for (const Case c : {Case{2, 0}, Case{3, 10}, Case{4, 16}, Case{0, 0}, Case{-1, 0}})
    {
        Canvas canvas(8, 8);
        canvas.Draw(quad, c.count, &white.texture);
        EXPECT_EQ(CountWritten(canvas), c.pixels) << "count " << c.count;
    }
}

TEST(RasterizeClip, BoxBoundsAreExact)
{
    const OneTexel white(0xFFFFFFFF);
    struct Case
    {
        const char* what;
        TexturedVertex tri[3];
        // Left, top, width, height, unlike the left, top, right, bottom of a TriClip.
        int clip[4];
        int expected; // pixels written; all must lie in the box minus its last column and row
    };
    // The last row's count can be checked by hand: the slanted edge is x + y = 5.5 and the box
    // admits columns and rows 1 to 5, so rows 1 to 4 hold 4, 3, 2 and 1 pixels, 10 together.
    const Case cases[] = {
        // Vertices on the right and bottom lines: drawn whole (rows 0-6, spans 7 - y).
        {"on the inclusive lines", {V(0, 0), V(7, 0), V(0, 7)}, {0, 0, 8, 8}, 28},
        {"wholly left", {V(-9, 0), V(-2, 0), V(-9, 7)}, {0, 0, 8, 8}, 0},
        {"wholly below", {V(0, 9), V(7, 9), V(0, 15)}, {0, 0, 8, 8}, 0},
        // Past all four lines: the box except its last column and row.
        {"past every side", {V(-100, -100), V(300, -100), V(-100, 300)}, {2, 3, 10, 12}, 9 * 11},
        {"cut at left and top", {V(-4, -4), V(9.5f, -4), V(-4, 9.5f)}, {1, 1, 6, 6}, 10},
    };
    for (const Case& c : cases)
    {
        Canvas canvas(16, 16);
        canvas.clipX = c.clip[0];
        canvas.clipY = c.clip[1];
        canvas.clipWidth = c.clip[2];
        canvas.clipHeight = c.clip[3];
        canvas.Draw(c.tri, 3, &white.texture);
        EXPECT_EQ(CountWritten(canvas), c.expected) << c.what;
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 16; ++x)
            {
                // The - 1 comes from the box's inclusive lines: a triangle cut at the right or
                // bottom line ends there, and right and bottom edges are not drawn. The box {1, 1,
                // 6, 6} thus admits 1 to 5.
                const bool allowed = x >= c.clip[0] && x < c.clip[0] + c.clip[2] - 1 && y >= c.clip[1] &&
                                     y < c.clip[1] + c.clip[3] - 1;
                if (!allowed)
                {
                    EXPECT_EQ(canvas.At(x, y), 0u) << c.what << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(RasterizeClip, CutAtLeftAndTopStartsAtFirstColumnAndRow)
{
    const OneTexel white(0xFFFFFFFF);
    Canvas canvas(16, 16);
    canvas.clipX = 3;
    canvas.clipY = 4;
    canvas.clipWidth = 8;
    canvas.clipHeight = 8;
    // The slanted edge is x + y = 20 and the far corner pixel (9, 10) sums to 19, so the triangle
    // fills the drawable box, columns 3 to 9 and rows 4 to 10. The checks below take three of its
    // corners and then the neighbours just left and above.
    const TexturedVertex tri[3] = {V(-20, -20), V(40, -20), V(-20, 40)};
    canvas.Draw(tri, 3, &white.texture);
    EXPECT_NE(canvas.At(3, 4), 0u);
    EXPECT_NE(canvas.At(3, 10), 0u);
    EXPECT_NE(canvas.At(9, 4), 0u);
    EXPECT_EQ(canvas.At(2, 4), 0u);
    EXPECT_EQ(canvas.At(3, 3), 0u);
}

TEST(RasterizeClip, CrossingColoursTruncate)
{
    // The top line cuts both edges from the black apex halfway: the new
    // vertices, and row 0 between them, get 127.
    Canvas canvas(8, 8);
    // The apex is at y = -8 and the base at y = 8, so y = 0 lies halfway: 255 * 0.5 = 127.5
    // truncates to 127 (0x7F), where rounding would give 0x80. The right edge is at x = 4 there,
    // so row 0 holds pixels 0 to 3.
    const TexturedVertex tri[3] = {V(0, -8, 0xFF000000), V(8, 8, 0xFFFFFFFF), V(0, 8, 0xFFFFFFFF)};
    canvas.Draw(tri, 3, nullptr, Tern::PixelFormat_8888, false, true);
    for (int x = 0; x < 4; ++x)
    {
        EXPECT_EQ(canvas.At(x, 0), 0xFF7F7F7Fu) << x;
    }
}

struct FlagCase
{
    const char* what;
    uint32_t texel;
    // Tells whether the texel's alpha counts. With both flags false, texel 0x00FFFFFF is drawn as
    // opaque white; with this one set, the same texel leaves the pixel alone.
    bool hasTrans;
    bool hasAlpha;
    bool bilinear;
    // Red, green, blue, alpha, as plain ints so that rows can go outside 0 to 255. Red 256 shows
    // the order of the steps: it does not count as white, so tinting stays on, and after clamping
    // 255 * 255 >> 8 = 254 gives 0xFE where an untinted draw gives 0xFF.
    int rgba[4];
    uint32_t dest;
    uint32_t expected;
};

TEST(RasterizeFlags, SelectMembers)
{
    const FlagCase cases[] = {
        {"opaque texture, point: no alpha test",
         0x00FFFFFF,
         false,
         false,
         false,
         {255, 255, 255, 255},
         0,
         0xFFFFFFFF},
        {"transparent texels: skipped",
         0x00FFFFFF,
         true,
         false,
         false,
         {255, 255, 255, 255},
         0x12345678,
         0x12345678},
        {"partial alpha: blended",
         0x80FFFFFF,
         false,
         true,
         false,
         {255, 255, 255, 255},
         0xFF000000,
         0xFF7F7F7F},
        // Bilinear always blends: at the texture's edge the soft border shows.
        {"bilinear takes the alpha members",
         0xFFFFFFFF,
         false,
         false,
         true,
         {255, 255, 255, 255},
         0xFFFFFFFF,
         0xFFFDFDFD},
        {"white draws untinted", 0xFFFFFFFF, false, false, false, {255, 255, 255, 255}, 0, 0xFFFFFFFF},
        {"alpha 254 tints", 0xFFFFFFFF, false, false, false, {255, 255, 255, 254}, 0, 0xFFFEFEFE},
        // The white test sees the channels as given; then they are clamped.
        {"red 256 is not white", 0xFFFFFFFF, false, false, false, {256, 255, 255, 255}, 0, 0xFFFEFEFE},
        {"red -5 clamps to 0", 0xFFFFFFFF, false, false, false, {-5, 255, 255, 255}, 0, 0xFF00FEFE},
    };
    for (const FlagCase& c : cases)
    {
        const OneTexel texel(c.texel, c.hasTrans, c.hasAlpha);
        Canvas canvas(8, 8, c.dest);
        // u, v at the bottom edge of the one-texel texture for the bilinear
        // case, at its centre otherwise.
        const float v = c.bilinear ? 1.0f : 0.5f;
        // All corners share one u, v, so the whole triangle samples the same point and pixel (1,
        // 1) can stand for it. The vertex colour is 0 and must not matter, because vertex colours
        // are off.
        const TexturedVertex tri[3] = {V(0, 0, 0, 0.5f, v), V(8, 0, 0, 0.5f, v), V(0, 8, 0, 0.5f, v)};
        canvas.Draw(tri, 3, &texel.texture, Tern::PixelFormat_8888, c.bilinear, false, c.rgba);
        EXPECT_EQ(canvas.At(1, 1), c.expected) << c.what << std::hex << " got 0x" << canvas.At(1, 1);
    }
}

TEST(RasterizeFlags, VertexColoursTint)
{
    const OneTexel white(0xFFFFFFFF);
    // With vertex colours on, a white texel becomes 255 * 128 >> 8 = 127, the 0x7F expected below.
    // With them off the same vertices must leave it at 0xFF.
    const TexturedVertex tri[3] = {V(0, 0, 0xFF808080), V(8, 0, 0xFF808080), V(0, 8, 0xFF808080)};
    Canvas on(8, 8);
    on.Draw(tri, 3, &white.texture, Tern::PixelFormat_8888, false, true);
    EXPECT_EQ(on.At(1, 1), 0xFF7F7F7Fu);
    Canvas off(8, 8);
    off.Draw(tri, 3, &white.texture, Tern::PixelFormat_8888, false, false);
    EXPECT_EQ(off.At(1, 1), 0xFFFFFFFFu);
    // Untextured without vertex colours draws nothing, whatever the colour.
    Canvas none(8, 8);
    const int red[4] = {255, 0, 0, 255};
    none.Draw(tri, 3, nullptr, Tern::PixelFormat_8888, false, false, red);
    EXPECT_EQ(CountWritten(none), 0);
}

// A uniformly coloured triangle clipped into a many-sided polygon, tinted by
// the draw colour: the fan shares its first vertex, which must be tinted once
// for every fan triangle, so all pixels come out alike.
TEST(RasterizeFlags, FanVertexTintedOncePerTriangle)
{
    const int formats[] = {Tern::PixelFormat_8888, Tern::PixelFormat_888, Tern::PixelFormat_565,
                           Tern::PixelFormat_555};
    for (int format : formats)
    {
        Canvas canvas(32, 32, 0);
        canvas.clipX = 4;
        canvas.clipY = 4;
        canvas.clipWidth = 20;
        canvas.clipHeight = 20;
        // All three corners lie outside the box, so clipping replaces them with new vertices. They
        // have one colour, so any difference between pixels has to come from tinting.
        const TexturedVertex tri[3] = {V(-6, 10, 0xFF8040C0), V(20, -12, 0xFF8040C0), V(30, 40, 0xFF8040C0)};
        // Not white, so tinting is on. Tinting the shared vertex again on top of its earlier tint
        // would lower green and alpha further, by about 200 / 256 each time, and the colour would
        // vary across the fan.
        const int tint[4] = {255, 200, 255, 200};
        canvas.Draw(tri, 3, nullptr, format, false, true, tint);
        std::set<uint32_t> values;
        for (uint32_t p : canvas.pixels)
        {
            if (p != 0)
            {
                // In the 16-bit formats a word holds two pixels and the mask keeps one of them.
                // Where a span ends in the middle of a word, the kept half can be 0 while the
                // other is drawn, which is why two values are allowed below.
                values.insert(format == Tern::PixelFormat_565 || format == Tern::PixelFormat_555 ? p & 0xFFFF
                                                                                                 : p);
            }
        }
        // Without this an empty canvas would pass, having no differing values. The box admits 19 x
        // 19 pixels; in 16-bit formats that is 10 words in each of 19 rows, at most 190.
        EXPECT_GT(CountWritten(canvas), 150) << std::hex << format;
        EXPECT_LE(values.size(), format == Tern::PixelFormat_565 || format == Tern::PixelFormat_555 ? 2u : 1u)
            << std::hex << format;
    }
}

TEST(RasterizeInput, UnusableInputDrawsNothing)
{
    const OneTexel white(0xFFFFFFFF);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Drawable by itself, so a row that uses it stays empty because of its box or texture alone.
    const TexturedVertex good[3] = {V(0, 0), V(8, 0), V(0, 8)};
    struct Case
    {
        const char* what;
        TexturedVertex tri[3];
        int clip[4];
        const RasterTexture* texture;
    };
    const RasterTexture noPixels = {nullptr, 4, 4, false, false};
    const RasterTexture noSize = {&white.texel, 0, 1, false, false};
    // The two far boxes are one past their limits: 0 + 16385 - 1 = 16384, and a left side of
    // -16384 whose right end, 3615, is in range. 3.0e7 is above 2^24 = 16777216.
    const Case cases[] = {
        {"NaN x", {V(nan, 0), V(8, 0), V(0, 8)}, {0, 0, 8, 8}, &white.texture},
        {"infinite y", {V(0, 0), V(8, inf), V(0, 8)}, {0, 0, 8, 8}, &white.texture},
        {"beyond 2^24", {V(0, 0), V(8, 0), V(0, 3.0e7f)}, {0, 0, 8, 8}, &white.texture},
        {"box beyond 16383", {good[0], good[1], good[2]}, {0, 0, 16385, 8}, &white.texture},
        {"box below -16383", {good[0], good[1], good[2]}, {-16384, 0, 20000, 8}, &white.texture},
        {"empty box", {good[0], good[1], good[2]}, {0, 0, 0, 8}, &white.texture},
        {"texture without pixels", {good[0], good[1], good[2]}, {0, 0, 8, 8}, &noPixels},
        {"texture without size", {good[0], good[1], good[2]}, {0, 0, 8, 8}, &noSize},
    };
    for (const Case& c : cases)
    {
        Canvas canvas(8, 8);
        canvas.clipX = c.clip[0];
        canvas.clipY = c.clip[1];
        canvas.clipWidth = c.clip[2];
        canvas.clipHeight = c.clip[3];
        canvas.Draw(c.tri, 3, c.texture);
        EXPECT_EQ(CountWritten(canvas), 0) << c.what;
    }
    Canvas canvas(8, 8);
    // vertexColors is true, so the missing texture would not stop the draw; the null vertex
    // pointer is the only reason for an empty canvas.
    Tern::RasterizeTriangles(nullptr, 3, nullptr, 255, 255, 255, 255, 0, 0, 0, 8, 8, canvas.pixels.data(), 32,
                             Tern::PixelFormat_8888, false, true);
    // With a null target there is no pixel to inspect; the call merely has to return. The count
    // after it concerns the canvas of the call before.
    Tern::RasterizeTriangles(good, 3, &white.texture, 255, 255, 255, 255, 0, 0, 0, 8, 8, nullptr, 32,
                             Tern::PixelFormat_8888, false, false);
    EXPECT_EQ(CountWritten(canvas), 0);
}

TEST(RasterizeInput, DroppedTriangleLeavesTheRestOfTheStrip)
{
    const OneTexel white(0xFFFFFFFF);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Triangle 0 (v0, v1, v2) is drawn, triangle 1 (v1, v3, v2) has NaN.
    const TexturedVertex strip[4] = {V(0, 0), V(4, 0), V(0, 4), V(nan, 4)};
    Canvas canvas(8, 8);
    canvas.Draw(strip, 4, &white.texture);
    // Triangle 0 alone has 10 pixels.
    EXPECT_EQ(CountWritten(canvas), 10);
}

TEST(RasterizeInput, FarButFiniteSpritesAreStillClipped)
{
    // A sprite zoomed far beyond the box (but well below 2^24) covers it.
    const OneTexel white(0xFFFFFFFF);
    // A million is far above 32767, the largest whole part of a 16.16 int32_t, so these corners
    // could not go into a FixedTriVertex before being cut to the box.
    const TexturedVertex quad[4] = {V(-1.0e6f, -1.0e6f), V(1.0e6f, -1.0e6f), V(-1.0e6f, 1.0e6f),
                                    V(1.0e6f, 1.0e6f)};
    Canvas canvas(16, 16);
    canvas.Draw(quad, 4, &white.texture);
    EXPECT_EQ(CountWritten(canvas), 15 * 15);
    // The box may reach 16383 exactly.
    Canvas edge(16, 16);
    edge.clipX = 0;
    edge.clipWidth = 16;
    Tern::RasterizeTriangles(quad, 4, &white.texture, 255, 255, 255, 255, 0, 0, 0, 16, 16, edge.pixels.data(),
                             64, Tern::PixelFormat_8888, false, false);
    EXPECT_EQ(CountWritten(edge), 15 * 15);
}

TEST(RasterizeInput, HugeTextureCoordinatesSaturate)
{
    const OneTexel white(0xFFFFFFFF);
    const float most = std::numeric_limits<float>::max();
    // All six coordinates are finite, which separates this test from the next one, where NaN and
    // infinity drop the triangle.
    const TexturedVertex tri[3] = {V(0, 0, 0, 1.0e30f, -1.0e30f), V(8, 0, 0, most, -most),
                                   V(0, 8, 0, -most, 0.5f)};
    for (bool bilinear : {false, true})
    {
        Canvas canvas(8, 8, 0x12345678);
        canvas.Draw(tri, 3, &white.texture, Tern::PixelFormat_8888, bilinear);
        // Nothing defined to check but that every read stayed in the texture
        // (the sanitizer watches) and only the box was written.
        EXPECT_EQ(canvas.At(7, 7), 0x12345678u);
    }
}

TEST(RasterizeInput, NonFiniteTextureCoordinatesDropTheTriangle)
{
    const OneTexel white(0xFFFFFFFF);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        float u;
        float v;
    };
    const Case cases[] = {
        {"NaN u", nan, 0.5f},
        {"NaN v", 0.5f, nan},
        {"infinite u", inf, 0.5f},
        {"minus infinite v", 0.5f, -inf},
    };
    for (const Case& c : cases)
    {
        // Only one vertex has a bad coordinate, and that is enough to drop the whole triangle. The
        // positions are drawable, as the untextured draw further down relies on.
        const TexturedVertex tri[3] = {V(0, 0), V(8, 0, 0xFFFFFFFF, c.u, c.v), V(0, 8)};
        for (bool bilinear : {false, true})
        {
            Canvas canvas(8, 8);
            canvas.Draw(tri, 3, &white.texture, Tern::PixelFormat_8888, bilinear);
            EXPECT_EQ(CountWritten(canvas), 0) << c.what << (bilinear ? ", bilinear" : "");
        }
        // Without a texture the coordinates are never read.
        const TexturedVertex finite[3] = {V(0, 0), V(8, 0), V(0, 8)};
        // plain draws the vertices that were dropped above, and expected differs from it only in u
        // and v, so equal buffers show that the bad coordinates had no influence.
        Canvas plain(8, 8);
        Canvas expected(8, 8);
        plain.Draw(tri, 3, nullptr, Tern::PixelFormat_8888, false, true);
        expected.Draw(finite, 3, nullptr, Tern::PixelFormat_8888, false, true);
        // Needed because two empty canvases would also compare equal.
        EXPECT_GT(CountWritten(plain), 0) << c.what << ", untextured";
        EXPECT_EQ(plain.pixels, expected.pixels) << c.what << ", untextured";
    }
}

TEST(Rasterize, ReentrantAcrossThreads)
{
    // Shared by both threads, which only read it. State kept between calls inside the rasteriser
    // would let one thread disturb the other, so each sequence is first drawn alone as a reference
    // and then both run at once on their own canvases.
    const OneTexel white(0xFF80C0FF);
    auto draw = [&](Canvas& canvas, int seed)
    {
        for (int i = 0; i < 200; ++i)
        {
            // s is a whole number from -10 to 39. Since 37 and 50 share no factor, 50 steps visit
            // each value once and 200 steps go round four times. The seed shifts the starting
            // point, so at equal i the two sequences draw different triangles.
            const float s = float((i * 37 + seed) % 50) - 10.0f;
            const TexturedVertex tri[3] = {V(s, -5, 0xFF00FF00), V(70 - s, s, 0x80FF0000),
                                           V(s * 0.5f, 80, 0x400000FF)};
            canvas.Draw(tri, 3, &white.texture, Tern::PixelFormat_8888, false, true);
        }
    };
    Canvas alone1(64, 64), alone2(64, 64);
    draw(alone1, 1);
    draw(alone2, 2);
    Canvas together1(64, 64), together2(64, 64);
    std::thread a([&] { draw(together1, 1); });
    std::thread b([&] { draw(together2, 2); });
    // Both joins must come before the comparisons, since the pixels may still change until then,
    // and the threads refer to local variables of this test.
    a.join();
    b.join();
    EXPECT_EQ(together1.pixels, alone1.pixels);
    EXPECT_EQ(together2.pixels, alone2.pixels);
}

} // namespace
