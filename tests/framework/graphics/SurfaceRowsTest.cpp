// The surface rows that blend or add several native pixels per step against
// the pixel arithmetic they stand for, on every row shape and every alpha: the
// wide steps must give the very same pixels.

#include "framework/graphics/SurfaceRows.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "tests/framework/graphics/RowShapes.h"

namespace
{

using namespace Tern;
using namespace RowShapes;

#if defined(KRV_BLIT_SPANS_SSE2)
// What IsWide has to answer for the layouts that have a wide form in this build.
const bool kWide = true;
#else
const bool kWide = false;
#endif

// The layouts, and whether their rows must go several pixels per step.
struct LayoutCase
{
    const char* name;
    int bitCount;
    const uint32_t* masks;
    bool wide;
};

// The last layout keeps 565 channels in 32-bit pixels and expects no wide steps in either build,
// so the one-pixel path of the rows is run even where SSE2 is on.
const LayoutCase kLayouts[] = {
    {"888", 32, kMasks888, kWide}, {"BGR 888", 32, kMasksBgr888, kWide},
    {"565", 16, kMasks565, kWide}, {"555", 16, kMasks555, kWide},
    {"444", 16, kMasks444, kWide}, {"565 in 32 bits", 32, kMasks565, false},
};

// One pixel of each row, as the blits worked before rows: PixelOps alone.
struct OnePixel
{
    const PixelChannel* ch;
    uint32_t tint[3];
    uint32_t colorAlpha;

    uint32_t Over(uint32_t v, uint32_t n, bool skipClear) const
    {
        return skipClear && (n >> 24) == 0 ? v : NativeOver(v, n, ch);
    }

    uint32_t Tint(uint32_t v, uint32_t n, TintBlend blend) const
    {
        if (blend == TintBlend::Replace)
        {
            return TintNative(n, ch, tint);
        }
        // With both alphas 255 the shown share is 255 and the destination keeps 1 part in 256;
        // with both 128 it is 64 and the destination keeps 192.
        const uint32_t shown = ShownAlpha(n >> 24, colorAlpha);
        // OverShown hands v back as it is when nothing shows, while Over still sends such a pixel
        // through the blend with a keep of 256.
        if (blend == TintBlend::OverShown && shown == 0)
        {
            return v;
        }
        return TintNativeOver(v, n, ch, tint, 256 - shown);
    }
};

// Every row kind on random rows of every shape, every alpha turning up.
template <typename Pixel> void CheckRowsOnRandomRows(const LayoutCase& c, std::mt19937& random)
{
    SCOPED_TRACE(c.name);
    const Layout layout(c.name, c.bitCount, c.masks);
    const PixelChannel* ch = layout.mChannels;
    const uint32_t someTint[3] = {1, 2, 3};
    // Without these two checks a row that had fallen back to single steps would still match the
    // reference, and the wide code would go untested.
    EXPECT_EQ(c.wide, (NativeOverRow<Pixel, false>(ch).IsWide()));
    EXPECT_EQ(c.wide, (TintRow<Pixel, TintBlend::Over>(ch, someTint, 9).IsWide()));
    // Counts on across the row shapes, so that short rows too work their way through all 256
    // alphas.
    uint32_t alpha = 0;
    ForEveryRowShape(
        [&](int dAlign, int sAlign, int length)
        {
            OnePixel one{ch,
                         {uint32_t(random() % 256), uint32_t(random() % 256), uint32_t(random() % 256)},
                         uint32_t(random() % 256)};
            std::vector<uint32_t> native = RandomPixels(random, 72);
            for (int i = 0; i < length; ++i)
            {
                native[size_t(sAlign + i)] = (native[size_t(sAlign + i)] & 0xFFFFFFu) | (alpha++ % 256) << 24;
            }
            // Clear and opaque stretches, which the wide steps pass over or
            // copy.
            const int blocks = int(random() % 3);
            for (int i = 0; i < length; ++i)
            {
                // Stretches of 16 pixels are made clear, opaque or left with their counted alpha,
                // and blocks turns the order. With blocks 1, pixels 0-15 are opaque, 16-31 are
                // left alone and 32-47 are clear.
                const int block = (i / 16 + blocks) % 3;
                uint32_t& n = native[size_t(sAlign + i)];
                n = block == 0 ? n & 0xFFFFFFu : (block == 1 ? n | 0xFF000000u : n);
            }
            // Zero words, which an additive stretch passes over.
            native[size_t(sAlign) + random() % 8] = 0;
            // This zero lands 8 to 67 words after the row's start, so 72 words leave room for an
            // sAlign of 4 at most. In a short row it may fall beyond the end.
            native[size_t(sAlign) + 8 + random() % 60] = 0;
            const std::vector<uint32_t> start32 = RandomPixels(random, 72);
            // Narrowing to a 16-bit Pixel keeps the low half of each random word, bits outside the
            // channels included.
            const std::vector<Pixel> start(start32.begin(), start32.end());
            // Runs the row on one copy of the start pixels and the single-pixel form on another.
            // The whole buffers are compared, so a write before dAlign or past length fails too.
            // ASSERT_EQ leaves only this lambda, and the other row kinds are still checked.
            const auto check = [&](const char* name, const auto& row, const auto& pixel)
            {
                SCOPED_TRACE(name);
                std::vector<Pixel> wide = start;
                std::vector<Pixel> expected = start;
                row(wide.data() + dAlign, native.data() + sAlign, length);
                for (int i = 0; i < length; ++i)
                {
                    Pixel& p = expected[size_t(dAlign + i)];
                    StorePixel(p, pixel(uint32_t(p), native[size_t(sAlign + i)]));
                }
                ASSERT_EQ(expected, wide);
            };
            // The flag is captured by value because the returned lambda outlives the parameter;
            // one and the rest stay alive for the whole shape.
            const auto over = [&](bool skipClear)
            { return [&, skipClear](uint32_t v, uint32_t n) { return one.Over(v, n, skipClear); }; };
            const auto tinted = [&](TintBlend blend)
            { return [&, blend](uint32_t v, uint32_t n) { return one.Tint(v, n, blend); }; };
            check("over", NativeOverRow<Pixel, false>(ch), over(false));
            check("over, clear skipped", NativeOverRow<Pixel, true>(ch), over(true));
            check("tinted", TintRow<Pixel, TintBlend::Replace>(ch, one.tint, one.colorAlpha),
                  tinted(TintBlend::Replace));
            check("tinted over", TintRow<Pixel, TintBlend::Over>(ch, one.tint, one.colorAlpha),
                  tinted(TintBlend::Over));
            check("tinted over, unshown skipped",
                  TintRow<Pixel, TintBlend::OverShown>(ch, one.tint, one.colorAlpha),
                  tinted(TintBlend::OverShown));
            // The true form is given the tint as well, but is held against the untinted sum, so it
            // must ignore it.
            const NativeAddRow<Pixel, true> add(ch, one.tint);
            const NativeAddRow<Pixel, false> addTinted(ch, one.tint);
            check(
                "added unless zero",
                [&](Pixel* d, const uint32_t* n, int count) { add.AddUnlessZero(d, n, count); },
                [&](uint32_t v, uint32_t n) { return n == 0 ? v : AddNativeSaturated(v, n, ch); });
            check(
                "tinted, added unless zero",
                [&](Pixel* d, const uint32_t* n, int count) { addTinted.AddUnlessZero(d, n, count); },
                [&](uint32_t v, uint32_t n)
                { return n == 0 ? v : AddNativeScaledSaturated(v, n, ch, one.tint); });
        });
}

TEST(SurfaceRowsTest, RowsMatchTheOnePixelFormOnRandomRows)
{
    // One generator runs through all layouts, so a layout added in the middle changes the random
    // rows of those after it.
    std::mt19937 random(2026);
    for (const LayoutCase& c : kLayouts)
    {
        if (c.bitCount == 32)
        {
            CheckRowsOnRandomRows<uint32_t>(c, random);
        }
        else
        {
            CheckRowsOnRandomRows<uint16_t>(c, random);
        }
    }
}

// Every colour alpha against every source alpha: the shown share divides by
// 255 with a shortcut, and the blend keeps 256 minus it.
TEST(SurfaceRowsTest, TintedOverMatchesForEveryColourAndSourceAlpha)
{
    const Layout rgb888("888", 32, kMasks888);
    const Layout rgb565("565", 16, kMasks565);
    std::vector<uint32_t> native(256);
    for (uint32_t a = 0; a < 256; ++a)
    {
        // The index is the alpha, so 256 pixels hold each source alpha once, with colours that
        // vary along the row. Index 100 gives red 44, green 155 and blue 62.
        native[a] = a << 24 | ((a * 3) & 0xFF) << 16 | (255 - a) << 8 | (a ^ 0x5A);
    }
    for (uint32_t colorAlpha = 0; colorAlpha < 256; ++colorAlpha)
    {
        // The tint moves with the colour alpha, and ch is filled in before each of the two layouts
        // is used.
        OnePixel one{nullptr, {colorAlpha, 255 - colorAlpha, 128}, colorAlpha};
        one.ch = rgb888.mChannels;
        std::vector<uint32_t> wide(256, 0xFF4080C0u);
        std::vector<uint32_t> expected = wide;
        TintRow<uint32_t, TintBlend::OverShown>(rgb888.mChannels, one.tint, colorAlpha)(wide.data(),
                                                                                        native.data(), 256);
        for (size_t i = 0; i < 256; ++i)
        {
            expected[i] = one.Tint(expected[i], native[i], TintBlend::OverShown);
        }
        ASSERT_EQ(expected, wide) << "colour alpha " << colorAlpha;
        one.ch = rgb565.mChannels;
        // 0x8410 is about half strength in each 565 channel: 16, 32 and 16.
        std::vector<uint16_t> narrow(256, 0x8410);
        std::vector<uint16_t> expectedNarrow = narrow;
        TintRow<uint16_t, TintBlend::Over>(rgb565.mChannels, one.tint, colorAlpha)(narrow.data(),
                                                                                   native.data(), 256);
        for (size_t i = 0; i < 256; ++i)
        {
            StorePixel(expectedNarrow[i], one.Tint(expectedNarrow[i], native[i], TintBlend::Over));
        }
        ASSERT_EQ(expectedNarrow, narrow) << "colour alpha " << colorAlpha;
    }
}

#if defined(KRV_BLIT_SPANS_SSE2)
TEST(SurfaceRowsTest, ShownAlphaShortcutDividesExactly)
{
    for (uint32_t colorAlpha = 0; colorAlpha < 256; ++colorAlpha)
    {
        for (uint32_t alpha = 0; alpha < 256; alpha += 8)
        {
            // _mm_store_si128 needs a 16-byte aligned address.
            alignas(16) uint16_t lanes[8];
            _mm_store_si128(
                reinterpret_cast<__m128i*>(lanes),
                ShownAlphaLanes(_mm_setr_epi16(short(alpha), short(alpha + 1), short(alpha + 2),
                                               short(alpha + 3), short(alpha + 4), short(alpha + 5),
                                               short(alpha + 6), short(alpha + 7)),
                                _mm_set1_epi16(short(colorAlpha))));
            for (uint32_t k = 0; k < 8; ++k)
            {
                ASSERT_EQ(ShownAlpha(alpha + k, colorAlpha), lanes[k]) << alpha + k << " x " << colorAlpha;
            }
        }
    }
}
#endif

} // namespace
