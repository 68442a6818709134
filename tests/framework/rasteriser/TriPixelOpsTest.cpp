/*
 * Checks the one-pixel blend, pack, clamp and divide operations in two ways. Tables of worked
 * values pin exact results, while nested loops walk whole ranges of alpha, source and destination
 * and rebuild the expected pixel one channel at a time with plain integer arithmetic. Since every
 * channel is computed alone and joined afterwards, a blend that handles several channels in one
 * word is caught if a carry crosses from one into the next. The loops also assert the headroom
 * that rules such a carry out.
 */
#include "framework/rasteriser/TriPixelOps.h"

#include <cstdint>
#include <gtest/gtest.h>

#include "framework/rasteriser/TriDivide.h"

using namespace Tern;

namespace
{

// Tries each divisor from 1 to 256 with each n below kTriDivideLimit, so no rounding error can
// hide between samples. Zero is not tried as a divisor; the 8888 tests below expect the
// destination back when the output alpha sum is zero. FAIL leaves the test at the first mismatch
// instead of printing a line per wrong pair.
TEST(TriDivide, MatchesDivisionForEveryBlendSum)
{
    for (uint32_t x = 1; x <= 256; ++x)
    {
        for (uint32_t n = 0; n < kTriDivideLimit; ++n)
        {
            if (TriDivide(n, x) != n / x)
            {
                FAIL() << n << " / " << x << " gave " << TriDivide(n, x);
            }
        }
    }
}

// The alpha travels in its own argument: the top byte of color is zero in every row, so a blend
// that read its alpha from there would miss the expected values.
struct BlendCase
{
    const char* name;
    uint32_t (*blend)(uint32_t color, uint32_t a, uint32_t dest);
    uint32_t color;
    uint32_t a;
    uint32_t dest;
    uint32_t mask; // the bits the case is about
    // Compared after masking, so it must have no bits outside mask.
    uint32_t expected;
};

// White at alpha 128 over white in 888 is (255 * 128) >> 8 = 127 plus (255 * 127) >> 8 = 126,
// giving 253 or 0xFD. In 565 the destination weight is (255 - 128) >> 3 = 15, so red is 15 + ((31
// * 15) >> 5) = 29 and green 31 + ((63 * 15) >> 5) = 60, packed as 0xEF9D. Each product is rounded
// down on its own, which is why even black at alpha 0 darkens white, to 0xF7BE.
const BlendCase kBlendCases[] = {
    {"888_white_half_onto_clear", BlendPixel888, 0xFFFFFF, 128, 0x00000000, 0xFFFFFF, 0x7F7F7F},
    {"888_white_half_onto_black", BlendPixel888, 0xFFFFFF, 128, 0xFF000000, 0xFFFFFF, 0x7F7F7F},
    {"888_white_half_onto_white", BlendPixel888, 0xFFFFFF, 128, 0x00FFFFFF, 0xFFFFFF, 0xFDFDFD},
    {"888_white_half_onto_white_ff", BlendPixel888, 0xFFFFFF, 128, 0xFFFFFFFF, 0xFFFFFF, 0xFDFDFD},
    {"888_white_240_onto_white", BlendPixel888, 0xFFFFFF, 240, 0xFFFFFFFF, 0xFFFFFF, 0xFDFDFD},
    {"888_white_239_onto_white", BlendPixel888, 0xFFFFFF, 239, 0xFFFFFFFF, 0xFFFFFF, 0xFDFDFD},
    {"888_fourth_byte_set", BlendPixel888, 0x123456, 100, 0x00000000, 0xFF000000, 0xFF000000},
    {"565_white_half_onto_black", TriPixel565::Blend, 0xFFFFFF, 128, 0x0000, 0xFFFF, 0x7BEF},
    {"565_white_half_onto_white", TriPixel565::Blend, 0xFFFFFF, 128, 0xFFFF, 0xFFFF, 0xEF9D},
    {"565_white_239_onto_white", TriPixel565::Blend, 0xFFFFFF, 239, 0xFFFF, 0xFFFF, 0xF7DE},
    {"565_black_0_onto_white", TriPixel565::Blend, 0x000000, 0, 0xFFFF, 0xFFFF, 0xF7BE},
    {"555_white_239_onto_black", TriPixel555::Blend, 0xFFFFFF, 239, 0x0000, 0xFFFF, 0x77BD},
    {"555_white_239_onto_white", TriPixel555::Blend, 0xFFFFFF, 239, 0x7FFF, 0xFFFF, 0x7BDE},
    {"555_white_half_onto_black", TriPixel555::Blend, 0xFFFFFF, 128, 0x0000, 0xFFFF, 0x3DEF},
    {"555_white_half_onto_white", TriPixel555::Blend, 0xFFFFFF, 128, 0x7FFF, 0xFFFF, 0x77BD},
    {"555_top_bit_ignored", TriPixel555::Blend, 0xFFFFFF, 128, 0xFFFF, 0xFFFF, 0x77BD},
    {"555_top_bit_alone", TriPixel555::Blend, 0xFFFFFF, 128, 0x8000, 0xFFFF, 0x3DEF},
    {"555_black_0_onto_white", TriPixel555::Blend, 0x000000, 0, 0x7FFF, 0xFFFF, 0x7BDE},
    {"8888_red_half_onto_blue", BlendPixel8888, 0xFF0000, 128, 0xFF0000FF, 0xFFFFFFFF, 0xFF7F007F},
    {"8888_nothing_over_nothing_kept", BlendPixel8888, 0xFFFFFF, 0, 0x00ABCDEF, 0xFFFFFFFF, 0x00ABCDEF},
    {"8888_premultiplied_saturates", BlendPremultipliedPixel8888, 0x010101, 1, 0x00000000, 0xFFFFFFFF,
     0x00FFFFFF},
};

class TriBlendWorkedValues : public ::testing::TestWithParam<BlendCase>
{
};

// The 8888 rows follow from x = 256 - (((256 - dA) * (256 - a)) >> 8), where dA is the destination
// alpha. With both alphas 0, x is 0 and the destination comes back unchanged. The premultiplied
// row has a = 1 and dA = 0, so x = 1: each channel would be 256 and is held at 255, while the top
// byte is x - 1 = 0.
TEST_P(TriBlendWorkedValues, Matches)
{
    const BlendCase& c = GetParam();
    EXPECT_EQ(c.blend(c.color, c.a, c.dest) & c.mask, c.expected)
        << std::hex << "got 0x" << (c.blend(c.color, c.a, c.dest) & c.mask);
}

// Each row becomes a test named after its name field. GoogleTest requires such names to be unique
// and made of letters, digits and underscores, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, TriBlendWorkedValues, ::testing::ValuesIn(kBlendCases),
                         [](const ::testing::TestParamInfo<BlendCase>& info)
                         { return std::string(info.param.name); });

TEST(TriPack, WorkedValues)
{
    // 0x80 keeps its top five bits as 16 and its top six as 32: (16 << 11) | (32 << 5) | 16 =
    // 0x8410. The source's top byte does not show up in the result.
    EXPECT_EQ(TriPixel565::Opaque(0x80808080), 0x8410u);
    EXPECT_EQ(TriPixel565::Opaque(0xFFFFFFFF), 0xFFFFu);
    EXPECT_EQ(TriPixel555::Opaque(0xFF123456), 0x08CAu);
    EXPECT_EQ(TriPixel555::Opaque(0xFFFFFFFF), 0x7FFFu);
    // The channel forms take each channel with its integer part in bits 16 to 23, as interpolants
    // hold it, so 0xFF0000 is a full 255.
    EXPECT_EQ(TriPixel565::OpaqueChannels(0xFF0000, 0xFF0000, 0xFF0000), 0xFFFFu);
    EXPECT_EQ(TriPixel555::OpaqueChannels(0xFFFFFF, 0xFFFFFF, 0xFFFFFF), 0x7FFFu);
    EXPECT_EQ(PackChannels8888(0x120000, 0x340000, 0x560000), 0xFF123456u);
}

// The argument is unsigned but read as signed: a set top bit means below zero and clamps to 0. The
// upper limit is 0xFFFFFF, so the integer part never passes 255 and the fraction of an in-range
// value survives.
TEST(TriClampInterpolant, HoldsInterpolantsInRange)
{
    EXPECT_EQ(ClampInterpolant(0xFFFFFFFF), 0u); // just below zero
    EXPECT_EQ(ClampInterpolant(0x80000000), 0u);
    EXPECT_EQ(ClampInterpolant(0x01000000), 0xFFFFFFu);
    EXPECT_EQ(ClampInterpolant(0x00F00001), 0xF00001u);
}

// Per channel, sources no brighter than these are the worst case for a carry.
struct Blend16Form
{
    const char* name;
    uint32_t (*blend)(uint32_t, uint32_t, uint32_t);
    // Chooses both the brightest source to try and the way the expected source term is formed.
    bool premultiplied;
    uint32_t redShift, greenShift;
    uint32_t redBits, greenBits;
};

TEST(TriBlend16, NoCarryOverEveryAlphaAndDestination)
{
    const Blend16Form forms[] = {
        {"565", TriPixel565::Blend, false, 11, 5, 5, 6},
        {"565 premultiplied", TriPixel565::BlendPremultiplied, true, 11, 5, 5, 6},
        {"555", TriPixel555::Blend, false, 10, 5, 5, 5},
        {"555 premultiplied", TriPixel555::BlendPremultiplied, true, 10, 5, 5, 5},
    };
    for (const Blend16Form& f : forms)
    {
        // The strict limits below need a stop before 248, where a premultiplied source gives 248
        // >> 3 = 31, the five-bit maximum itself.
        for (uint32_t a = 0; a <= 240; ++a)
        {
            // The brightest source the form allows: white, or white
            // premultiplied by a.
            const uint32_t s = f.premultiplied ? a : 255;
            const uint32_t color = (s << 16) | (s << 8) | s;
            // The destination weight has five bits, which is why its products are shifted by 5
            // below.
            const uint32_t inv = (255 - a) >> 3;
            const uint32_t redMax = (1u << f.redBits) - 1;
            const uint32_t greenMax = (1u << f.greenBits) - 1;
            for (uint32_t d = 0; d < 0x10000; ++d)
            {
                const uint32_t dr = (d >> f.redShift) & redMax;
                const uint32_t dg = (d >> f.greenShift) & greenMax;
                const uint32_t db = d & 0x1F;
                // A straight source times alpha is a 16-bit product, of which the top redBits are
                // kept. A premultiplied source already contains alpha and only loses its low bits.
                const uint32_t sr = f.premultiplied ? s >> (8 - f.redBits) : (s * a) >> (16 - f.redBits);
                const uint32_t sg = f.premultiplied ? s >> (8 - f.greenBits) : (s * a) >> (16 - f.greenBits);
                const uint32_t sb = f.premultiplied ? s >> 3 : (s * a) >> 11;
                const uint32_t r = sr + ((dr * inv) >> 5);
                const uint32_t g = sg + ((dg * inv) >> 5);
                const uint32_t b = sb + ((db * inv) >> 5);
                const uint32_t expected = (r << f.redShift) | (g << f.greenShift) | b;
                const uint32_t got = f.blend(color, a, d);
                // Each sum must stay below its field's maximum, not just fit. For straight 565
                // white at 239 over white, red is 29 + 1 = 30 against 31.
                if (r >= redMax || g >= greenMax || b >= 31 || got != expected)
                {
                    FAIL() << f.name << " a=" << a << " d=0x" << std::hex << d << " got 0x" << got
                           << " want 0x" << expected;
                }
            }
        }
    }
}

TEST(TriBlend888, NeverCarriesForAnyAlpha)
{
    for (uint32_t a = 0; a <= 255; ++a)
    {
        // Steps of 3 still reach both 0 and 255.
        for (uint32_t c = 0; c <= 255; c += 3)
        {
            for (uint32_t d = 0; d <= 255; ++d)
            {
                const uint32_t expected = ((c * a) >> 8) + ((d * (255 - a)) >> 8);
                const uint32_t got =
                    BlendPixel888((c << 16) | (c << 8) | c, a, 0xFF000000 | (d << 16) | (d << 8) | d);
                // The sum cannot pass 254, since each product is shifted down separately: at a =
                // 255, white gives 254 and the destination adds 0.
                if (expected > 254 || got != (0xFF000000 | (expected << 16) | (expected << 8) | expected))
                {
                    FAIL() << "a=" << a << " c=" << c << " d=" << d << std::hex << " got 0x" << got;
                }
            }
        }
    }
}

// The straight 8888 blend divides by the output alpha; its quotients must fit
// a byte without the saturation (kept for the premultiplied form), and no
// channel may disturb another.
TEST(TriBlend8888, StraightQuotientsFitEveryChannel)
{
    for (uint32_t a = 0; a <= 255; ++a)
    {
        for (uint32_t dA = 0; dA <= 255; ++dA)
        {
            // Zero only when a and dA are both 0; the smallest other value is 1.
            const uint32_t x = 256 - (((256 - dA) * (256 - a)) >> 8);
            for (uint32_t s = 0; s <= 255; s += 5)
            {
                // Red and blue are full and green is empty, so anything spilling out of blue or
                // red's share shows up in a neighbour.
                const uint32_t dest = (dA << 24) | 0x00FF00FF;
                const uint32_t got = BlendPixel8888((s << 16) | (s << 8) | s, a, dest);
                if (x == 0)
                {
                    ASSERT_EQ(got, dest);
                    continue;
                }
                const uint32_t sourceTerm = ((s * a) >> 8) * 256;
                // With a = 128, dA = 128 and s = 255, x is 192 and full is (127 * 128 + 127 * 256)
                // / 192 = 254. Green gets 32512 / 192 = 169, and the top byte is 191.
                const uint32_t full = (((255 * dA) >> 8) * (256 - a) + sourceTerm) / x;
                const uint32_t none = sourceTerm / x;
                const uint32_t expected = ((x - 1) << 24) | (full << 16) | (none << 8) | full;
                if (full > 255 || got != expected)
                {
                    FAIL() << "a=" << a << " dA=" << dA << " s=" << s << std::hex << " got 0x" << got
                           << " want 0x" << expected;
                }
            }
        }
    }
}

} // namespace
