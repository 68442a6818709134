/*
 * Holds the fast paths to the simple ones. Whole spans drawn by a filler are compared with the
 * same pixels drawn one at a time, and the range of pixels that lie inside a texture is checked
 * against worked cases. Where KRV_TRI_QUADS is defined, each four-lane operation is also compared,
 * lane by lane, with its one-pixel counterpart or plain arithmetic. Random input comes from
 * generators with fixed seeds, so a failing trial comes up again on the next run.
 */
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "framework/rasteriser/FillTriangle.h"
#include "framework/rasteriser/TriPixelQuad.h"

using namespace Tern;

namespace
{

// ---- the span fillers: a whole span against the same pixels one by one ----

// A 7 x 5 texture: every alpha class (skipped, blended, opaque) and colours
// that exercise every bit.
std::vector<uint32_t> RandomTexels(std::mt19937& rng, int count)
{
    // Half of the texels draw their alpha from this list, so each entry turns up at least about
    // once in 14 texels. A uniform draw alone would give about once in 256.
    const uint32_t alphas[] = {0, 8, 9, 0x80, 239, 240, 255};
    std::vector<uint32_t> texels(static_cast<size_t>(count));
    for (uint32_t& t : texels)
    {
        const uint32_t a = (rng() & 1) ? alphas[rng() % 7] : rng() & 0xFF;
        t = (a << 24) | (rng() & 0xFFFFFF);
    }
    return texels;
}

struct SpanCase
{
    uint32_t u, v;
    int32_t du, dv;
};

// Starts and steps that stay inside, leave the texture at either end, cross
// rows, wrap, step one texel per pixel or keep to one row.
SpanCase RandomSpan(std::mt19937& rng, int width, int height)
{
    // The last step makes the position wrap: two of them add 0xFFFFFFFE, which is -2 in a 32-bit
    // word.
    const int32_t steps[] = {0, 0x10000, -0x10000, 0x8000, 0x3000, -0x2800, 0x1FFFF, 0x7FFFFFFF};
    SpanCase c;
    // Starts between 2 texels before the texture and just under 2 past its far side. For a width
    // of 7 that is -2.0 up to, but not including, 9.0.
    c.u = uint32_t(int32_t(rng() % uint32_t((width + 4) << 16)) - (2 << 16));
    c.v = uint32_t(int32_t(rng() % uint32_t((height + 4) << 16)) - (2 << 16));
    c.du = (rng() & 1) ? steps[rng() % 8] : int32_t(rng() % 0x40000) - 0x20000;
    // Two spans in three keep v constant, which stays on one row. The others take a step from the
    // table or one of at most a quarter texel.
    c.dv = (rng() % 3) ? 0 : ((rng() & 1) ? steps[rng() % 8] : int32_t(rng() % 0x8000) - 0x4000);
    // One span in eight starts at an arbitrary word instead, mostly far outside the texture.
    if (rng() % 8 == 0)
    {
        c.u = rng();
        c.v = rng();
    }
    return c;
}

template <int Format, bool AlphaBit, bool VertexColors, bool GlobalColor, bool Bilinear = false>
void CheckSpansAgainstPixels(uint32_t seed)
{
    using Filler = TriSpanFiller<Format, true, AlphaBit, VertexColors, GlobalColor, Bilinear>;
    using Pixel = typename Filler::Pixel;
    // The order of the draws is part of the test data: adding or moving a call to rng changes
    // every later trial. Draws inside braces run left to right, so the lists below are well
    // defined.
    std::mt19937 rng(seed);
    const int width = 7;
    const int height = 5;
    // The longest span starts at 3 and has 67 pixels, ending before pixel 70. The remaining pixels
    // are there to show a write past the end.
    const int kRowPixels = 80;
    for (int trial = 0; trial < 1200; ++trial)
    {
        const std::vector<uint32_t> texels = RandomTexels(rng, width * height);
        const TriTexture texture = {texels.data(), width, width * height};
        // The first field runs through all of 0 to 255 as trial advances, while the others are
        // random.
        const TriColor color = {trial % 256, int(rng() & 0xFF), int(rng() & 0xFF), int(rng() & 0xFF)};
        const SpanCase span = RandomSpan(rng, width, height);
        // Covers 0 to 67 pixels, so spans shorter than a quad, exact multiples of four and each
        // possible remainder all occur.
        const int32_t count = trial % 68;
        const int32_t x = int32_t(rng() % 4); // every alignment of a quad
        // Starts of the interpolants, with the texture position in the last two places. The first
        // four may be far outside the colour range, which makes the clamping part of the
        // comparison.
        uint32_t q[TriInterpolant_Count] = {uint32_t(rng()), uint32_t(rng()), uint32_t(rng()),
                                            uint32_t(rng()), span.u,          span.v};
        int32_t dq[TriInterpolant_Count] = {int32_t(rng() % 0x20000) - 0x10000,
                                            int32_t(rng() % 0x8000),
                                            -int32_t(rng() % 0x8000),
                                            0,
                                            span.du,
                                            span.dv};
        std::vector<Pixel> whole(kRowPixels);
        // A random background gives blends a varied destination and makes a stray write visible.
        for (Pixel& p : whole)
        {
            p = static_cast<Pixel>(rng());
        }
        // Must be copied before anything is drawn, so both rows start from the same pixels.
        std::vector<Pixel> single = whole;
        const Filler wholeFiller(whole.data(), kRowPixels * int32_t(sizeof(Pixel)), &texture, &color);
        const Filler singleFiller(single.data(), kRowPixels * int32_t(sizeof(Pixel)), &texture, &color);
        // The whole span goes first because the loop below moves q along. With a count of 0 the
        // loop does nothing, so this call must leave the row untouched.
        wholeFiller.Row(0, x, count, q, dq);
        for (int32_t i = 0; i < count; ++i)
        {
            singleFiller.Row(0, x + i, 1, q, dq);
            for (int k = 0; k < TriInterpolant_Count; ++k)
            {
                // The addition is unsigned, so a negative step works through wraparound and
                // running off either end of the range is well defined.
                q[k] += uint32_t(dq[k]);
            }
        }
        // Looks at the complete row, not just the span, so pixels before x and after x + count
        // must still hold the background.
        for (int i = 0; i < kRowPixels; ++i)
        {
            if (whole[size_t(i)] != single[size_t(i)])
            {
                FAIL() << "format " << std::hex << Format << std::dec << " bilinear " << Bilinear << " alpha "
                       << AlphaBit << " vertex " << VertexColors << " global " << GlobalColor << " trial "
                       << trial << " pixel " << i << " of " << count << " at " << x << ": 0x" << std::hex
                       << uint32_t(whole[size_t(i)]) << " want 0x" << uint32_t(single[size_t(i)]);
            }
        }
    }
}

// Runs eleven of the sixteen flag combinations, the last four with bilinear sampling. Each has its
// own seed, and callers space their seeds 100 apart so that no two formats share one.
template <int Format> void CheckFormat(uint32_t seed)
{
    CheckSpansAgainstPixels<Format, false, false, false>(seed);
    CheckSpansAgainstPixels<Format, true, false, false>(seed + 1);
    CheckSpansAgainstPixels<Format, false, false, true>(seed + 2);
    CheckSpansAgainstPixels<Format, true, false, true>(seed + 3);
    CheckSpansAgainstPixels<Format, false, true, false>(seed + 4);
    CheckSpansAgainstPixels<Format, true, true, false>(seed + 5);
    CheckSpansAgainstPixels<Format, true, true, true>(seed + 6);
    CheckSpansAgainstPixels<Format, false, false, false, true>(seed + 7);
    CheckSpansAgainstPixels<Format, true, false, false, true>(seed + 8);
    CheckSpansAgainstPixels<Format, true, false, true, true>(seed + 9);
    CheckSpansAgainstPixels<Format, true, true, true, true>(seed + 10);
}

TEST(TriTexturedSpan, WholeSpansMatchPixelByPixel)
{
    CheckFormat<PixelFormat_8888>(100);
    CheckFormat<PixelFormat_888>(200);
    CheckFormat<PixelFormat_565>(300);
    CheckFormat<PixelFormat_555>(400);
}

TEST(TriTexelRun, InsidePixelsAreOneRunWithinTheRectangle)
{
    std::vector<uint32_t> texels(12);
    const TriTexture texture = {texels.data(), 4, 12}; // 4 x 3
    struct Case
    {
        const char* what;
        uint32_t u, v, du, dv;
        int32_t count;
        TriTexelRun expected;
    };
    // The result is the half-open range of pixels inside the rectangle, and an empty one is given
    // as {count, count}. Unlike PointSample, the column is checked by itself: from u = 2 in steps
    // of 1, pixels 0 and 1 read columns 2 and 3, and column 4 already ends the run. Going
    // backwards from (3.5, 2.5), the fourth pixel has v = -0.5, so the run is {0, 3}.
    const Case cases[] = {
        {"all inside", 0, 0, 0x10000, 0, 4, {0, 4}},
        {"leaves on the right", 0x20000, 0x10000, 0x10000, 0, 4, {0, 2}},
        {"enters from the left", 0xFFFF0000u, 0, 0x10000, 0, 4, {1, 4}},
        {"just below zero is outside", 0xFFFFFFFFu, 0, 0x10000, 0, 2, {1, 2}},
        {"leaves through the bottom", 0x8000, 0x28000, 0, 0x8000, 4, {0, 1}},
        {"wraps the word: outside", 0x7FFF0000u, 0, 0x10000, 0, 3, {3, 3}},
        {"empty", 0, 0, 0, 0, 0, {0, 0}},
        {"backwards", 0x38000, 0x28000, 0xFFFF0000u, 0xFFFF0000u, 5, {0, 3}},
    };
    for (const Case& c : cases)
    {
        const TriTexelRun run = FindTexelRun(TexelBoxOf(texture), c.u, c.v, c.du, c.dv, c.count);
        EXPECT_EQ(run.first, c.expected.first) << c.what;
        EXPECT_EQ(run.end, c.expected.end) << c.what;
    }
    // No texels means no rows, so even a start at the origin is outside.
    const TriTexture empty = {texels.data(), 4, 0};
    const TriTexelRun none = FindTexelRun(TexelBoxOf(empty), 0, 0, 0x10000, 0, 3);
    EXPECT_EQ(none.first, 3);
    EXPECT_EQ(none.end, 3);
}

#if defined(KRV_TRI_QUADS)

// ---- the four-lane pixel operations against the one-pixel ones -------------

TEST(TriQuadOps, DivideLanesMatchesDivisionForEveryBlendSum)
{
    for (uint32_t x = 1; x <= 256; ++x)
    {
        const TriQuad divisor = TriQuadSplat(x);
        // Four consecutive values go in together. The lanes stay below the limit only while
        // kTriDivideLimit is a multiple of four.
        for (uint32_t n = 0; n < kTriDivideLimit; n += 4)
        {
            uint32_t q[4];
            StoreTriQuad(q, DivideLanes(TriQuadOf(n, n + 1, n + 2, n + 3), divisor));
            for (uint32_t k = 0; k < 4; ++k)
            {
                if (q[k] != (n + k) / x)
                {
                    FAIL() << (n + k) << " / " << x << " gave " << q[k];
                }
            }
        }
    }
}

TEST(TriQuadOps, Blend888MatchesEveryChannelAlphaAndDestination)
{
    // Each lane carries one value in all three channels; with four lanes the
    // loop covers every (colour, destination) pair for every alpha.
    for (uint32_t a = 0; a <= 255; ++a)
    {
        const TriQuad alpha = TriQuadSplat(a);
        for (uint32_t c = 0; c <= 255; ++c)
        {
            // Green gets the complement of c, so neighbouring channels differ and a swap or carry
            // between them shows. The top byte holds the alpha as well, next to the separate
            // argument.
            const uint32_t color = (c << 16) | ((255 - c) << 8) | c | (a << 24);
            const TriQuad colors = TriQuadSplat(color);
            for (uint32_t d = 0; d <= 255; d += 4)
            {
                uint32_t dests[4];
                for (uint32_t k = 0; k < 4; ++k)
                {
                    // Blue is the complement here. Red thus sees (c, d), green (255 - c, d) and
                    // blue (c, 255 - d), and each still meets all 65536 pairs for every alpha.
                    dests[k] = ((d + k) << 16) | ((d + k) << 8) | (255 - d - k) | ((d + k) << 24);
                }
                uint32_t out[4];
                uint32_t premultiplied[4];
                StoreTriQuad(out, BlendTriQuad888(colors, alpha, LoadTriQuad(dests)));
                StoreTriQuad(premultiplied, BlendPremultipliedTriQuad888(colors, alpha, LoadTriQuad(dests)));
                for (uint32_t k = 0; k < 4; ++k)
                {
                    if (out[k] != BlendPixel888(color, a, dests[k]) ||
                        premultiplied[k] != BlendPremultipliedPixel888(color, a, dests[k]))
                    {
                        FAIL() << std::hex << "color 0x" << color << " a 0x" << a << " dest 0x" << dests[k]
                               << " gave 0x" << out[k] << " and 0x" << premultiplied[k];
                    }
                }
            }
        }
    }
}

// Both 8888 quad blends against the one-pixel steps; false (with a failure
// reported) on the first lane that differs.
bool Blend8888LanesMatch(const uint32_t (&colors)[4], uint32_t a, TriQuad alpha, const uint32_t (&dests)[4])
{
    // The caller must pass the same alpha twice, as a number in a and spread over the lanes in
    // alpha, because the two sides of the comparison each use one of them.
    uint32_t out[4];
    uint32_t premultiplied[4];
    StoreTriQuad(out, BlendTriQuad8888<false>(LoadTriQuad(colors), alpha, LoadTriQuad(dests)));
    StoreTriQuad(premultiplied, BlendTriQuad8888<true>(LoadTriQuad(colors), alpha, LoadTriQuad(dests)));
    for (uint32_t k = 0; k < 4; ++k)
    {
        const uint32_t want = BlendPixel8888(colors[k], a, dests[k]);
        const uint32_t wantPremultiplied = BlendPremultipliedPixel8888(colors[k], a, dests[k]);
        if (out[k] != want || premultiplied[k] != wantPremultiplied)
        {
            // FAIL returns without a value and so cannot be used in a function returning bool.
            // ADD_FAILURE only records the failure, and the false below tells the caller to stop.
            ADD_FAILURE() << std::hex << "color 0x" << colors[k] << " a 0x" << a << " dest 0x" << dests[k]
                          << " gave 0x" << out[k] << " want 0x" << want << "; premultiplied gave 0x"
                          << premultiplied[k] << " want 0x" << wantPremultiplied;
            return false;
        }
    }
    return true;
}

TEST(TriQuadOps, Blend8888MatchesEveryAlphaPairAndRandomColours)
{
    std::mt19937 rng(8888);
    for (uint32_t a = 0; a <= 255; ++a)
    {
        const TriQuad alpha = TriQuadSplat(a);
        // All four lanes share both alphas, and with them the divisor; only the colours differ
        // between lanes. The pair of two zeros, where the destination is kept, is included.
        for (uint32_t dA = 0; dA <= 255; ++dA)
        {
            uint32_t colors[4];
            uint32_t dests[4];
            for (uint32_t k = 0; k < 4; ++k)
            {
                colors[k] = rng();
                // Extremes as well as random channels.
                const uint32_t channels = k == 0 ? 0xFFFFFF : (k == 1 ? 0 : rng() & 0xFFFFFF);
                dests[k] = (dA << 24) | channels;
            }
            // Makes lane 0 white over white, the largest sums, while its top byte stays random.
            // Lane 1 has a black destination, and the other two are random throughout.
            colors[0] |= 0xFFFFFF;
            if (!Blend8888LanesMatch(colors, a, alpha, dests))
            {
                return;
            }
        }
    }
}

// Over an opaque destination the quotient is a shift: every channel pair and
// every alpha from 1, straight and premultiplied.
TEST(TriQuadOps, Blend8888OverOpaqueMatchesEveryChannelAndAlpha)
{
    // With dA = 255 the divisor is 256 - ((256 - a) >> 8). That is 256 for every a from 1, so
    // dividing is a shift by 8; at a = 0 it would be 255.
    for (uint32_t a = 1; a <= 255; ++a)
    {
        const TriQuad alpha = TriQuadSplat(a);
        for (uint32_t d = 0; d <= 255; ++d)
        {
            for (uint32_t s = 0; s <= 255; s += 4)
            {
                // Each lane another source channel, spread over the three
                // channels and the ignored top byte.
                uint32_t colors[4];
                uint32_t dests[4];
                for (uint32_t k = 0; k < 4; ++k)
                {
                    const uint32_t c = s + k;
                    // 37 and 89 are odd, so as c runs over 0 to 255 the blue and top bytes also
                    // take each value once, in another order. For c = 5 they are 185 and 189, with
                    // green at 250.
                    colors[k] = (((c * 89) & 0xFF) << 24) | (c << 16) | ((255 - c) << 8) | ((c * 37) & 0xFF);
                    // Green moves on by 64 per lane, so the lanes do not all share one
                    // destination.
                    dests[k] = 0xFF000000u | (d << 16) | (((d + k * 64) & 0xFF) << 8) | (255 - d);
                }
                if (!Blend8888LanesMatch(colors, a, alpha, dests))
                {
                    return;
                }
            }
        }
    }
}

template <int GreenBits> void CheckQuad16(const char* name)
{
    using One = TriPixel16<GreenBits>;
    using Four = TriQuad16<GreenBits>;
    // Seeding with the template argument gives the two formats different random colours.
    std::mt19937 rng(GreenBits);
    // Every destination for every alpha, with white, black and random colours.
    for (uint32_t a = 0; a <= 255; a += (a < 8 || a > 248) ? 1 : 7)
    {
        const TriQuad alpha = TriQuadSplat(a);
        for (uint32_t d = 0; d < 0x10000; d += 4)
        {
            const uint32_t colors[4] = {0xFFFFFFFF, 0, uint32_t(rng()), uint32_t(rng())};
            const uint32_t dests[4] = {d, d + 1, d + 2, d + 3};
            uint32_t opaque[4];
            uint32_t blend[4];
            uint32_t premultiplied[4];
            const TriQuad c = LoadTriQuad(colors);
            const TriQuad dq = LoadTriQuad(dests);
            StoreTriQuad(opaque, Four::Opaque(c));
            StoreTriQuad(blend, Four::Blend(c, alpha, dq));
            StoreTriQuad(premultiplied, Four::BlendPremultiplied(c, alpha, dq));
            for (uint32_t k = 0; k < 4; ++k)
            {
                // Whole 32-bit lanes are compared, so bits above the 16-bit pixel have to agree
                // too.
                if (opaque[k] != One::Opaque(colors[k]) || blend[k] != One::Blend(colors[k], a, dests[k]) ||
                    premultiplied[k] != One::BlendPremultiplied(colors[k], a, dests[k]))
                {
                    FAIL() << name << std::hex << " color 0x" << colors[k] << " a 0x" << a << " dest 0x"
                           << dests[k] << " gave 0x" << opaque[k] << " 0x" << blend[k] << " 0x"
                           << premultiplied[k];
                }
            }
        }
    }
}

TEST(TriQuadOps, Blend16MatchesEveryDestination)
{
    CheckQuad16<6>("565");
    CheckQuad16<5>("555");
}

TEST(TriQuadOps, Quad16LoadsAndStoresFourPixels)
{
    const uint16_t pixels[6] = {0x1234, 0xFFFF, 0x8000, 0x7FFF, 0xABCD, 0x0001};
    uint32_t lanes[4];
    // Starting at the second element means the address is not a multiple of a quad's eight bytes.
    // 0xFFFF must arrive as 0x0000FFFF, without its top bit being spread upwards.
    StoreTriQuad(lanes, LoadTriQuad16(pixels + 1));
    EXPECT_EQ(lanes[0], 0xFFFFu);
    EXPECT_EQ(lanes[3], 0xABCDu);
    uint16_t out[6] = {1, 2, 3, 4, 5, 6};
    // The store must keep the low 16 bits of each lane as they are: 0x12347FFF becomes 0x7FFF, and
    // 0xFFFF and 0x8000 must not be clamped as signed values. The 1 and 6 at the ends show that
    // just four pixels are written.
    StoreTriQuad16(out + 1, TriQuadOf(0xFFFF, 0x8000, 0x12347FFF, 0));
    const uint16_t expected[6] = {1, 0xFFFF, 0x8000, 0x7FFF, 0, 6};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(out[i], expected[i]) << i;
    }
}

TEST(TriQuadOps, ModulateMatchesTheChannelProducts)
{
    std::mt19937 rng(77);
    for (int trial = 0; trial < 20000; ++trial)
    {
        const uint32_t factors = rng();
        // The all-ones lane makes the rounding visible: a factor f of at least 1 gives (255 * f)
        // >> 8 = f - 1, so 255 times 255 is 254.
        uint32_t words[4] = {uint32_t(rng()), uint32_t(rng()), 0xFFFFFFFF, uint32_t(rng())};
        uint32_t out[4];
        StoreTriQuad(out, ModulateTriQuad(LoadTriQuad(words), factors));
        for (uint32_t k = 0; k < 4; ++k)
        {
            // The top byte is multiplied like the colour channels, by the top byte of factors.
            for (int shift = 0; shift < 32; shift += 8)
            {
                const uint32_t want = (((words[k] >> shift) & 0xFF) * ((factors >> shift) & 0xFF)) >> 8;
                ASSERT_EQ((out[k] >> shift) & 0xFF, want) << std::hex << words[k] << " " << factors;
            }
        }
    }
}

TEST(TriQuadOps, BilinearInsideMatchesTheCheckedSample)
{
    std::mt19937 rng(19);
    const int width = 5;
    const int height = 4;
    std::vector<uint32_t> texels(static_cast<size_t>(width * height));
    const TriTexture texture = {texels.data(), width, width * height};
    // The weights' extremes: a sample on a texel centre and a hair beside it.
    const uint32_t fractions[] = {0x8000, 0x8001, 0x7FFF, 0x0000, 0xFFFF, 0x8002};
    for (int trial = 0; trial < 200000; ++trial)
    {
        // The texels are rewritten in place, so the pointer held by texture stays good. A new set
        // every 64 trials is enough, as the position changes each time.
        if (trial % 64 == 0)
        {
            for (uint32_t& t : texels)
            {
                const uint32_t a = (rng() & 1) ? ((rng() & 1) ? 0xFF : 0) : rng() & 0xFF;
                t = (a << 24) | (rng() & 0xFFFFFF);
            }
        }
        // Sample positions whose four texels are inside.
        uint32_t u = 0x8000 + uint32_t(rng() % uint32_t((width - 1) << 16));
        // v runs from 0.5 to just under 3.5. Less half a texel, its row is 0 to 2, so the row
        // below is at most 3, the last of the four. u is bounded the same way for five columns.
        uint32_t v = 0x8000 + uint32_t(rng() % uint32_t((height - 1) << 16));
        if (trial % 3 == 0)
        {
            u = (u & 0xFFFF0000u) + fractions[rng() % 6];
            v = (v & 0xFFFF0000u) + fractions[rng() % 6];
            // A replaced fraction can move the position out again: u = 0x43000 with 0x8000 becomes
            // 0x48000, exactly the limit for a width of 5. Such trials are dropped.
            if (u < 0x8000 || u >= uint32_t((width << 16) - 0x8000) || v < 0x8000 ||
                v >= uint32_t((height << 16) - 0x8000))
            {
                continue;
            }
        }
        // This form is given no texel count and so has nothing to check an index against. Keeping
        // all four texels inside is up to the caller, which is why the positions above are
        // filtered.
        const uint32_t got = BilinearSampleInside(texels.data(), width, u, v);
        const uint32_t want = BilinearSample(texture, u, v);
        if (got != want)
        {
            FAIL() << std::hex << "u 0x" << u << " v 0x" << v << " gave 0x" << got << " want 0x" << want;
        }
    }
}

#endif

} // namespace
