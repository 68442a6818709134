// The blit rows that take several pixels per step against their one-pixel
// forms, and the blits that use them against the pixel arithmetic: every
// wide step must give the very same pixels.

#include "framework/graphics/BlitSpans.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "framework/graphics/ImageServices.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/RowWalks.h"
#include "tests/framework/graphics/RowShapes.h"
#include "tests/framework/graphics/SurfaceDrawSupport.h"

namespace
{

using namespace Tern;

// The row functions and the one-pixel forms get this same table, so a mismatch comes from their
// arithmetic and not from different clamping data.
const uint8_t* Saturation()
{
    return ImageServices::DefaultSaturationTable();
}

// Runs AddRow and AddRowScalar on identical inputs for each combination of destination offset,
// source offset and length that ForEveryRowShape supplies. The one-pixel form is the reference, so
// a change to the additive arithmetic has to be made in both forms to keep this passing.
template <bool White, bool HasAlpha> void CheckAddRowOnRandomRows(std::mt19937& random)
{
    SCOPED_TRACE(testing::Message() << (White ? "white" : "tinted") << (HasAlpha ? " with alpha" : ""));
    int alpha = 0;
    ForEveryRowShape(
        [&](int dAlign, int sAlign, int length)
        {
            const uint32_t scale[3] = {uint32_t(random() % 256), uint32_t(random() % 256),
                                       uint32_t(random() % 256)};
            std::vector<uint32_t> source = RandomPixels(random, 72);
            // Every alpha turns up at the start of a row as well as at random.
            source[size_t(sAlign)] = (source[size_t(sAlign)] & 0xFFFFFFu) | uint32_t(alpha++ % 256) << 24;
            std::vector<uint32_t> wide = RandomPixels(random, 72);
            std::vector<uint32_t> one = wide;
            AddRow<White, HasAlpha>(wide.data() + dAlign, source.data() + sAlign, length, scale,
                                    Saturation());
            AddRowScalar<White, HasAlpha>(one.data() + dAlign, source.data() + sAlign, length, scale,
                                          Saturation());
            // All 72 pixels are compared, not just the row, so a wide step that writes before the
            // first pixel or past the last one also fails.
            ASSERT_EQ(one, wide);
        });
}

TEST(BlitSpansTest, MemoryAddRowsMatchTheOnePixelFormOnRandomRows)
{
    // The fixed seed makes a failure repeatable. The four calls share one generator by reference,
    // so each continues the sequence where the previous one stopped, and reordering them changes
    // the pixels they see.
    std::mt19937 random(22);
    CheckAddRowOnRandomRows<true, true>(random);
    CheckAddRowOnRandomRows<true, false>(random);
    CheckAddRowOnRandomRows<false, true>(random);
    CheckAddRowOnRandomRows<false, false>(random);
}

// Each colour weight against every channel value and alpha: red and green
// take k x c x a / 65536 from a high multiply, blue divides twice.
TEST(BlitSpansTest, TintedAddRowMatchesForEveryWeightValueAndAlpha)
{
    // One pixel for each pair of alpha and channel value. Red is c, green 255 - c and blue c ^
    // 0x5A, each a reordering of 0..255, so all three channels meet each value at each alpha. For
    // a = 2 and c = 16 the pixel at index 528 is 0x0210EF4A.
    std::vector<uint32_t> source(256 * 256);
    for (uint32_t a = 0; a < 256; ++a)
    {
        for (uint32_t c = 0; c < 256; ++c)
        {
            source[a * 256 + c] = a << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5A);
        }
    }
    for (uint32_t k = 0; k < 256; ++k)
    {
        // As k runs over 0..255 each of the three weights also takes all 256 values, while the
        // channels of one pass get different weights, so mixing up two channels shows.
        const uint32_t scale[3] = {k, 255 - k, k ^ 0x33};
        std::vector<uint32_t> wide(source.size(), 0xFF102030u);
        std::vector<uint32_t> one = wide;
        AddRow<false, true>(wide.data(), source.data(), int(source.size()), scale, Saturation());
        AddRowScalar<false, true>(one.data(), source.data(), int(source.size()), scale, Saturation());
        ASSERT_EQ(one, wide) << "weight " << k;
        // The first pass has already added to both rows. They go back to the same start colour so
        // that the pass without alpha begins from known values and not from sums that may be
        // saturated.
        wide.assign(source.size(), 0xFF102030u);
        one = wide;
        AddRow<false, false>(wide.data(), source.data(), int(source.size()), scale, Saturation());
        AddRowScalar<false, false>(one.data(), source.data(), int(source.size()), scale, Saturation());
        ASSERT_EQ(one, wide) << "weight " << k << " without alpha";
    }
}

// ---- Surfaces ----

// A channel layout and its clamp tables, entry i = min(i, max).
class Layout
{
public:
    // Derives each channel from its mask: the zero bits below it give the shift, the run of ones
    // gives the width. Green of 565, 0x7E0, has shift 5 and 6 bits, so its maximum is 63. A mask
    // must be non-zero, or the first loop finds no set bit to stop at, and it must be one unbroken
    // run of ones below bit 31, so that no shift reaches the full width of the type.
    Layout(const char* name, int bitCount, const uint32_t masks[3]) : mName(name), mBitCount(bitCount)
    {
        for (int c = 0; c < 3; ++c)
        {
            int shift = 0;
            while (((masks[c] >> shift) & 1u) == 0)
            {
                ++shift;
            }
            int bits = 0;
            while (((masks[c] >> (shift + bits)) & 1u) != 0)
            {
                ++bits;
            }
            const int max = (1 << bits) - 1;
            // The table is indexed by the sum of two channel values, which is at most 2 x max, so
            // it needs 2 x max + 1 entries. For a 5-bit channel that is 63 entries, 0 to 62, of
            // which those from 31 up all hold 31.
            for (int i = 0; i <= 2 * max; ++i)
            {
                mClamp[c].push_back(i < max ? i : max);
            }
            // The pointer is taken after the table is complete, since a later push_back could move
            // its storage. It refers to this object's own vector, so a copied Layout would still
            // point at the tables of the one it was copied from. Pass layouts by reference and
            // keep them alive while their channels are in use.
            mChannels[c] = PixelChannel{masks[c], shift, bits, mClamp[c].data()};
        }
    }

    const char* mName;
    int mBitCount;
    std::vector<int32_t> mClamp[3];
    PixelChannel mChannels[3];
};

// The masks are listed in the order red, green, blue, which is the order of the channel indices
// and of the scale arrays. The BGR set has red in the low byte, so it catches code that takes a
// channel's position for granted.
const uint32_t kMasks888[3] = {0xFF0000u, 0xFF00u, 0xFFu};
const uint32_t kMasksBgr888[3] = {0xFFu, 0xFF00u, 0xFF0000u};
const uint32_t kMasks565[3] = {0xF800u, 0x7E0u, 0x1Fu};
const uint32_t kMasks555[3] = {0x7C00u, 0x3E0u, 0x1Fu};
const uint32_t kMasks444[3] = {0xF00u, 0xF0u, 0xFu};

// Compares NativeAddRow with its one-pixel form for one surface layout. Pixel is the surface's
// storage type and must be wide enough for the layout's masks. The caller also states whether the
// wide path should be chosen, since matching pixels alone would not show that the row had quietly
// gone one pixel at a time.
template <typename Pixel, bool White>
void CheckNativeAddRow(const Layout& layout, bool expectWide, std::mt19937& random)
{
    SCOPED_TRACE(testing::Message() << layout.mName << (White ? " white" : " tinted"));
    const uint32_t someScale[3] = {200, 100, 50};
    // The extra parentheses are needed: the preprocessor would otherwise split the macro argument
    // at the comma between the template arguments.
    EXPECT_EQ(expectWide, (NativeAddRow<Pixel, White>(layout.mChannels, someScale).IsWide()));
    ForEveryRowShape(
        [&](int dAlign, int sAlign, int length)
        {
            const uint32_t scale[3] = {uint32_t(random() % 256), uint32_t(random() % 256),
                                       uint32_t(random() % 256)};
            // The weights are fixed when the adder is constructed, so each row shape with new
            // random weights needs a new adder.
            const NativeAddRow<Pixel, White> add(layout.mChannels, scale);
            const std::vector<uint32_t> native = RandomPixels(random, 72);
            const std::vector<uint32_t> start = RandomPixels(random, 72);
            // With 16-bit pixels this conversion keeps the low half of each random value. Bits
            // outside the layout's masks, such as bit 15 in 555, are therefore random too, and
            // both forms must treat them alike.
            std::vector<Pixel> wide(start.begin(), start.end());
            std::vector<Pixel> one = wide;
            add(wide.data() + dAlign, native.data() + sAlign, length);
            AddNativeRowScalar<Pixel, White>(one.data() + dAlign, native.data() + sAlign, length,
                                             layout.mChannels, scale);
            ASSERT_EQ(one, wide);
        });
}

TEST(BlitSpansTest, SurfaceAddRowsMatchTheOnePixelFormOnRandomRows)
{
    std::mt19937 random(565);
    const Layout rgb888("888", 32, kMasks888);
    const Layout bgr888("BGR 888", 32, kMasksBgr888);
    const Layout rgb565("565", 16, kMasks565);
    const Layout rgb555("555", 16, kMasks555);
    const Layout rgb444("444", 16, kMasks444);
    // Masks that are not whole bytes in 32-bit pixels go one pixel at a time.
    const Layout narrowIn32("565 in 32 bits", 32, kMasks565);
#if defined(KRV_BLIT_SPANS_SSE2)
    // Wide steps are expected only when the SSE2 path is compiled in. Without it the same
    // comparisons still run, with IsWide expected to be false for each layout.
    const bool wide = true;
#else
    const bool wide = false;
#endif
    CheckNativeAddRow<uint32_t, true>(rgb888, wide, random);
    CheckNativeAddRow<uint32_t, false>(rgb888, wide, random);
    CheckNativeAddRow<uint32_t, true>(bgr888, wide, random);
    CheckNativeAddRow<uint32_t, false>(bgr888, wide, random);
    CheckNativeAddRow<uint32_t, true>(narrowIn32, false, random);
    for (const Layout* layout : {&rgb565, &rgb555, &rgb444})
    {
        CheckNativeAddRow<uint16_t, true>(*layout, wide, random);
        CheckNativeAddRow<uint16_t, false>(*layout, wide, random);
    }
}

// Every destination channel against every native one, whole bytes.
TEST(BlitSpansTest, SurfaceAddRowSaturatesEveryBytePair)
{
    // For each destination value d and native value n the pairs are (d, n) in red, (d, 255 - n) in
    // green and (255 - d, n ^ 0xA5) in blue, so each channel meets all 65536 pairs. With d = 200
    // and n = 100, red is 300 and must stop at 255, while blue is 55 + 193 = 248 and must not be
    // clamped.
    const Layout rgb888("888", 32, kMasks888);
    std::vector<uint32_t> native(256 * 256);
    std::vector<uint32_t> start(native.size());
    for (uint32_t d = 0; d < 256; ++d)
    {
        for (uint32_t n = 0; n < 256; ++n)
        {
            native[d * 256 + n] = 0x80000000u | n << 16 | (255 - n) << 8 | (n ^ 0xA5);
            start[d * 256 + n] = 0xFF000000u | d << 16 | d << 8 | (255 - d);
        }
    }
    const uint32_t scale[3] = {255, 128, 1};
    std::vector<uint32_t> wide = start;
    std::vector<uint32_t> one = start;
    NativeAddRow<uint32_t, true>(rgb888.mChannels, scale)(wide.data(), native.data(), int(native.size()));
    AddNativeRowScalar<uint32_t, true>(one.data(), native.data(), int(native.size()), rgb888.mChannels,
                                       scale);
    EXPECT_EQ(one, wide);
    // Both rows are put back to the start before the tinted pass; the white pass has already
    // pushed many of their channels to the maximum.
    wide = start;
    one = start;
    NativeAddRow<uint32_t, false>(rgb888.mChannels, scale)(wide.data(), native.data(), int(native.size()));
    AddNativeRowScalar<uint32_t, false>(one.data(), native.data(), int(native.size()), rgb888.mChannels,
                                        scale);
    EXPECT_EQ(one, wide);
}

// A 16-bit surface keeps the low half of each native pixel.
TEST(BlitSpansTest, NativeCopyRowsMatchTheOnePixelFormOnRandomRows)
{
    std::mt19937 random(16);
    ForEveryRowShape(
        [&](int dAlign, int sAlign, int length)
        {
            // The upper halves are random, which matters when 32-bit values are packed to 16:
            // 0x00018000 must be stored as 0x8000, where a saturating pack would give 0xFFFF.
            const std::vector<uint32_t> native = RandomPixels(random, 72);
            const std::vector<uint32_t> start = RandomPixels(random, 72);
            std::vector<uint16_t> wide(start.begin(), start.end());
            std::vector<uint16_t> one = wide;
            CopyNativeRow(wide.data() + dAlign, native.data() + sAlign, length);
            CopyNativeRowScalar(one.data() + dAlign, native.data() + sAlign, length);
            ASSERT_EQ(one, wide);
            // The same native pixels are copied at full width, so the 32-bit overload must keep
            // the upper half that the 16-bit one drops.
            std::vector<uint32_t> wide32 = start;
            std::vector<uint32_t> one32 = start;
            CopyNativeRow(wide32.data() + dAlign, native.data() + sAlign, length);
            CopyNativeRowScalar(one32.data() + dAlign, native.data() + sAlign, length);
            ASSERT_EQ(one32, wide32);
        });
}

// Runs for which the test holds are handed on with the joining runs after
// them; the others one by one; damaged entries still cover the row once.
TEST(BlitSpansTest, JoinedRunsCoverTheRowOnce)
{
    // The run lengths are read only where a run starts, and each visit is a start column with a
    // length. The vectors are compared whole, so the order of the visits counts as well as their
    // extent.
    struct Case
    {
        const char* name;
        std::vector<uint8_t> runs;
        std::vector<bool> joins; // per pixel
        std::vector<std::pair<int, int>> visits;
    };
    // In the second case the run at 0 has length 2 and its pixel joins, but the run at 2 does not,
    // so (0, 2) is handed on alone. Column 2 follows as (2, 1), and column 3 starts a new joined
    // stretch (3, 2). A zero entry has to advance by one pixel, or the walk would never move on,
    // and the entry 9 is cut to the 3 pixels of its row.
    const Case cases[] = {
        {"two joining runs", {2, 1, 3, 2, 1}, {1, 1, 1, 1, 1}, {{0, 5}}},
        {"a run that does not join ends it", {2, 1, 1, 2, 1}, {1, 1, 0, 1, 1}, {{0, 2}, {2, 1}, {3, 2}}},
        {"runs that do not join stay apart", {1, 1, 2, 1}, {0, 0, 0, 0}, {{0, 1}, {1, 1}, {2, 2}}},
        {"zero entries count one pixel", {0, 0, 1}, {1, 1, 1}, {{0, 3}}},
        {"a run past the row is cut", {9, 8, 7}, {1, 1, 1}, {{0, 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, int>> visits;
        ForEachJoinedRun(
            c.runs.data(), 0, int(c.runs.size()), [&](int i) { return bool(c.joins[size_t(i)]); },
            [&](int i, int run) { visits.emplace_back(i, run); });
        EXPECT_EQ(c.visits, visits);
    }
}

// ---- The blits ----

// A sprite with black and transparent stretches among coloured ones, so the
// additive runs start and stop at every offset.
std::vector<uint32_t> StripedSprite(std::mt19937& random, int width, int height)
{
    std::vector<uint32_t> pixels = RandomPixels(random, size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        // Bands are five pixels wide and move by one band per row. In row 0, columns 0-4 are band
        // 0 and lose their colour but keep their alpha, columns 5-9 are band 1 and become opaque,
        // and columns 10-14 keep their random pixels. Row 1 begins with band 1, so the edges
        // between kinds fall in different places from row to row.
        const size_t band = (i % size_t(width)) / 5 + i / size_t(width);
        if (band % 3 == 0)
        {
            pixels[i] &= 0xFF000000u;
        }
        else if (band % 7 == 1)
        {
            pixels[i] = 0xFF000000u | (pixels[i] & 0xFFFFFFu);
        }
    }
    return pixels;
}

// Additive blits into memory images, straight and palettised, plain or
// fast-stretched to twice the width, against AddPixelT on each pixel.
TEST(BlitSpansTest, MemoryAdditiveBlitsAddEachPixel)
{
    std::mt19937 random(7);
    const int width = 41;
    const int height = 5;
    for (const bool stretched : {false, true})
        for (const bool palettised : {false, true})
        {
            for (const Color& color : {Color::White, Color(200, 90, 255, 170)})
            {
                SCOPED_TRACE(testing::Message() << (stretched ? "stretched " : "")
                                                << (palettised ? "palettised " : "") << color.mRed);
                std::vector<uint32_t> pixels = StripedSprite(random, width, height);
                if (palettised)
                {
                    for (uint32_t& p : pixels)
                    {
                        // Two bits remain in each of four channels, so there are at most 4 x 4 x 4
                        // x 4 = 256 different pixels. The mask is applied before SetBits so that
                        // the expected values are computed from the same reduced pixels.
                        p &= 0xC0C0C0C0u; // few enough colours for a palette
                    }
                }
                MemoryImage sprite(nullptr);
                sprite.SetBits(pixels.data(), width, height);
                if (palettised)
                {
                    ASSERT_TRUE(sprite.Palletize());
                }
                const std::vector<uint32_t> background = RandomPixels(random, size_t(60) * 8);
                MemoryImage dest(nullptr);
                dest.SetBits(background.data(), 60, 8);
                // Stretched, the picture is 82 pixels wide and starts at column 3 of a 60-pixel
                // row, so the right side is cut after 57 columns. Unstretched it ends at column 43
                // and fits. The limits in the loops below follow the same cut.
                const int shown = stretched ? 2 * width : width;
                if (stretched)
                {
                    dest.BlitStretched(&sprite, Rect(3, 2, shown, height), Rect(0, 0, width, height),
                                       Rect(0, 0, 60, 8), color, DrawMode::Additive, true);
                }
                else
                {
                    dest.Blit(&sprite, 3, 2, Rect(0, 0, width, height), color, DrawMode::Additive);
                }

                // The expected pixels depend on whether the picture has alpha, so the flag is
                // brought up to date before it picks the arithmetic.
                sprite.ScanAlpha();
                uint32_t scale[3];
                AlphaWeightedChannels(color, scale);
                std::vector<uint32_t> expected = background;
                for (int y = 0; y < height && y + 2 < 8; ++y)
                {
                    for (int x = 0; x < shown && x + 3 < 60; ++x)
                    {
                        uint32_t& d = expected[size_t(y + 2) * 60 + size_t(x + 3)];
                        // At twice the width, destination columns x and x + 1 show the same source
                        // pixel for even x, hence the integer division by two. Rows are not
                        // stretched.
                        const uint32_t s = pixels[size_t(y) * size_t(width) + size_t(stretched ? x / 2 : x)];
                        // The additive forms take their two flags as template arguments, while
                        // here they are known only at run time. WithAddPixel selects the form and
                        // passes it to the lambda, whose parameter is auto for that reason.
                        WithAddPixel(color == Color::White, sprite.mHasAlpha,
                                     [&](auto addPixel) { d = addPixel(d, s, scale, Saturation()); });
                    }
                }
                const uint32_t* const bits = dest.GetBits();
                ASSERT_EQ(expected, std::vector<uint32_t>(bits, bits + expected.size()));
            }
        }
}

// The whole picture blitted at (x, 0), straight or mirrored.
void BlitWhole(Image& screen, MemoryImage& sprite, int x, bool mirrored, const Color& color, DrawMode mode)
{
    // Takes the size from the sprite itself, so nothing of the source is cut. Straight or
    // mirrored, the picture covers the same columns, from x to x + width - 1.
    const Rect whole(0, 0, sprite.mWidth, sprite.mHeight);
    if (mirrored)
    {
        screen.BlitMirrored(&sprite, x, 0, whole, color, mode);
    }
    else
    {
        screen.Blit(&sprite, x, 0, whole, color, mode);
    }
}

// The native pixel made for source pixel `at`, palettised or not.
uint32_t NativeAt(const MemoryImage& sprite, size_t at)
{
    // The native data has one entry per palette colour when the picture has colour indices, and
    // one per pixel otherwise. Call this only once a blit has made that data; the tests assert
    // that the pointer is not null before they use it.
    return sprite.mColorIndices != nullptr ? sprite.mNativeAlphaData[sprite.mColorIndices[at]]
                                           : sprite.mNativeAlphaData[at];
}

// A screen of random opaque pixels; rows gets its rows as stored.
std::unique_ptr<DDImage> OpaqueScreen(SurfaceDrawTest::SurfaceDrawDisplay& display, std::mt19937& random,
                                      int width, int height, std::vector<std::vector<uint32_t>>& rows)
{
    // The backdrop is drawn through an ordinary blit and then read back, because a 16-bit surface
    // does not store the pixels as given. Expected values have to start from the stored words.
    // Rows are appended, so the caller passes an empty vector, and the returned screen belongs to
    // the caller.
    auto screen = display.MakeScreen(width, height, 0);
    std::vector<uint32_t> backdrop = RandomPixels(random, size_t(width) * size_t(height));
    for (uint32_t& p : backdrop)
    {
        p |= 0xFF000000u;
    }
    auto backdropImage = SurfaceDrawTest::MakeSource(width, height, backdrop);
    screen->Blit(backdropImage.get(), 0, 0, Rect(0, 0, width, height), Color::White, DrawMode::Normal);
    for (int y = 0; y < height; ++y)
    {
        rows.push_back(SurfaceDrawTest::SurfaceDrawDisplay::RawRow(*screen, y));
    }
    return screen;
}

// Additive blits into 888, 565 and 555 surfaces, straight, mirrored and
// palettised, tinted or not: each native pixel that is not black added to
// the destination's, channel by channel.
TEST(BlitSpansTest, SurfaceAdditiveBlitsAddEachNativePixel)
{
    using SurfaceDrawTest::SurfaceDrawDisplay;
    std::mt19937 random(888);
    const int width = 37;
    const int height = 3;
    const int screenWidth = 50;
    const struct
    {
        int depth;
        const uint32_t* masks;
    } formats[] = {{SurfaceDrawTest::k888, kMasks888},
                   {SurfaceDrawTest::k565, kMasks565},
                   {SurfaceDrawTest::k555, kMasks555}};
    for (const auto& format : formats)
    {
        // The layout supplies the channels for the reference arithmetic and must describe the same
        // format as the display made from this depth. The two come from one table entry to keep
        // them paired.
        const Layout layout(SurfaceDrawTest::DepthName(format.depth), 0, format.masks);
        SurfaceDrawDisplay display(format.depth);
        for (const bool mirrored : {false, true})
        {
            for (const bool palettised : {false, true})
            {
                for (const Color& color : {Color::White, Color(255, 120, 30, 200)})
                {
                    SCOPED_TRACE(testing::Message()
                                 << layout.mName << (mirrored ? " mirrored" : "")
                                 << (palettised ? " palettised" : "") << " " << color.mGreen);
                    std::vector<uint32_t> pixels = StripedSprite(random, width, height);
                    if (palettised)
                    {
                        for (uint32_t& p : pixels)
                        {
                            p &= 0xC0C0C0C0u;
                        }
                    }
                    auto sprite = SurfaceDrawTest::MakeSource(width, height, pixels);
                    if (palettised)
                    {
                        ASSERT_TRUE(sprite->Palletize());
                    }
                    std::vector<std::vector<uint32_t>> before;
                    auto screen = OpaqueScreen(display, random, screenWidth, height, before);
                    const int x = 5;
                    BlitWhole(*screen, *sprite, x, mirrored, color, DrawMode::Additive);
                    // The native pixels exist only after the blit has converted the sprite, so the
                    // expected rows are worked out afterwards from what was stored before it.
                    ASSERT_NE(nullptr, sprite->mNativeAlphaData);
                    uint32_t scale[3];
                    AlphaWeightedChannels(color, scale);
                    for (int y = 0; y < height; ++y)
                    {
                        std::vector<uint32_t> expected = before[size_t(y)];
                        for (int i = 0; i < width; ++i)
                        {
                            const size_t at = size_t(y) * size_t(width) + size_t(i);
                            const uint32_t n = NativeAt(*sprite, at);
                            // A black native pixel must leave the whole destination word as it
                            // was, including any bits outside the colour channels, so the expected
                            // row skips it instead of adding zero.
                            if ((n & 0xFFFFFFu) == 0)
                            {
                                continue;
                            }
                            // A mirrored picture covers the same 37 columns in reverse: source
                            // column 0 lands on 5 + 36 = 41 and column 36 on 5. Columns 0-4 and
                            // 42-49 are not touched and must still match the row read before the
                            // blit.
                            uint32_t& d = expected[size_t(x + (mirrored ? width - 1 - i : i))];
                            d = color == Color::White
                                    ? AddNativeSaturated(d, n, layout.mChannels)
                                    : AddNativeScaledSaturated(d, n, layout.mChannels, scale);
                        }
                        ASSERT_EQ(expected, SurfaceDrawDisplay::RawRow(*screen, y)) << "row " << y;
                    }
                }
            }
        }
    }
}

// A keyed picture wider than one run, with holes, blitted normally into
// surfaces straight, mirrored and palettised: its opaque pixels' native
// values land, the holes leave the destination.
TEST(BlitSpansTest, KeyedSurfaceBlitsCopyEveryOpaquePixel)
{
    using SurfaceDrawTest::SurfaceDrawDisplay;
    std::mt19937 random(255);
    const int width = 601;
    const int height = 2;
    const int screenWidth = 610;
    for (const int depth : {SurfaceDrawTest::k888, SurfaceDrawTest::k565})
    {
        SurfaceDrawDisplay display(depth);
        for (const bool mirrored : {false, true})
        {
            for (const bool palettised : {false, true})
            {
                SCOPED_TRACE(testing::Message()
                             << SurfaceDrawTest::DepthName(depth) << (mirrored ? " mirrored" : "")
                             << (palettised ? " palettised" : ""));
                std::vector<uint32_t> pixels = RandomPixels(random, size_t(width) * height);
                for (size_t i = 0; i < pixels.size(); ++i)
                {
                    // Holes of one and of several pixels, and stretches longer
                    // than a run.
                    const size_t x = i % size_t(width);
                    // The opaque stretches are columns 0-6, 8-299, 310-598 and the single column
                    // 600. The two long ones have 292 and 289 pixels, more than the 255 that a
                    // one-byte run entry can count, so each needs at least two runs joined without
                    // a gap or an overlap. The hole at 599 leaves an opaque run of one pixel at
                    // the very end of the row.
                    const bool hole = x == 7 || (x >= 300 && x < 310) || x == 599;
                    pixels[i] =
                        (hole ? 0u : 0xFF000000u) | (pixels[i] & (palettised ? 0x00C0C0C0u : 0x00FFFFFFu));
                }
                auto sprite = SurfaceDrawTest::MakeSource(width, height, pixels);
                if (palettised)
                {
                    ASSERT_TRUE(sprite->Palletize());
                }
                // The screen starts with one known value, so a hole that was written to, or a
                // pixel outside columns 3 to 603, shows up as something other than 0x1234.
                auto screen = display.MakeScreen(screenWidth, height, 0x1234);
                const int x = 3;
                BlitWhole(*screen, *sprite, x, mirrored, Color::White, DrawMode::Normal);
                ASSERT_NE(nullptr, sprite->mNativeAlphaData);
                // A 565 surface stores only the low 16 bits of a native pixel. The expected value
                // is cut in the same way before it is compared with the raw row.
                const uint32_t keep = depth == SurfaceDrawTest::k888 ? 0xFFFFFFFFu : 0xFFFFu;
                for (int y = 0; y < height; ++y)
                {
                    std::vector<uint32_t> expected(size_t(screenWidth), 0x1234);
                    for (int i = 0; i < width; ++i)
                    {
                        const size_t at = size_t(y) * size_t(width) + size_t(i);
                        const uint32_t n = NativeAt(*sprite, at);
                        // Source alpha here is either 0 or 255, so this test separates holes from
                        // copied pixels with no blended case in between.
                        if ((pixels[at] >> 24) == 255)
                        {
                            expected[size_t(x + (mirrored ? width - 1 - i : i))] = n & keep;
                        }
                    }
                    ASSERT_EQ(expected, SurfaceDrawDisplay::RawRow(*screen, y)) << "row " << y;
                }
            }
        }
    }
}

// Opaque memory pictures wider than one run, with holes and translucent
// pixels, blitted onto an opaque picture, straight and palettised.
TEST(BlitSpansTest, OpaqueMemoryBlitsCopyEveryOpaquePixel)
{
    std::mt19937 random(600);
    const int width = 530;
    for (const bool palettised : {false, true})
    {
        SCOPED_TRACE(palettised ? "palettised" : "8888");
        std::vector<uint32_t> pixels = RandomPixels(random, size_t(width) * 2);
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            const size_t x = i % size_t(width);
            // Columns 101-399 form an opaque stretch of 299 pixels, longer than one run entry can
            // hold. The transparent pixel at 100 and the five translucent ones at 400-404 force
            // the copy to stop and start again inside the row. With the palette mask there are at
            // most 64 colours and 3 alphas, 192 entries.
            const uint32_t alpha = x == 100 ? 0u : (x >= 400 && x < 405 ? 0x80u : 0xFFu);
            pixels[i] = alpha << 24 | (pixels[i] & (palettised ? 0x00C0C0C0u : 0x00FFFFFFu));
        }
        MemoryImage sprite(nullptr);
        sprite.SetBits(pixels.data(), width, 2);
        if (palettised)
        {
            ASSERT_TRUE(sprite.Palletize());
        }
        // The destination is four pixels wider than the picture, which leaves two untouched
        // columns on each side. It is made opaque because the expected value uses BlendOverOpaque,
        // which is meant for opaque destinations only.
        std::vector<uint32_t> background = RandomPixels(random, size_t(width + 4) * 2);
        for (uint32_t& p : background)
        {
            p |= 0xFF000000u;
        }
        MemoryImage dest(nullptr);
        dest.SetBits(background.data(), width + 4, 2);
        dest.Blit(&sprite, 2, 0, Rect(0, 0, width, 2), Color::White, DrawMode::Normal);
        std::vector<uint32_t> expected = background;
        for (int y = 0; y < 2; ++y)
        {
            for (int i = 0; i < width; ++i)
            {
                const uint32_t s = pixels[size_t(y) * size_t(width) + size_t(i)];
                uint32_t& d = expected[size_t(y) * size_t(width + 4) + size_t(i + 2)];
                d = (s >> 24) == 255 ? s : ((s >> 24) == 0 ? d : BlendOverOpaque(d, s));
            }
        }
        const uint32_t* const bits = dest.GetBits();
        ASSERT_EQ(expected, std::vector<uint32_t>(bits, bits + expected.size()));
    }
}

// A picture blitted onto itself one pixel along either way, added or
// copied (opaque), reads as the one-pixel loops do what they wrote a step
// before.
TEST(BlitSpansTest, BlittingAPictureOntoItselfReadsWhatItWrote)
{
    std::mt19937 random(11);
    for (const DrawMode mode : {DrawMode::Additive, DrawMode::Normal})
    {
        for (const int shift : {-1, 1})
        {
            SCOPED_TRACE(testing::Message() << (mode == DrawMode::Additive ? "additive " : "copy ") << shift);
            std::vector<uint32_t> start = RandomPixels(random, 40);
            // Only an opaque picture is simply copied in normal mode. With translucent pixels the
            // expected loop below would need a blend instead of the plain assignment.
            if (mode == DrawMode::Normal)
            {
                for (uint32_t& p : start)
                {
                    p |= 0xFF000000u;
                }
            }
            MemoryImage image(nullptr);
            image.SetBits(start.data(), 40, 1);
            image.ScanAlpha();
            // The flag is saved before the blit, which overwrites the picture's own pixels; the
            // expected values need the state the blit started from.
            const bool hasAlpha = image.mHasAlpha;
            image.Blit(&image, shift > 0 ? 1 : 0, 0, Rect(shift > 0 ? 0 : 1, 0, 39, 1), Color::White, mode);
            std::vector<uint32_t> expected = start;
            const uint32_t scale[3] = {255, 255, 255};
            // With shift 1, pixel i + 1 reads pixel i, which the step before has just written, so
            // a copy spreads the first pixel over the whole row. With shift -1 each step reads a
            // pixel not yet written, and the row just moves left. A wide step that loads several
            // pixels before storing any would differ in the first case, so both pointers refer to
            // the same expected row on purpose.
            uint32_t* const d = expected.data() + (shift > 0 ? 1 : 0);
            const uint32_t* const s = expected.data() + (shift > 0 ? 0 : 1);
            for (int i = 0; i < 39; ++i)
            {
                WithAddPixel(true, hasAlpha,
                             [&](auto addPixel) {
                                 d[i] = mode == DrawMode::Normal ? s[i]
                                                                 : addPixel(d[i], s[i], scale, Saturation());
                             });
            }
            const uint32_t* const bits = image.GetBits();
            EXPECT_EQ(expected, std::vector<uint32_t>(bits, bits + 40));
        }
    }
}

} // namespace

namespace
{

// Columns a stretch could ask for: runs, repeats and jumps, inside width.
std::vector<int> RandomColumns(std::mt19937& random, int count, int width)
{
    // Columns are independent draws in no order, so neighbouring destination pixels may read far
    // apart or the same source pixel. A count below zero gives an empty list, and width must be
    // above zero because it is the divisor.
    std::vector<int> columns(size_t(count > 0 ? count : 0));
    for (int& c : columns)
    {
        c = int(random() % uint32_t(width));
    }
    return columns;
}

// Destination rows mostly opaque, so the wide steps are taken, with
// translucent pixels here and there.
std::vector<uint32_t> MostlyOpaquePixels(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> pixels = RandomPixels(random, count);
    for (uint32_t& p : pixels)
    {
        // About seven pixels in eight are forced opaque. The rest keep their random alpha, so one
        // row can switch between the opaque and the general blend several times.
        if (random() % 8 != 0)
        {
            p |= 0xFF000000u;
        }
    }
    return pixels;
}

} // namespace

// For every row shape: a random source row starting with a pixel of each
// alpha in turn, a transparent and an opaque one, gathered by random
// columns. draw(destination, source, columns, length) must give blend(dest,
// pixel) for every pixel that is not transparent.
template <typename Blend, typename Draw>
void CheckGatherRows(std::mt19937& random, bool mostlyOpaque, Blend blend, Draw draw)
{
    // Counts row shapes across the whole run, not within one row, so the alpha of the first source
    // pixel steps through 0 to 255 and then begins again.
    int alpha = 0;
    ForEveryRowShape(
        [&](int dAlign, int sAlign, int length)
        {
            std::vector<uint32_t> source = RandomPixels(random, 72);
            source[size_t(sAlign)] = (source[size_t(sAlign)] & 0xFFFFFFu) | uint32_t(alpha++ % 256) << 24;
            source[size_t(sAlign) + 1] &= 0xFFFFFFu;
            source[size_t(sAlign) + 2] |= 0xFF000000u;
            // Columns are counted from the shifted source pointer, so they must stay below 72 -
            // sAlign to remain inside the buffer.
            const std::vector<int> columns = RandomColumns(random, length, 72 - sAlign);
            const std::vector<uint32_t> start =
                mostlyOpaque ? MostlyOpaquePixels(random, 72) : RandomPixels(random, 72);
            std::vector<uint32_t> expected = start;
            for (int i = 0; i < length; ++i)
            {
                const uint32_t p = source[size_t(sAlign + columns[size_t(i)])];
                uint32_t& d = expected[size_t(dAlign + i)];
                // A transparent pixel bypasses the blend, so draw has to leave the destination
                // word exactly as it was, its alpha included, even where the formula might have
                // changed it.
                d = (p >> 24) != 0 ? blend(d, p) : d;
            }
            std::vector<uint32_t> wide = start;
            draw(wide.data() + dAlign, source.data() + sAlign, columns.data(), length);
            ASSERT_EQ(expected, wide);
        });
}

TEST(BlitSpansTest, StretchOverRowsMatchTheOnePixelBlendOnRandomRows)
{
    std::mt19937 random(888);
    const auto blend = [](uint32_t d, uint32_t p) { return BlendOverPixel(d, p); };
    CheckGatherRows(random, true, blend,
                    [](uint32_t* d, const uint32_t* s, const int* columns, int length)
                    { OverGatherRow(d, s, columns, length, false); });
    // The palettised form reads the same pixels through its table.
    std::vector<uint8_t> indices(256);
    // Index i refers to table entry i, so looking up column c yields table entry c. The palettised
    // row can then be checked against the same expected pixels as the direct one.
    for (size_t i = 0; i < indices.size(); ++i)
    {
        indices[i] = uint8_t(i);
    }
    CheckGatherRows(random, true, blend,
                    [&](uint32_t* d, const uint32_t* s, const int* columns, int length)
                    {
                        // Only the entries that this row's columns use are filled, and the others
                        // stay transparent. A lookup at a wrong index is therefore likely to leave
                        // the destination unchanged and show as a mismatch. Columns stay below 72,
                        // well inside the 256 entries.
                        std::vector<uint32_t> table(256, 0);
                        for (int i = 0; i < length; ++i)
                        {
                            table[size_t(columns[i])] = s[columns[i]];
                        }
                        OverGatherRow(d, IndexedRow{indices.data(), table.data()}, columns, length, false);
                    });
}

// Every source alpha against every destination and source channel value,
// on an opaque destination: the 16-bit sums must not wrap.
TEST(BlitSpansTest, StretchOverRowMatchesForEveryAlphaAndChannelPair)
{
    std::vector<int> columns(256);
    std::vector<uint32_t> source(256);
    for (int s = 0; s < 256; ++s)
    {
        columns[size_t(s)] = s;
    }
    for (uint32_t a = 0; a < 256; ++a)
    {
        for (uint32_t s = 0; s < 256; ++s)
        {
            // Red and blue carry s and green carries 255 - s, while the destination has d in red
            // and green and 255 - d in blue. Over the loops each channel meets all 65536 source
            // and destination pairs at each alpha, including both at 255, where a sum is largest.
            source[s] = (a << 24) | (s << 16) | ((255 - s) << 8) | s;
        }
        for (uint32_t d = 0; d < 256; ++d)
        {
            const uint32_t dest = 0xFF000000u | (d << 16) | (d << 8) | (255 - d);
            std::vector<uint32_t> wide(256, dest);
            OverGatherRow(wide.data(), source.data(), columns.data(), 256, false);
            for (uint32_t s = 0; s < 256; ++s)
            {
                const uint32_t expected = a != 0 ? BlendOverPixel(dest, source[s]) : dest;
                // The loops make 256 x 256 x 256 = 16,777,216 comparisons. FAIL returns from the
                // test, so only the first mismatch is reported, with the three values needed to
                // repeat it.
                if (wide[s] != expected)
                {
                    FAIL() << "alpha " << a << " dest " << d << " source " << s << ": " << std::hex << wide[s]
                           << " != " << expected;
                }
            }
        }
    }
}

TEST(BlitSpansTest, StretchNativeOverRowsMatchNativeOverOnRandomRows)
{
    std::mt19937 random(8888);
    const Layout rgb888("888", 32, kMasks888);
    const Layout bgr888("BGR 888", 32, kMasksBgr888);
    EXPECT_TRUE(IsLowBytes888(rgb888.mChannels));
    EXPECT_TRUE(IsLowBytes888(bgr888.mChannels));
    // The temporary Layout lives until the end of the full expression, so its channels are still
    // valid during the call. They must not be kept beyond it.
    EXPECT_FALSE(IsLowBytes888(Layout("565 in 32 bits", 32, kMasks565).mChannels));
    // Red and blue both claim the low byte and nothing covers the third. Each mask is a whole byte
    // by itself, so the check must also require the three to be different.
    const uint32_t twice[3] = {0xFFu, 0xFF00u, 0xFFu};
    EXPECT_FALSE(IsLowBytes888(Layout("twice", 32, twice).mChannels));
    // The destination keeps fully random top bytes here. The reference is NativeOver with the 888
    // channels, and the row function has to match it on the whole 32-bit word, not only on the
    // colour.
    CheckGatherRows(
        random, false, [&](uint32_t d, uint32_t n) { return NativeOver(d, n, rgb888.mChannels); },
        [](uint32_t* d, const uint32_t* n, const int* columns, int length)
        { NativeOverGatherRow888(d, n, 0, columns, length); });
}

// Every native alpha against every destination byte.
TEST(BlitSpansTest, StretchNativeOverRowMatchesForEveryAlphaAndDestinationByte)
{
    const Layout rgb888("888", 32, kMasks888);
    std::vector<int> columns(256);
    std::vector<uint32_t> native(256);
    std::vector<uint32_t> start(256);
    for (uint32_t i = 0; i < 256; ++i)
    {
        columns[i] = int(i);
        // Each of the four bytes, the top one included, runs through all 256 values, so the
        // treatment of the byte outside the colour masks is compared too.
        start[i] = (i << 24) | (i << 16) | ((255 - i) << 8) | (i ^ 0x5A);
    }
    for (uint32_t a = 0; a < 256; ++a)
    {
        for (uint32_t i = 0; i < 256; ++i)
        {
            // Premultiplied, as native pixels are.
            const uint32_t c = i * a / 255;
            native[i] = (a << 24) | (c << 16) | ((a - c) << 8) | (c / 2);
        }
        std::vector<uint32_t> wide = start;
        NativeOverGatherRow888(wide.data(), native.data(), 0, columns.data(), 256);
        for (uint32_t i = 0; i < 256; ++i)
        {
            const uint32_t expected = a == 0 ? start[i] : NativeOver(start[i], native[i], rgb888.mChannels);
            ASSERT_EQ(expected, wide[i]) << "alpha " << a << " pixel " << i;
        }
    }
}

// Fast stretches to twice the size hanging off both sides of 888 and 565
// screens, straight and mirrored: each shown pixel is the native pixel of
// its source column over what was there.
TEST(BlitSpansTest, SurfaceFastStretchesBlendEachShownColumn)
{
    using SurfaceDrawTest::SurfaceDrawDisplay;
    std::mt19937 random(2);
    const int width = 23;
    const int height = 2;
    const int screenWidth = 40;
    const struct
    {
        int depth;
        const uint32_t* masks;
        uint32_t bits;
    } formats[] = {{SurfaceDrawTest::k888, kMasks888, 0xFFFFFFFFu},
                   {SurfaceDrawTest::k565, kMasks565, 0xFFFFu}};
    for (const auto& format : formats)
    {
        const Layout layout(SurfaceDrawTest::DepthName(format.depth), 0, format.masks);
        SurfaceDrawDisplay display(format.depth);
        for (const bool mirrored : {false, true})
        {
            SCOPED_TRACE(testing::Message() << layout.mName << (mirrored ? " mirrored" : ""));
            const std::vector<uint32_t> pixels = StripedSprite(random, width, height);
            auto sprite = SurfaceDrawTest::MakeSource(width, height, pixels);
            std::vector<std::vector<uint32_t>> before;
            auto screen = OpaqueScreen(display, random, screenWidth, height, before);
            // The picture covers columns -7 to 38 of a 40-pixel row, so seven columns are cut on
            // the left and column 39 must stay as it was. Seven is odd, so the visible part begins
            // in the middle of a doubled source pixel: straight, screen column 0 is i = 7 and
            // shows the second half of source column 3.
            const Rect dest(-7, 0, 2 * width, height);
            // The clip rectangle is larger than the screen on each side, so the cut at column 0
            // has to come from the screen's own bounds.
            const Rect all(-100, -100, 400, 400);
            if (mirrored)
            {
                screen->BlitStretchedMirrored(sprite.get(), dest, Rect(0, 0, width, height), all,
                                              Color::White, DrawMode::Normal, true);
            }
            else
            {
                screen->BlitStretched(sprite.get(), dest, Rect(0, 0, width, height), all, Color::White,
                                      DrawMode::Normal, true);
            }
            ASSERT_NE(nullptr, sprite->mNativeAlphaData);
            for (int y = 0; y < height; ++y)
            {
                std::vector<uint32_t> expected = before[size_t(y)];
                for (int i = 0; i < dest.mWidth; ++i)
                {
                    // Mirroring reverses the destination columns and leaves the source step alone.
                    // Here screen column 0 is i = 38, which shows source column 19, so the cut
                    // falls on the other end of the picture.
                    const int x = dest.mX + (mirrored ? dest.mWidth - 1 - i : i);
                    if (x < 0 || x >= screenWidth)
                    {
                        continue;
                    }
                    const uint32_t n = NativeAt(*sprite, size_t(y) * size_t(width) + size_t(i / 2));
                    uint32_t& d = expected[size_t(x)];
                    if ((n >> 24) != 0)
                    {
                        // An opaque native pixel replaces the stored word and a translucent one is
                        // blended by channel, while alpha 0 never gets here. The mask trims both
                        // results to what the surface can store, 16 bits for 565.
                        d = ((n >> 24) == 255 ? n : NativeOver(d, n, layout.mChannels)) & format.bits;
                    }
                }
                ASSERT_EQ(expected, SurfaceDrawDisplay::RawRow(*screen, y)) << "row " << y;
            }
        }
    }
}
