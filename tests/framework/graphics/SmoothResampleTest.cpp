// The smooth resample's wide steps against its one-pixel steps, and the
// surfaces' row-at-a-time smooth stretch against the blit of the resampled
// picture it replaces.

#include "framework/graphics/SmoothResample.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SourcePixels.h"
#include "tests/framework/graphics/SurfaceDrawSupport.h"

using namespace Tern;
using namespace SurfaceDrawTest;

namespace
{

// Pixels with every alpha, clear and opaque ones often.
std::vector<uint32_t> RandomPixels(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> pixels(count);
    for (uint32_t& p : pixels)
    {
        p = random();
        // A quarter of the pixels become clear and a quarter opaque; the rest keep the alpha they
        // drew, which is seldom either extreme.
        const uint32_t pick = random() % 4;
        if (pick == 0)
        {
            // The colour bits stay random under the zero alpha, so wide and one-pixel steps that
            // treat a clear pixel's hidden colour differently give different results.
            p &= 0x00FFFFFFu;
        }
        else if (pick == 1)
        {
            p |= 0xFF000000u;
        }
    }
    return pixels;
}

// A picture's size and the area of it to resample, in source pixels. The area need not lie within
// the picture: "past the edges" spans x from -3.5 to 12.5 of a picture 9 wide, so it overshoots on
// both sides.
struct ResampleCase
{
    const char* name;
    int sourceWidth;
    int sourceHeight;
    double srcX;
    double srcY;
    double srcWidth;
    double srcHeight;
};

// Enlarging and shrinking (by up to 70 times), whole and fractional areas,
// areas reaching past the picture, and pictures one and two pixels across.
const ResampleCase kResampleCases[] = {
    {"whole", 17, 13, 0.0, 0.0, 17.0, 13.0},
    {"fractional", 23, 19, 1.37, 2.61, 15.25, 11.5},
    {"past the edges", 9, 11, -3.5, -2.25, 16.0, 17.75},
    {"one column", 1, 9, 0.0, 0.0, 1.0, 9.0},
    {"two columns", 2, 2, 0.0, 0.0, 2.0, 2.0},
    {"thin slice", 40, 40, 12.3, 5.9, 0.7, 0.4},
    {"shrunk far", 70, 70, 0.0, 0.0, 70.0, 70.0},
};

// Calls body(resampler set up wide, one set up one pixel at a time, width,
// height) for each case, plain and palettised, destination widths 0 to 67
// and heights either side of the source's, with SSE2's steps and the widest.
template <typename Body> void ForEachResample(std::mt19937& random, Body body)
{
    // Both resamplers outlive all the cases and are started again for each one, so anything left
    // over from the previous geometry or picture would show up as a mismatch.
    SmoothResampler wide;
    SmoothResampler scalar;
    for (ResampleSteps steps : {ResampleSteps::Sse2, ResampleSteps::Widest})
    {
        SCOPED_TRACE(steps == ResampleSteps::Sse2 ? "SSE2" : "widest");
        for (const ResampleCase& c : kResampleCases)
        {
            for (bool palettised : {false, true})
            {
                SCOPED_TRACE(std::string(c.name) + (palettised ? ", palettised" : ""));
                MemoryImage image(nullptr);
                const std::vector<uint32_t> pixels =
                    RandomPixels(random, size_t(c.sourceWidth) * size_t(c.sourceHeight));
                if (palettised)
                {
                    // A table of 256 colours and indices into it.
                    const std::vector<uint32_t> table = RandomPixels(random, 256);
                    // Each pixel is picked from the table, so the picture holds at most 256
                    // different colours whatever its size. Independently random pixels would pass
                    // that number in the larger pictures, such as the 70 x 70 one.
                    std::vector<uint32_t> indexed(pixels.size());
                    for (uint32_t& p : indexed)
                    {
                        p = table[random() % 256];
                    }
                    image.SetBits(indexed.data(), c.sourceWidth, c.sourceHeight);
                    image.Palletize();
                }
                else
                {
                    image.SetBits(pixels.data(), c.sourceWidth, c.sourceHeight);
                }
                // Taken after Palletize, so that the view sees the palettised form. The assertion
                // below keeps the palettised pass from quietly repeating the plain one if the
                // picture was not converted.
                const SourcePixels source(&image);
                ASSERT_EQ(palettised, source.IsPalettised());
                for (int width = 0; width <= 67; ++width)
                {
                    SCOPED_TRACE("width " + std::to_string(width));
                    // Heights run from 1 to 40 and are never zero: width 0 gives 1, width 5 gives
                    // 36, width 6 wraps round to 3. As 7 and 40 share no factor, any 40 widths in
                    // a row meet all 40 heights, so each source is both shrunk and, unless it is
                    // 40 or more high, enlarged.
                    const int height = 1 + (width * 7) % 40;
                    // The two calls differ only in the steps, so a mismatch found by body cannot
                    // come from the picture, the area or the size.
                    wide.Start(source, c.srcX, c.srcY, c.srcWidth, c.srcHeight, width, height, steps);
                    scalar.Start(source, c.srcX, c.srcY, c.srcWidth, c.srcHeight, width, height,
                                 ResampleSteps::OnePixel);
                    body(wide, scalar, width, height);
                }
            }
        }
    }
}

} // namespace

// Every destination row the wide steps make equals the one-pixel steps'.
TEST(SmoothResampleTest, WideRowsEqualTheOnePixelRows)
{
    // A fixed seed gives the same pictures on every run, so a failure can be repeated.
    std::mt19937 random(7);
    ForEachResample(random,
                    [&](SmoothResampler& wide, SmoothResampler& scalar, int width, int height)
                    {
                        for (int y = 0; y < height; ++y)
                        {
                            // The rows come from two separate resamplers, so fetching one cannot
                            // overwrite the other. At width 0 both are still asked for, though no
                            // pixel is compared.
                            const uint32_t* a = wide.Row(y);
                            const uint32_t* b = scalar.Row(y);
                            for (int x = 0; x < width; ++x)
                            {
                                // A failure here returns from the lambda alone; ForEachResample
                                // then carries on with the next width.
                                ASSERT_EQ(b[x], a[x]) << "at " << x << "," << y;
                            }
                        }
                    });
}

// A resampler started again with the same geometry keeps its tables but
// reads the new picture: a second picture, or the first changed, resamples
// as a fresh resampler would, whichever steps (rows first, columns first,
// one pixel) the geometry takes.
TEST(SmoothResampleTest, RestartedWithTheSameGeometryReadsTheNewPicture)
{
    // Only the destination size varies between cases. The source area, 17.5 x 16 from (0.5, 1.25),
    // stays fixed and lies inside the 19 x 19 picture.
    struct Case
    {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {
        {"enlarged", 41, 29},
        {"shrunk", 9, 5},
        {"shrunk to two rows", 9, 2},
        {"shrunk to one row", 7, 1},
    };
    std::mt19937 random(23);
    const int size = 19;
    for (ResampleSteps steps : {ResampleSteps::OnePixel, ResampleSteps::Sse2, ResampleSteps::Widest})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + ", steps " + std::to_string(int(steps)));
            // Lives through all three pictures. On the first it is as new as the fresh one, so it
            // is the second and third that test the restart.
            SmoothResampler kept;
            for (int picture = 0; picture < 3; ++picture)
            {
                const std::vector<uint32_t> pixels = RandomPixels(random, size_t(size) * size_t(size));
                // The image, its pixels and the view of it end with each pass, so a kept resampler
                // has to take its pixels from the view given to the latest Start.
                MemoryImage image(nullptr);
                image.SetBits(pixels.data(), size, size);
                const SourcePixels source(&image);
                SmoothResampler fresh;
                kept.Start(source, 0.5, 1.25, 17.5, 16.0, c.width, c.height, steps);
                // The reference uses one-pixel steps whatever the kept one uses, so each pass
                // compares the steps as well as the restart.
                fresh.Start(source, 0.5, 1.25, 17.5, 16.0, c.width, c.height, ResampleSteps::OnePixel);
                for (int y = 0; y < c.height; ++y)
                {
                    // Row is called twice for one range, which holds only if asking again for the
                    // same row gives the same address.
                    const std::vector<uint32_t> expected(fresh.Row(y), fresh.Row(y) + c.width);
                    const std::vector<uint32_t> got(kept.Row(y), kept.Row(y) + c.width);
                    ASSERT_EQ(expected, got) << "picture " << picture << ", row " << y;
                }
            }
        }
    }
}

// Rows blended as they are resampled, over memory image and 888 surface
// rows, from any first column: as the one-pixel steps blend them.
TEST(SmoothResampleTest, RowsBlendedAsResampledEqualTheOnePixelBlend)
{
    std::mt19937 random(3);
    // The lambda draws from the same generator that makes the pictures. The order of draws is
    // fixed, so the whole sequence still repeats from run to run.
    ForEachResample(random,
                    [&](SmoothResampler& wide, SmoothResampler& scalar, int width, int height)
                    {
                        // Width 0 has to be kept out here, since the first column is drawn modulo
                        // the width and that would divide by zero.
                        for (int y = 0; y < height && width > 0; ++y)
                        {
                            const int first = int(random() % uint32_t(width));
                            // The span stays inside the row and may be empty: with width 10 and
                            // first 7, count is 0 to 3.
                            const int count = int(random() % uint32_t(width - first + 1));
                            // Holds the span alone, so its first pixel belongs to column first,
                            // not to column 0. The blend calls are given its start without adding
                            // first.
                            std::vector<uint32_t> dest = RandomPixels(random, size_t(count));
                            if (y % 2 == 0)
                            {
                                // Opaque rows take the wide blend.
                                for (uint32_t& p : dest)
                                {
                                    p |= 0xFF000000u;
                                }
                            }
                            std::vector<uint32_t> expected = dest;
                            // Thirds against the halves above make a cycle of six rows in which
                            // both kinds of blend meet both opaque and mixed destinations: row 0
                            // is 888 on opaque, row 1 memory image on mixed, row 2 memory image on
                            // opaque, row 3 888 on mixed.
                            if (y % 3 == 0)
                            {
                                wide.OverRow888(y, first, count, dest.data());
                                scalar.OverRow888(y, first, count, expected.data());
                            }
                            else
                            {
                                wide.OverRow(y, first, count, dest.data());
                                scalar.OverRow(y, first, count, expected.data());
                            }
                            // Full 32-bit values are compared, so the top byte must agree after
                            // the 888 blend too.
                            ASSERT_EQ(expected, dest) << "row " << y << " from " << first << ", " << count;
                        }
                    });
}

// The blend rows' wide steps against their one-pixel forms: every start
// alignment, lengths 0 to 67, every source alpha, destinations opaque and
// not.
TEST(SmoothResampleTest, WideBlendRowsEqualTheOnePixelRows)
{
    // A wide blend and its one-pixel form, both taking destination, source and pixel count.
    // opaqueDest forces the destination's alpha to 255, so that the memory image blend is tried on
    // wholly opaque rows as well as on mixed ones.
    struct Row
    {
        const char* name;
        void (*wide)(uint32_t*, const uint32_t*, int);
        void (*scalar)(uint32_t*, const uint32_t*, int);
        bool opaqueDest;
    };
    const Row rows[] = {
        {"memory image, opaque", SmoothOverRow, SmoothOverRowScalar, true},
        {"memory image, translucent", SmoothOverRow, SmoothOverRowScalar, false},
        {"888 surface", SmoothOverRow888, SmoothOverRow888Scalar, false},
    };
    std::mt19937 random(11);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Runs on across alignments and lengths instead of starting over, because one short row
        // could not hold all 256 values. About half of the 10200 source pixels per table row take
        // it, so it goes round some twenty times.
        uint32_t alpha = 0;
        for (int align = 0; align < 4; ++align)
        {
            for (int count = 0; count <= 67; ++count)
            {
                // Both starting offsets are at most 3, so four spare pixels leave at least one
                // beyond the end of the span in either buffer.
                std::vector<uint32_t> source = RandomPixels(random, size_t(count) + 4);
                for (uint32_t& p : source)
                {
                    // Every alpha in turn besides the random ones.
                    if (random() % 2 == 0)
                    {
                        p = (p & 0x00FFFFFFu) | (alpha++ % 256) << 24;
                    }
                }
                std::vector<uint32_t> dest = RandomPixels(random, size_t(count) + 4);
                if (row.opaqueDest)
                {
                    for (uint32_t& p : dest)
                    {
                        p |= 0xFF000000u;
                    }
                }
                std::vector<uint32_t> expected = dest;
                // The offsets add up to 3, so destination and source never start equally far into
                // their buffers: 0 with 3, 1 with 2, 2 with 1, 3 with 0.
                row.wide(dest.data() + align, source.data() + (3 - align), count);
                row.scalar(expected.data() + align, source.data() + (3 - align), count);
                // The whole buffers are compared, spare pixels included, so a wide step that
                // writes before the start or past the count fails here.
                ASSERT_EQ(expected, dest) << "alignment " << align << ", " << count << " pixels";
            }
        }
    }
}

// Onto 888 and 565 surfaces the smooth stretch writes what the blit of the
// resampled picture (drawn onto a clear one) wrote, inside and at the
// surface's edges.
TEST(SmoothResampleTest, SurfaceStretchEqualsTheBlitOfTheResampledPicture)
{
    struct Case
    {
        const char* name;
        Rect dest;
        Rect src;
    };
    // The last case spans x from -7 to 63 and y from -5 to 45, so it passes all four edges of the
    // 48 x 36 surface. The other two lie wholly inside.
    const Case cases[] = {
        {"enlarged", Rect(3, 2, 41, 29), Rect(0, 0, 16, 12)},
        {"shrunk", Rect(5, 7, 9, 6), Rect(1, 1, 15, 11)},
        {"cut by the edges", Rect(-7, -5, 70, 50), Rect(2, 0, 13, 12)},
    };
    std::mt19937 random(5);
    const int width = 48;
    const int height = 36;
    const std::vector<uint32_t> picture = RandomPixels(random, 16 * 12);
    std::vector<uint32_t> background = RandomPixels(random, size_t(width) * size_t(height));
    // An opaque background replaces the screens' initial fill completely, so both start from the
    // same known pixels.
    for (uint32_t& p : background)
    {
        p |= 0xFF000000u;
    }
    for (int depth : {k888, k565})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(DepthName(depth)) + ", " + c.name);
            SurfaceDrawDisplay display(depth);
            auto ground = MakeSource(width, height, background);
            auto direct = display.MakeScreen(width, height, 0);
            auto composed = display.MakeScreen(width, height, 0);
            const Rect all(0, 0, width, height);
            direct->Blit(ground.get(), 0, 0, all, Color::White, DrawMode::Normal);
            composed->Blit(ground.get(), 0, 0, all, Color::White, DrawMode::Normal);

            auto source = MakeSource(16, 12, picture);
            // The path under test: clipping, resampling and blending happen in this one call.
            direct->BlitStretched(source.get(), c.dest, c.src, all, Color::White, DrawMode::Normal, false);

            Rect visible;
            double srcX;
            double srcY;
            double srcWidth;
            double srcHeight;
            // The reference path takes the same work apart. StretchClip hands back the part of the
            // destination to draw and the fractional source area that matches it; the doubles are
            // unset until then, so success is asserted before they are read.
            ASSERT_TRUE(composed->StretchClip(c.dest, c.src, all, visible, srcX, srcY, srcWidth, srcHeight));
            MemoryImage resampled(nullptr);
            resampled.CreateBlank(visible.mWidth, visible.mHeight);
            // The picture is only as large as the visible part and is filled from its own corner.
            // The place on the surface comes in with visible.mX and visible.mY at the final blit.
            const Rect whole(0, 0, visible.mWidth, visible.mHeight);
            resampled.BlitStretchedSmooth(source.get(), whole, srcX, srcY, srcWidth, srcHeight, Color::White,
                                          DrawMode::Normal);
            composed->Blit(&resampled, visible.mX, visible.mY, whole, Color::White, DrawMode::Normal);

            for (int y = 0; y < height; ++y)
            {
                // Pixels are compared as the surface stores them, so at 565 the rounding to 16
                // bits has to agree as well.
                ASSERT_EQ(SurfaceDrawDisplay::RawRow(*composed, y), SurfaceDrawDisplay::RawRow(*direct, y))
                    << "row " << y;
            }
        }
    }
}

// Tinted, additive and self-drawn (palettised) smooth stretches of memory
// images write what the blit of the resampled picture with that colour and
// mode wrote.
TEST(SmoothResampleTest, ColouredAndSelfStretchesEqualTheBlitOfTheResampledPicture)
{
    // With self set, the image drawn onto is also the source, so its pixels may be overwritten
    // while they are still needed.
    struct Case
    {
        const char* name;
        Color color;
        DrawMode mode;
        bool self;
    };
    const Case cases[] = {
        {"tinted", Color(180, 60, 220, 150), DrawMode::Normal, false},
        {"additive", Color::White, DrawMode::Additive, false},
        {"additive tinted", Color(30, 200, 90, 200), DrawMode::Additive, false},
        {"onto itself", Color::White, DrawMode::Normal, true},
        {"onto itself, tinted", Color(90, 90, 250, 120), DrawMode::Additive, true},
    };
    std::mt19937 random(17);
    const int width = 30;
    const int height = 24;
    // The destination spans x from -3 to 24 and y from 2 to 33, so the clip cuts it on the left
    // and at the bottom and leaves 24 x 22 pixels at (0, 2).
    const Rect destRect(-3, 2, 27, 31);
    const Rect srcRect(1, 2, 20, 15);
    const Rect clip(0, 0, width, height);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Few colours, so the picture drawn onto itself can be palettised.
        const std::vector<uint32_t> table = RandomPixels(random, 50);
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (uint32_t& p : pixels)
        {
            p = table[random() % table.size()];
        }
        const std::vector<uint32_t> ground = RandomPixels(random, pixels.size());
        MemoryImage drawn(nullptr);
        // For a self-draw the destination starts as the picture itself; otherwise it is a random
        // ground with mixed alphas.
        drawn.SetBits(c.self ? pixels.data() : ground.data(), width, height);
        MemoryImage source(nullptr);
        source.SetBits(pixels.data(), width, height);
        MemoryImage* const from = c.self ? &drawn : &source;
        if (c.self)
        {
            ASSERT_TRUE(drawn.Palletize());
        }
        drawn.BlitStretched(from, destRect, srcRect, clip, c.color, c.mode, false);

        MemoryImage expected(nullptr);
        expected.SetBits(c.self ? pixels.data() : ground.data(), width, height);
        // A separate, unpalettised copy of the picture. Reading from it keeps the reference free
        // of the overlap between source and destination, and makes it check the palettised read
        // against plain pixels.
        MemoryImage original(nullptr);
        original.SetBits(pixels.data(), width, height);
        Rect visible;
        double srcX;
        double srcY;
        double srcWidth;
        double srcHeight;
        ASSERT_TRUE(expected.StretchClip(destRect, srcRect, clip, visible, srcX, srcY, srcWidth, srcHeight));
        const SourcePixels view(&original);
        SmoothResampler resampler;
        resampler.Start(view, srcX, srcY, srcWidth, srcHeight, visible.mWidth, visible.mHeight,
                        ResampleSteps::OnePixel);
        // Rows are gathered into one block with no gaps, since both branches below read the
        // resampled picture as a whole.
        std::vector<uint32_t> resampled;
        for (int y = 0; y < visible.mHeight; ++y)
        {
            resampled.insert(resampled.end(), resampler.Row(y), resampler.Row(y) + visible.mWidth);
        }
        MemoryImage picture(nullptr);
        picture.SetBits(resampled.data(), visible.mWidth, visible.mHeight);
        if (c.mode == DrawMode::Normal && c.color == Color::White)
        {
            // The white blend of a smooth stretch is its own (kept apart).
            for (int y = 0; y < visible.mHeight; ++y)
            {
                // The two sides step by different widths: the destination by the full 30, the
                // resampled picture by its visible 24. Row 0 starts at 60 and 0, row 1 at 90 and
                // 24.
                SmoothOverRowScalar(expected.GetBits() + size_t(visible.mY + y) * width + visible.mX,
                                    resampled.data() + size_t(y) * size_t(visible.mWidth), visible.mWidth);
            }
        }
        else
        {
            // Colour and mode are applied here and not while resampling, so the reference tints
            // pixels that are already resampled.
            expected.Blit(&picture, visible.mX, visible.mY, Rect(0, 0, visible.mWidth, visible.mHeight),
                          c.color, c.mode);
        }
        // All 720 pixels are compared, so a stretch that writes outside the visible part fails
        // too.
        const std::vector<uint32_t> a(drawn.GetBits(), drawn.GetBits() + pixels.size());
        const std::vector<uint32_t> b(expected.GetBits(), expected.GetBits() + pixels.size());
        ASSERT_EQ(b, a);
    }
}
