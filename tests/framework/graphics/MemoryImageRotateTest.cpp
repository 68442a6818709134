// Rotated blits of memory images against a one-pixel-at-a-time reference:
// every pixel through the edge-clamped reads and the full blend formula.

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "framework/graphics/BilinearSample.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/RotatedSpan.h"
#include "framework/graphics/SourcePixels.h"

using namespace Tern;

namespace
{

// The arguments of one rotated blit, kept together so that the tested call and the reference get
// exactly the same values. The angle is in radians.
struct RotateCall
{
    float x;
    float y;
    Rect srcRect;
    Rect clip;
    Color color;
    DrawMode mode;
    double angle;
    float centerX;
    float centerY;
};

// The rotated blit of source onto dest, pixel by pixel.
void ReferenceRotate(MemoryImage& dest, MemoryImage& source, const RotateCall& c)
{
    double left;
    double top;
    double width;
    double height;
    // The four bounds have values only after RotatedBounds succeeds, so its result must be tested
    // before they are used. A rectangle under 2 pixels in either direction draws nothing, since a
    // bilinear sample needs a 2 x 2 neighbourhood.
    if (!dest.RotatedBounds(c.x, c.y, c.srcRect, c.clip, c.angle, c.centerX, c.centerY, left, top, width,
                            height) ||
        c.srcRect.mWidth < 2 || c.srcRect.mHeight < 2)
    {
        return;
    }
    uint32_t* const bits = dest.GetBits();
    const SourcePixels pixels(&source);
    // White is tested on the colour as given, before clamping. It selects the formulas without a
    // tint, which round differently from a tint of 255.
    const bool white = c.color == Color::White;
    // Clamping comes first because a negative channel would turn into a huge unsigned factor
    // below.
    const Color tint = ClampColor(c.color);
    // Additive draws fold the colour's alpha into the factor: Color(40, 250, 120, 90) gives 90 x
    // 40 / 255 = 14, 88 and 42.
    const uint32_t addFactor[3] = {uint32_t(tint.mAlpha * tint.mRed / 255),
                                   uint32_t(tint.mAlpha * tint.mGreen / 255),
                                   uint32_t(tint.mAlpha * tint.mBlue / 255)};
    // The added 1 lets a channel of 255 multiply by 256, so the later shift by 8 returns the
    // sample unchanged.
    const uint32_t tintFactor[3] = {uint32_t(tint.mRed + 1), uint32_t(tint.mGreen + 1),
                                    uint32_t(tint.mBlue + 1)};
    // Bounds, steps and span ends come from the framework's own helpers. What the reference works
    // out by itself is the reading and blending of each pixel.
    const RotatedSource rotated(c.angle, c.x, c.y, c.centerX, c.centerY);
    // The write further down has no bounds check of its own, so rows and columns are limited to
    // the part of the clip that lies on the image.
    const Rect box = c.clip.Intersection(Rect(0, 0, dest.mWidth, dest.mHeight));
    const int firstX = TruncToInt(left);
    const int firstY = TruncToInt(top);
    // Columns and rows are counted differently: a width of 24.6 gives 23 + 1 = 24 columns, while a
    // height of 20.3 is rounded up to 21 rows. The reference must follow both rules to match at
    // the edges.
    const int64_t columns = int64_t(TruncToInt(width - 1.0)) + 1;
    const int64_t lastX = int64_t(box.mX) + box.mWidth - 1;
    for (int64_t r = 0; r < int64_t(std::ceil(height)); ++r)
    {
        const int64_t destY = firstY + r;
        if (destY < box.mY || destY >= int64_t(box.mY) + box.mHeight)
        {
            continue;
        }
        int64_t u;
        int64_t v;
        // Yields the source position of the row's first column in 16.16 fixed point, relative to
        // the corner of the source rectangle.
        rotated.PositionOf(firstX, destY, u, v);
        // Both ends are inclusive offsets from firstX, not image columns. With the box starting at
        // 3 and firstX at -10, drawing starts at offset 13.
        int64_t first = box.mX > firstX ? box.mX - firstX : 0;
        int64_t last = lastX - firstX < columns - 1 ? lastX - firstX : columns - 1;
        // Narrows the offsets to those whose source position lies in the rectangle. False means
        // the row has none.
        if (!CutRotatedSpan(RotatedSpanEnds::Exact, u, v, rotated.GetStepU(), rotated.GetStepV(),
                            c.srcRect.mWidth, c.srcRect.mHeight, first, last))
        {
            continue;
        }
        for (int64_t i = first; i <= last; ++i)
        {
            // Each position is computed from the start of the row instead of being summed step by
            // step, so a pixel's value does not depend on where the span was cut.
            const int64_t su = u + i * rotated.GetStepU();
            const int64_t sv = v + i * rotated.GetStepV();
            const int64_t px = c.srcRect.mX + (su >> 16);
            const int64_t py = c.srcRect.mY + (sv >> 16);
            // The source rectangle may hang over the picture, as Rect(-3, -2, 30, 26) does on 24 x
            // 20 pixels, and the right and lower neighbours can lie one further out. Clamped reads
            // repeat the edge pixel there.
            BilinearSample sample(su, sv, pixels.Clamped(px, py), pixels.Clamped(px + 1, py),
                                  pixels.Clamped(px, py + 1), pixels.Clamped(px + 1, py + 1));
            // Only tinted normal draws fade the sample. In additive mode alpha is already part of
            // addFactor and would otherwise count twice.
            if (c.mode == DrawMode::Normal && !white)
            {
                sample.Fade(uint32_t(tint.mAlpha));
            }
            const uint32_t weight = sample.TotalWeight();
            // Nothing opaque was sampled, so the destination stays. The exit also protects the
            // division below: with destination alpha 0 and weight 0, k would be 256 - 256 x 256 /
            // 256 = 0.
            if (weight == 0)
            {
                continue;
            }
            uint32_t& d = bits[size_t(destY) * size_t(dest.mWidth) + size_t(firstX + i)];
            uint32_t result = 0;
            for (int ch = 0; ch < 3; ++ch)
            {
                // Red, green and blue sit at shifts 16, 8 and 0.
                const int shift = 16 - 8 * ch;
                uint32_t p = sample.Channel(shift) / 256;
                const uint32_t below = (d >> shift) & 0xFF;
                uint32_t value;
                if (c.mode == DrawMode::Additive)
                {
                    const uint32_t sum = below + (white ? p : p * addFactor[ch] / 256);
                    value = sum < 255 ? sum : 255;
                }
                else
                {
                    p = white ? p : (p * tintFactor[ch]) >> 8;
                    const uint32_t destAlpha = d >> 24;
                    // k is the combined coverage on a scale of 256. Destination alpha 128 and
                    // weight 128 give 256 - 128 x 128 / 256 = 192, and dividing by it turns the
                    // weighted sum back into a plain colour.
                    const uint32_t k = 256 - (256 - destAlpha) * (256 - weight) / 256;
                    // A weight of 251 or more counts as opaque: the sample replaces the
                    // destination and its alpha becomes 255. The cap that follows catches rounding
                    // above 255, which would spill into the next channel.
                    value = weight >= 251 ? p : (p * 256 + (below * destAlpha / 256) * (256 - weight)) / k;
                    value = value < 255 ? value : 255;
                }
                result |= value << shift;
            }
            const uint32_t destAlpha = d >> 24;
            const uint32_t alpha =
                c.mode == DrawMode::Additive
                    ? destAlpha
                    : (weight >= 251 ? 255 : 255 - (256 - destAlpha) * (256 - weight) / 256);
            // Stored only after the loop, because every channel and the alpha are computed from
            // the old destination pixel.
            d = (alpha << 24) | result;
        }
    }
}

// Unless opaque is set, about a quarter of the pixels are made opaque, a quarter fully clear with
// their colour bits kept, and the rest keep a random alpha. Purely random alphas would rarely hit
// 0 or 255, which have branches of their own.
std::vector<uint32_t> RandomPixels(std::mt19937& random, size_t count, bool opaque)
{
    std::vector<uint32_t> pixels(count);
    for (uint32_t& p : pixels)
    {
        p = random();
        // Drawn even when opaque is set, so a call takes the same number of values from the
        // generator either way and later pictures do not shift.
        const uint32_t pick = random() % 4;
        p = opaque || pick == 0 ? (p | 0xFF000000u) : (pick == 1 ? p & 0x00FFFFFFu : p);
    }
    return pixels;
}

} // namespace

// Every mode and colour, plain and palettised sources, opaque and
// translucent destinations, angles and places that reach past the picture,
// the clip and the source's edges.
TEST(MemoryImageRotateTest, RotatedBlitsEqualThePixelByPixelReference)
{
    const RotateCall calls[] = {
        {20.0f, 15.0f, Rect(0, 0, 24, 20), Rect(0, 0, 64, 48), Color::White, DrawMode::Normal, 0.6, 12.0f,
         10.0f},
        {-9.5f, 3.25f, Rect(2, 1, 19, 17), Rect(3, 2, 50, 40), Color(200, 90, 40, 170), DrawMode::Normal, 2.2,
         4.0f, 7.5f},
        {30.0f, 30.0f, Rect(0, 0, 24, 20), Rect(0, 0, 64, 48), Color::White, DrawMode::Additive, -1.1, 20.0f,
         3.0f},
        {5.0f, -6.0f, Rect(-3, -2, 30, 26), Rect(0, 0, 64, 48), Color(40, 250, 120, 90), DrawMode::Additive,
         3.9, 10.0f, 10.0f},
        {40.0f, 20.0f, Rect(4, 4, 2, 2), Rect(0, 0, 64, 48), Color::White, DrawMode::Normal, 0.01, 1.0f,
         1.0f},
    };
    // The standard fixes the sequence of mt19937 for a given seed, so a failing case comes back
    // with the same pictures on each run.
    std::mt19937 random(9);
    // The cases draw something (a 2 x 2 corner may find only clear pixels).
    int changed = 0;
    for (bool palettised : {false, true})
    {
        for (bool opaqueDest : {true, false})
        {
            for (const RotateCall& c : calls)
            {
                SCOPED_TRACE(::testing::Message()
                             << "angle " << c.angle << (palettised ? ", palettised" : "")
                             << (opaqueDest ? ", opaque" : ", translucent") << " destination");
                MemoryImage source(nullptr);
                std::vector<uint32_t> pixels = RandomPixels(random, 24 * 20, false);
                if (palettised)
                {
                    // Picking from a table of 256 entries keeps the picture within 256 distinct
                    // colours, the limit for a palette with 8-bit indices.
                    const std::vector<uint32_t> table = RandomPixels(random, 256, false);
                    for (uint32_t& p : pixels)
                    {
                        p = table[random() % 256];
                    }
                }
                source.SetBits(pixels.data(), 24, 20);
                if (palettised)
                {
                    source.Palletize();
                }
                // Both images start from the same ground, so any difference between them comes
                // from the drawing.
                const std::vector<uint32_t> ground = RandomPixels(random, 64 * 48, opaqueDest);
                MemoryImage drawn(nullptr);
                drawn.SetBits(ground.data(), 64, 48);
                MemoryImage expected(nullptr);
                expected.SetBits(ground.data(), 64, 48);

                drawn.BlitRotated(&source, c.x, c.y, c.srcRect, c.clip, c.color, c.mode, c.angle, c.centerX,
                                  c.centerY);
                ReferenceRotate(expected, source, c);
                const std::vector<uint32_t> a(drawn.GetBits(), drawn.GetBits() + ground.size());
                const std::vector<uint32_t> b(expected.GetBits(), expected.GetBits() + ground.size());
                // Counts the cases in which the reference altered the ground, so that two blits
                // that both draw nothing cannot pass as equal.
                changed += ground != b ? 1 : 0;
                ASSERT_EQ(b, a);
            }
        }
    }
    // Two source kinds, two grounds and five calls make 20 cases, of which two may leave the
    // ground as it was.
    EXPECT_GE(changed, 18);
}
