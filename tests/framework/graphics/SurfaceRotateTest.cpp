// Rotated blits onto 888 and 565 surfaces against a one-pixel-at-a-time
// reference: every pixel through the channel masks of the surface and the
// full blend formula, clear neighbours included.

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "framework/graphics/BilinearSample.h"
#include "framework/graphics/LockedSurfaceTarget.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/RotatedSpan.h"
#include "framework/graphics/SourcePixels.h"
#include "tests/framework/graphics/SurfaceDrawSupport.h"

using namespace Tern;
using namespace SurfaceDrawTest;

namespace
{

// One BlitRotated call, to be drawn both ways. The position and angle go alike to the blit, to
// RotatedBounds and to the reference, so all three work on the same placement.
struct SurfaceRotateCall
{
    float x;
    float y;
    Color color;
    DrawMode mode;
    double angle;
};

const int kSourceWidth = 20;
const int kSourceHeight = 16;

// Redraws one blit on a locked target, working out each pixel by itself from four source pixels.
// Pixel must match the surface's own pixel size, because Row<Pixel> indexes the row by it. The
// left edge is not cut here, so left has to lie inside the surface already; the test gets it from
// RotatedBounds with a clip that starts at 0.
template <typename Pixel>
void ReferenceRotateRows(const LockedSurfaceTarget& target, const SourcePixels& pixels,
                         const SurfaceRotateCall& c, double left, double top, double width, double height)
{
    const PixelChannel* ch = target.GetChannels();
    const bool white = c.color == Color::White;
    const Color color = ClampColor(c.color);
    const uint32_t channel[3] = {uint32_t(color.mRed), uint32_t(color.mGreen), uint32_t(color.mBlue)};
    uint32_t addScale[3];
    AlphaWeightedChannels(color, addScale);
    const RotatedSource rotated(c.angle, c.x, c.y, kSourceWidth / 2.0, kSourceHeight / 2.0);
    const int64_t firstX = TruncToInt64(left);
    const Rect bounds = target.GetBounds();
    for (int64_t r = 0; double(r) < height; ++r)
    {
        const int64_t destY = TruncToInt64(top) + r;
        if (destY < 0 || destY >= bounds.mHeight)
        {
            continue;
        }
        int64_t u;
        int64_t v;
        // u and v come back as 16.16 fixed point for column firstX. The pixel loop multiplies the
        // steps by i instead of adding them up, so a pixel does not depend on the ones before it.
        rotated.PositionOf(firstX, destY, u, v);
        int64_t first = 0;
        int64_t last = TruncToInt64(width - 1.0);
        // last is inclusive and counted from firstX. With firstX 30 and a width of 16 on a
        // 40-pixel surface it starts as 15; 30 + 15 is past the edge, so it becomes 40 - 1 - 30 =
        // 9.
        last = firstX + last >= bounds.mWidth ? bounds.mWidth - 1 - firstX : last;
        if (!CutRotatedSpan(RotatedSpanEnds::Estimated, u, v, rotated.GetStepU(), rotated.GetStepV(),
                            kSourceWidth, kSourceHeight, first, last))
        {
            continue;
        }
        for (int64_t i = first; i <= last; ++i)
        {
            const int64_t su = u + i * rotated.GetStepU();
            const int64_t sv = v + i * rotated.GetStepV();
            const int px = static_cast<int>(su >> 16);
            const int py = static_cast<int>(sv >> 16);
            // The shifts drop the fraction: an su of 0x28000 gives px 2 and half a pixel left
            // over. The sample therefore takes the whole su and sv beside the four neighbours.
            BilinearSample sample(su, sv, pixels.At(px, py), pixels.At(px + 1, py), pixels.At(px, py + 1),
                                  pixels.At(px + 1, py + 1));
            // The fade has to come before TotalWeight is read for keep, or the destination would
            // be kept by the unfaded weight. Additive draws take the colour through addScale
            // instead.
            if (c.mode == DrawMode::Normal && !white)
            {
                sample.Fade(uint32_t(color.mAlpha));
            }
            Pixel& pixel = target.Row<Pixel>(static_cast<int>(destY))[firstX + i];
            const uint32_t dest = pixel;
            const uint32_t keep = 256 - sample.TotalWeight();
            // Put together from zero, one channel at a time, so dest bits outside the three
            // channels are not simply carried over.
            uint32_t result = 0;
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t sum = sample.Channel(16 - 8 * k);
                // A channel sum has 16 bits and the surface channel fewer. For the five red bits
                // of 565 the drop is 11, and a full 0xFF00 becomes 31; for 888 the drop is 8.
                const int drop = 16 - ch[k].bits;
                if (c.mode == DrawMode::Additive)
                {
                    const uint32_t added = ((sum >> drop) * addScale[k]) >> 8;
                    result |= SaturateChannel(ch[k], added + ((dest & ch[k].mask) >> ch[k].shift));
                }
                else
                {
                    // Adding 1 makes a colour channel of 255 multiply by 256 and change nothing. A
                    // sample of 200 under a channel of 90 gives 200 * 91 = 18200, which is 71 in
                    // 888 and 8 in the red of 565.
                    const uint32_t shown = white ? sum >> drop : ((sum >> 8) * (channel[k] + 1)) >> drop;
                    result |= (shown << ch[k].shift) + ScaleChannel(dest, ch[k], keep);
                }
            }
            StorePixel(pixel, result);
        }
    }
}

} // namespace

// White, tinted and additive, plain and palettised sources with clear
// regions, over surfaces whose pixels carry bits beyond their channels.
TEST(SurfaceRotateTest, RotatedBlitsEqualThePixelByPixelReference)
{
    const SurfaceRotateCall calls[] = {
        {6.0f, 4.0f, Color::White, DrawMode::Normal, 0.6},
        {-4.5f, 9.25f, Color(200, 90, 40, 170), DrawMode::Normal, 2.2},
        {12.0f, -3.0f, Color::White, DrawMode::Additive, -1.1},
        {3.0f, 5.0f, Color(40, 250, 120, 90), DrawMode::Additive, 3.9},
    };
    std::mt19937 random(13);
    const int width = 40;
    const int height = 30;
    for (int depth : {k888, k565})
    {
        for (bool palettised : {false, true})
        {
            for (const SurfaceRotateCall& c : calls)
            {
                SCOPED_TRACE(::testing::Message() << DepthName(depth) << ", angle " << c.angle
                                                  << (palettised ? ", palettised" : ""));
                // A quarter of the source clear, in blocks, so whole
                // neighbourhoods are clear too.
                std::vector<uint32_t> pixels(kSourceWidth * kSourceHeight);
                for (size_t i = 0; i < pixels.size(); ++i)
                {
                    // Columns 0-4 and 10-14 of rows 0-3 and 8-11 are clear. They keep random
                    // colour bits under alpha 0, so colour leaking out of a clear pixel would
                    // show.
                    const bool clear = (i % kSourceWidth) / 5 % 2 == 0 && (i / kSourceWidth) / 4 % 2 == 0;
                    pixels[i] = clear ? random() & 0x00FFFFFFu : random();
                }
                if (palettised)
                {
                    const std::vector<uint32_t> table(pixels.begin(), pixels.begin() + 40);
                    for (size_t i = 0; i < pixels.size(); ++i)
                    {
                        // Colours come from 40 table entries, with or without their alpha, so at
                        // most 80 different values reach Palletize. The old pixel is read before
                        // it is overwritten, which keeps the clear blocks where they were.
                        pixels[i] = table[random() % 40] & (pixels[i] >> 24 == 0 ? 0x00FFFFFFu : 0xFFFFFFFFu);
                    }
                }
                auto source = MakeSource(kSourceWidth, kSourceHeight, pixels);
                if (palettised)
                {
                    ASSERT_TRUE(source->Palletize());
                }
                SurfaceDrawDisplay display(depth);
                auto drawn = display.MakeScreen(width, height, 0);
                auto expected = display.MakeScreen(width, height, 0);
                // Every bit set somewhere, the 888 surface's top byte too.
                const uint32_t fill = random() | 0xFF000000u;
                SurfaceDrawDisplay::FillRaw(*drawn, fill);
                SurfaceDrawDisplay::FillRaw(*expected, fill);

                const Rect srcRect(0, 0, kSourceWidth, kSourceHeight);
                const Rect clip(0, 0, width, height);
                drawn->BlitRotated(source.get(), c.x, c.y, srcRect, clip, c.color, c.mode, c.angle,
                                   kSourceWidth / 2.0f, kSourceHeight / 2.0f);
                double left;
                double top;
                double w;
                double h;
                ASSERT_TRUE(expected->RotatedBounds(c.x, c.y, srcRect, clip, c.angle, kSourceWidth / 2.0f,
                                                    kSourceHeight / 2.0f, left, top, w, h));
                {
                    // The inner braces end the target's life before RawRow reads the surface.
                    const LockedSurfaceTarget target(*expected);
                    ASSERT_TRUE(target.IsReady());
                    const SourcePixels view(source.get());
                    if (depth == k888)
                    {
                        ReferenceRotateRows<uint32_t>(target, view, c, left, top, w, h);
                    }
                    else
                    {
                        ReferenceRotateRows<uint16_t>(target, view, c, left, top, w, h);
                    }
                }
                for (int y = 0; y < height; ++y)
                {
                    // Whole rows are compared, so pixels outside the rotated picture must still
                    // hold the fill.
                    ASSERT_EQ(SurfaceDrawDisplay::RawRow(*expected, y), SurfaceDrawDisplay::RawRow(*drawn, y))
                        << "row " << y;
                }
            }
        }
    }
}
