// The specialised span fillers against the one general span: every shortcut
// must give the very same pixels.

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "platform/d3d/PixelMath.h"
#include "platform/d3d/SoftSpans.h"

namespace
{

using namespace Platform;

// An alpha of 255 under SRCALPHA, ONE is the plain sum, and a texel alpha
// of 0 modulates to 0 whatever the colour.
TEST(D3DSpanMathTest, OpaqueAdditiveBlendIsTheSumAndZeroAlphaModulatesToZero)
{
    // The template arguments choose the format and the blend; the state is otherwise left zeroed.
    RasterState add = {};
    add.target.kind = TargetKind::X8888;
    // All 256 x 256 pairs of levels, so sums past a byte are covered too: 200 over 100 makes 300,
    // and both blends must deal with it alike.
    for (uint32_t s = 0; s < 256; ++s)
    {
        for (uint32_t d = 0; d < 256; ++d)
        {
            // One level in all three colour channels under a full top byte: d = 0x40 gives
            // 0xFF404040. The comparison below takes in the top byte as well.
            const uint32_t dest = 0xFF000000u | d << 16 | d << 8 | d;
            uint32_t blended = dest;
            uint32_t summed = dest;
            BlendPixel<TargetKind::X8888, BlendKind::AlphaAdd>(add, reinterpret_cast<uint8_t*>(&blended),
                                                               0xFF000000u | s << 16 | s << 8 | s);
            BlendPixel<TargetKind::X8888, BlendKind::Add>(add, reinterpret_cast<uint8_t*>(&summed),
                                                          0xFF000000u | s << 16 | s << 8 | s);
            ASSERT_EQ(summed, blended) << s << " over " << d;
        }
        ASSERT_EQ(0u, Modulate8(0, s));
    }
}

// The division the four-pixel steps use, over every sum a modulate or a
// blend can make, and those steps against the one-pixel ones for every
// source, destination and alpha.
TEST(D3DSpanMathTest, FourPixelStepsMatchTheOnePixelSteps)
{
    // Neither a byte product nor s * a + d * (255 - a) can exceed 255 * 255 = 65025, since the two
    // weights add up to 255. The loop runs 127 further and includes its end, 65152.
    for (uint32_t x = 0; x <= 255 * 255 + 127; ++x)
    {
        ASSERT_EQ(Div255(x), Div255Small(x)) << x;
    }
#if defined(KRV_PIXEL_QUADS)
    for (uint32_t a = 0; a < 256; ++a)
    {
        // A quad takes four neighbouring source levels, s to s + 3, so steps of 4 still reach each
        // level up to 255.
        for (uint32_t s = 0; s < 256; s += 4)
        {
            for (uint32_t d = 0; d < 256; ++d)
            {
                uint32_t source[4];
                uint32_t dest[4];
                for (uint32_t k = 0; k < 4; ++k)
                {
                    // Each channel its own value, so a mixed-up lane shows.
                    const uint32_t c = s + k;
                    // With a = 128, s = 4, k = 1 and d = 16, c is 5: the source is 0x8005FA15 and
                    // the destination 0xFF105FEF. Each term stays within a byte, so no channel
                    // spills into the next.
                    source[k] = a << 24 | c << 16 | (255 - c) << 8 | (c ^ d);
                    dest[k] = 0xFF000000u | d << 16 | (c ^ 0x5A) << 8 | (255 - d);
                }
                uint32_t blended[4];
                uint32_t modulated[4];
                StoreQuad(blended, BlendQuad(LoadQuad(source), LoadQuad(dest)));
                uint32_t added[4];
                // The colour is one value for all four lanes. Its top byte is 0xFF ^ d, that is
                // 255 - d, so the colour's alpha runs through every value as well. The one-pixel
                // check below must build it the same way.
                StoreQuad(modulated, ModulateQuad(LoadQuad(source), dest[0] ^ (d << 24)));
                StoreQuad(added, AddQuad(LoadQuad(source), LoadQuad(dest)));
                for (uint32_t k = 0; k < 4; ++k)
                {
                    // BlendQuad has to leave the top byte full, so the expected value has it set
                    // by hand.
                    ASSERT_EQ(0xFF000000u | BlendAlpha(source[k], dest[k], a), blended[k])
                        << a << " " << s + k << " " << d;
                    // BlendPixel works in place, hence the copy: writing to dest[0] would change
                    // the colour that the modulate check below is built from.
                    uint32_t sum = dest[k];
                    BlendPixel<TargetKind::X8888, BlendKind::AlphaAdd>(
                        RasterState{}, reinterpret_cast<uint8_t*>(&sum), source[k]);
                    ASSERT_EQ(sum, added[k]) << a << " " << s + k << " " << d;
                    ASSERT_EQ(ModulateColor(source[k], dest[0] ^ (d << 24)), modulated[k])
                        << a << " " << s + k << " " << d;
                }
            }
        }
    }
    // 565 there and back, through every pixel.
    for (uint32_t p = 0; p < 0x10000; p += 4)
    {
        // The last p is 0xFFFC, so p + 3 ends at 0xFFFF and still fits 16 bits.
        const uint16_t in[4] = {uint16_t(p), uint16_t(p + 1), uint16_t(p + 2), uint16_t(p + 3)};
        uint32_t wide[4];
        StoreQuad(wide, Expand565Quad(in));
        uint16_t back[4];
        Pack565Quad(back, LoadQuad(wide));
        for (int k = 0; k < 4; ++k)
        {
            ASSERT_EQ(Expand565(in[k]), wide[k]);
            // Widening must lose nothing: packing has to give back the same 16 bits for every one
            // of the 65536 values.
            ASSERT_EQ(in[k], back[k]);
        }
    }
#endif
}

// A small generator with its whole state in seed, so a given build draws the same cases on each
// run and a failing round can be repeated. Pass it by reference: a copy would replay the same
// numbers.
struct Lcg
{
    uint32_t seed;
    uint32_t operator()()
    {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, the lowest one simply alternating, and
        // callers take small remainders such as % 4. Dropping eight bits avoids that and leaves
        // results of 0 to 0xFFFFFF.
        return seed >> 8;
    }
};

// White and the Flat kinds give all vertices of a draw one colour, the Gouraud kinds draw a new
// one per vertex. The Opaque kinds hold alpha at 255.
enum class Colour
{
    White,
    FlatOpaque,
    Flat,
    GouraudOpaque,
    Gouraud,
};

// The first two become a four-vertex strip forming an upright rectangle, the last a list of
// separate triangles.
enum class Shape
{
    // Upright, whole pixels, one texel per pixel: the straight copy.
    TexelPerPixel,
    // Upright with fractions and a scale.
    Scaled,
    Triangles,
};

// One row of the table below: the texture, blend, colour and geometry that together steer a draw
// towards a particular span. The name shows up in the trace of a failure.
struct SpanCase
{
    const char* name;
    TexKind texture;
    bool linear;
    DWORD srcBlend;
    DWORD destBlend;
    Colour colour;
    ColorSource alphaSource;
    Shape shape;
};

// Texel alphas mostly 0 or 255, the rest anything.
uint32_t RandomTexel(Lcg& next)
{
    // A quarter of the picks give alpha 0, a quarter 255, and the other half any byte, which costs
    // one more draw from the generator.
    const uint32_t pick = next() % 4;
    const uint32_t alpha = pick == 0 ? 0u : pick == 1 ? 255u : next() & 0xFFu;
    return alpha << 24 | (next() & 0xFFFFFFu);
}

// Flat and Gouraud fall to the default and get RandomTexel's alphas, so fully clear and fully
// opaque colours turn up often there too.
D3DCOLOR RandomColour(Lcg& next, Colour kind)
{
    switch (kind)
    {
    case Colour::White:
        return 0xFFFFFFFFu;
    case Colour::FlatOpaque:
    case Colour::GouraudOpaque:
        return 0xFF000000u | (next() & 0xFFFFFFu);
    default:
        return RandomTexel(next);
    }
}

// Each case is drawn in 60 random rounds per target format, twice a round: by RasterDraw, then by
// RasterDrawGeneral, from the same vertices, state and background. The two buffers must agree byte
// for byte. A combination without a row in the table is not compared, so a new shortcut needs a
// row that reaches it.
TEST(D3DSpanTest, ShortcutSpansDrawExactlyLikeTheGeneralSpan)
{
    constexpr DWORD kAlpha = D3DBLEND_SRCALPHA;
    constexpr DWORD kInvAlpha = D3DBLEND_INVSRCALPHA;
    const SpanCase cases[] = {
        {"565 copied", TexKind::R565, false, kAlpha, kInvAlpha, Colour::White, ColorSource::Texel,
         Shape::TexelPerPixel},
        {"565 scaled", TexKind::R565, false, kAlpha, kInvAlpha, Colour::White, ColorSource::Texel,
         Shape::Scaled},
        {"565 bilinear", TexKind::R565, true, kAlpha, kInvAlpha, Colour::White, ColorSource::Texel,
         Shape::Scaled},
        {"565 opaque colour", TexKind::R565, false, kAlpha, kInvAlpha, Colour::FlatOpaque,
         ColorSource::Product, Shape::Scaled},
        {"565 see-through colour", TexKind::R565, false, kAlpha, kInvAlpha, Colour::Flat,
         ColorSource::Product, Shape::Triangles},
        {"565 opaque shading", TexKind::R565, false, kAlpha, kInvAlpha, Colour::GouraudOpaque,
         ColorSource::Product, Shape::Triangles},
        {"565 shading", TexKind::R565, false, kAlpha, kInvAlpha, Colour::Gouraud, ColorSource::Product,
         Shape::Triangles},
        {"565 opaque additive", TexKind::R565, false, kAlpha, D3DBLEND_ONE, Colour::FlatOpaque,
         ColorSource::Product, Shape::Scaled},
        {"565 unblended", TexKind::R565, false, D3DBLEND_ONE, D3DBLEND_ZERO, Colour::White,
         ColorSource::Texel, Shape::TexelPerPixel},
        {"no texture, opaque", TexKind::None, false, kAlpha, kInvAlpha, Colour::FlatOpaque,
         ColorSource::Texel, Shape::Triangles},
        {"no texture, opaque shading", TexKind::None, false, kAlpha, D3DBLEND_ONE, Colour::GouraudOpaque,
         ColorSource::Product, Shape::Triangles},
        {"8888 white", TexKind::A8888, false, kAlpha, kInvAlpha, Colour::White, ColorSource::Texel,
         Shape::TexelPerPixel},
        {"8888 coloured", TexKind::A8888, false, kAlpha, kInvAlpha, Colour::Flat, ColorSource::Product,
         Shape::Scaled},
        {"8888 coloured, one texel per pixel", TexKind::A8888, false, kAlpha, kInvAlpha, Colour::Flat,
         ColorSource::Product, Shape::TexelPerPixel},
        {"8888 opaque colour, one texel per pixel", TexKind::A8888, false, kAlpha, kInvAlpha,
         Colour::FlatOpaque, ColorSource::Product, Shape::TexelPerPixel},
        {"8888 coloured, alpha from texel", TexKind::A8888, false, kAlpha, kInvAlpha, Colour::FlatOpaque,
         ColorSource::Texel, Shape::Scaled},
        {"8888 shaded", TexKind::A8888, false, kAlpha, kInvAlpha, Colour::Gouraud, ColorSource::Product,
         Shape::Triangles},
        {"8888 bilinear shaded", TexKind::A8888, true, kAlpha, kInvAlpha, Colour::GouraudOpaque,
         ColorSource::Product, Shape::Triangles},
        {"8888 additive coloured", TexKind::A8888, false, kAlpha, D3DBLEND_ONE, Colour::Flat,
         ColorSource::Product, Shape::Scaled},
        {"8888 additive, one texel per pixel", TexKind::A8888, false, kAlpha, D3DBLEND_ONE, Colour::White,
         ColorSource::Texel, Shape::TexelPerPixel},
        {"8888 additive coloured, one texel per pixel", TexKind::A8888, false, kAlpha, D3DBLEND_ONE,
         Colour::Flat, ColorSource::Product, Shape::TexelPerPixel},
    };
    constexpr int kWidth = 40;
    constexpr int kHeight = 24;
    // One generator runs through all formats, cases and rounds, so adding a row or a draw changes
    // the input of everything after it.
    Lcg next{20261214};
    for (TargetKind target : {TargetKind::X8888, TargetKind::R565})
    {
        const int bytes = target == TargetKind::X8888 ? 4 : 2;
        for (const SpanCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(bytes);
            // Counts the rounds that altered the background; two paths that both draw nothing
            // would otherwise agree and pass.
            int changed = 0;
            for (int round = 0; round < 60; ++round)
            {
                // Sizes from 1 x 1 to 30 x 16, mostly not powers of two.
                const int texWidth = static_cast<int>(1 + next() % 30);
                const int texHeight = static_cast<int>(1 + next() % 16);
                std::vector<uint32_t> texels(static_cast<size_t>(texWidth * texHeight));
                std::vector<uint16_t> texels565(texels.size());
                // Runs of one alpha, as pictures have them; text is white.
                uint32_t alpha = 0;
                const bool white = next() % 3 == 0;
                for (size_t i = 0; i < texels.size(); ++i)
                {
                    // The alpha carries over from texel to texel, across row ends too, and is
                    // drawn anew about once in five.
                    alpha = next() % 5 == 0 ? RandomTexel(next) & 0xFF000000u : alpha;
                    texels[i] = alpha | (white ? 0xFFFFFFu : RandomTexel(next) & 0xFFFFFFu);
                    // Keeps the low 16 bits, so the alpha drops out and a white texel becomes
                    // 0xFFFF.
                    texels565[i] = static_cast<uint16_t>(texels[i]);
                }
                RasterState state = {};
                // The clip is the whole target; the shapes below may reach past each of its edges.
                state.clipRight = kWidth;
                state.clipBottom = kHeight;
                state.texture.kind = c.texture;
                state.texture.width = texWidth;
                state.texture.height = texHeight;
                state.texture.pixels = c.texture == TexKind::R565
                                           ? reinterpret_cast<const uint8_t*>(texels565.data())
                                           : reinterpret_cast<const uint8_t*>(texels.data());
                state.texture.pitch = texWidth * (c.texture == TexKind::R565 ? 2 : 4);
                state.linear = c.linear;
                state.wrapU = state.wrapV = next() % 2 == 0;
                // Blending stays on for every case; the unblended row gets there with factors ONE
                // and ZERO, source * 1 + destination * 0.
                state.blend = true;
                state.srcBlend = c.srcBlend;
                state.destBlend = c.destBlend;
                state.colorSource = ColorSource::Product;
                state.alphaSource = c.alphaSource;
                // Random triangles wind either way, and culling would drop some of them before any
                // span is filled.
                state.cull = D3DCULL_NONE;

                std::vector<D3DTLVERTEX> vertices;
                D3DPRIMITIVETYPE type = D3DPT_TRIANGLESTRIP;
                const D3DCOLOR flat = RandomColour(next, c.colour);
                const bool gouraud = c.colour == Colour::Gouraud || c.colour == Colour::GouraudOpaque;
                auto vertex = [&](float x, float y, float u, float v)
                {
                    const D3DCOLOR colour = gouraud ? RandomColour(next, c.colour) : flat;
                    vertices.push_back({x, y, 0.0f, 1.0f, colour, 0, u, v});
                };
                if (c.shape == Shape::Triangles)
                {
                    type = D3DPT_TRIANGLELIST;
                    for (int i = 0; i < 6; ++i)
                    {
                        // x runs from -5 to 44.99 on a target 40 wide, y from -3 to 26.99 on one
                        // 24 high, and u and v from -1 to 1.99, so clipping and coordinates
                        // outside the texture both occur.
                        vertex(static_cast<float>(next() % 5000) / 100.0f - 5.0f,
                               static_cast<float>(next() % 3000) / 100.0f - 3.0f,
                               static_cast<float>(next() % 300) / 100.0f - 1.0f,
                               static_cast<float>(next() % 300) / 100.0f - 1.0f);
                    }
                }
                else
                {
                    const bool whole = c.shape == Shape::TexelPerPixel;
                    const float x = whole ? static_cast<float>(next() % 30) - 4.0f
                                          : static_cast<float>(next() % 4000) / 100.0f - 5.0f;
                    const float y = whole ? static_cast<float>(next() % 20) - 3.0f
                                          : static_cast<float>(next() % 2400) / 100.0f - 3.0f;
                    // With u going from 0 to 1 over exactly texWidth pixels, each pixel moves on
                    // one texel. The scaled width is anything from 0.01 to 30, so a sliver may
                    // cover no pixel at all.
                    const float w =
                        whole ? static_cast<float>(texWidth) : static_cast<float>(1 + next() % 3000) / 100.0f;
                    const float h = whole ? static_cast<float>(texHeight)
                                          : static_cast<float>(1 + next() % 2000) / 100.0f;
                    const float u0 = whole ? 0.0f : static_cast<float>(next() % 100) / 100.0f - 0.5f;
                    const float v0 = whole ? 0.0f : static_cast<float>(next() % 100) / 100.0f - 0.5f;
                    // Strip order: top left, bottom left, top right, bottom right, which makes two
                    // triangles sharing a diagonal.
                    vertex(x, y, u0, v0);
                    vertex(x, y + h, u0, v0 + 1.0f);
                    vertex(x + w, y, u0 + 1.0f, v0);
                    vertex(x + w, y + h, u0 + 1.0f, v0 + 1.0f);
                }

                std::vector<uint8_t> background(static_cast<size_t>(kWidth * kHeight * bytes));
                for (size_t i = 0; i < background.size(); ++i)
                {
                    // The unused byte of 32-bit pixels reads as set.
                    background[i] = bytes == 4 && i % 4 == 3 ? 0xFF : static_cast<uint8_t>(next());
                }
                // Blending reads what is already there, so each pass needs its own copy of the
                // same background.
                std::vector<uint8_t> drawn[2] = {background, background};
                for (int pass = 0; pass < 2; ++pass)
                {
                    state.target = {drawn[pass].data(), kWidth * bytes, kWidth, kHeight, target};
                    (pass == 0 ? RasterDraw : RasterDrawGeneral)(state, type, vertices.data(),
                                                                 static_cast<DWORD>(vertices.size()));
                }
                // Whole buffers are compared, so a stray write outside the shape fails as well.
                ASSERT_EQ(drawn[1], drawn[0]) << "round " << round;
                changed += drawn[0] != background ? 1 : 0;
            }
            // Not all 60 rounds can be expected to count: a shape may miss the target or have
            // alpha 0 throughout.
            EXPECT_GT(changed, 30) << "the primitives drew";
        }
    }
}

} // namespace
