// image_bench: throughput of the memory-image blits on an 800 x 600 picture,
// side by side with pixman composites of the same pictures.
//   image_bench [seconds per measurement, default 0.4]
// Mpx/s counts destination pixels written. The ratio is pixman's rate over
// ours: below 1 we are faster, 2 means pixman is twice as fast.

#include <pixman.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "framework/graphics/BasicImageServices.h"
#include "framework/graphics/MemoryImage.h"

namespace
{

using Clock = std::chrono::steady_clock;

const int kDestWidth = 800;
const int kDestHeight = 600;
const int kSprite = 256;

double gSeconds = 0.4;

// Runs step until the time budget is spent; returns pixels per microsecond.
double Measure(const std::function<void()>& step, double pixelsPerStep)
{
    step(); // warm caches and lazily built tables
    long steps = 0;
    const Clock::time_point start = Clock::now();
    double elapsed = 0.0;
    do
    {
        for (int i = 0; i < 8; ++i)
        {
            step();
        }
        steps += 8;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < gSeconds);
    return pixelsPerStep * double(steps) / elapsed / 1e6;
}

// Straight ARGB into pixman's premultiplied form.
std::vector<uint32_t> Premultiply(const uint32_t* pixels, size_t count)
{
    std::vector<uint32_t> out(count);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        const uint32_t r = ((p >> 16) & 0xFF) * a / 255;
        const uint32_t g = ((p >> 8) & 0xFF) * a / 255;
        const uint32_t b = (p & 0xFF) * a / 255;
        out[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return out;
}

std::vector<uint32_t> MakeBackground()
{
    std::vector<uint32_t> pixels(size_t(kDestWidth) * kDestHeight);
    for (int y = 0; y < kDestHeight; ++y)
    {
        for (int x = 0; x < kDestWidth; ++x)
        {
            pixels[size_t(y) * kDestWidth + size_t(x)] = 0xFF000000u |
                                                         (uint32_t(x * 255 / kDestWidth) << 16) |
                                                         (0x40u << 8) | uint32_t(y * 255 / kDestHeight);
        }
    }
    return pixels;
}

// A ball: opaque inside, a translucent rim a few pixels wide, transparent
// corners, as game sprites are.
std::vector<uint32_t> MakeSprite(bool opaque)
{
    std::vector<uint32_t> pixels(size_t(kSprite) * kSprite);
    const double centre = (kSprite - 1) / 2.0;
    for (int y = 0; y < kSprite; ++y)
    {
        for (int x = 0; x < kSprite; ++x)
        {
            const double d = std::sqrt((x - centre) * (x - centre) + (y - centre) * (y - centre));
            double a = (centre - d) / 6.0;
            a = a < 0.0 ? 0.0 : (a > 1.0 ? 1.0 : a);
            const uint32_t alpha = opaque ? 255u : uint32_t(a * 255.0);
            pixels[size_t(y) * kSprite + size_t(x)] =
                (alpha << 24) | (uint32_t(x) << 16) | (uint32_t(255 - y) << 8) | uint32_t((x + y) / 2);
        }
    }
    return pixels;
}

struct Row
{
    const char* name;
    double ours;
    const char* pixmanOp;
    double pixman;
};

pixman_image_t* Wrap(std::vector<uint32_t>& pixels, int width, int height)
{
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
}

void SetTransform(pixman_image_t* image, double scaleX, double scaleY, double angle, double centreX,
                  double centreY, double destX, double destY)
{
    // Maps destination coordinates back into the source, as pixman wants:
    // source = centre + R(-angle) S^-1 (dest - destCentre).
    pixman_transform_t t;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double m00 = c / scaleX;
    const double m01 = -s / scaleX;
    const double m10 = s / scaleY;
    const double m11 = c / scaleY;
    t.matrix[0][0] = pixman_double_to_fixed(m00);
    t.matrix[0][1] = pixman_double_to_fixed(m01);
    t.matrix[0][2] = pixman_double_to_fixed(centreX - m00 * destX - m01 * destY);
    t.matrix[1][0] = pixman_double_to_fixed(m10);
    t.matrix[1][1] = pixman_double_to_fixed(m11);
    t.matrix[1][2] = pixman_double_to_fixed(centreY - m10 * destX - m11 * destY);
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    pixman_image_set_transform(image, &t);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Tern;
    if (argc > 1)
    {
        gSeconds = std::atof(argv[1]);
        if (!(gSeconds > 0.0))
        {
            fprintf(stderr, "usage: image_bench [seconds per measurement]\n");
            return 2;
        }
    }

    BasicImageServices services;
    const std::vector<uint32_t> background = MakeBackground();
    const std::vector<uint32_t> opaquePixels = MakeSprite(true);
    const std::vector<uint32_t> alphaPixels = MakeSprite(false);

    MemoryImage dest(&services);
    dest.SetBits(background.data(), kDestWidth, kDestHeight);
    MemoryImage opaqueSprite(&services);
    opaqueSprite.SetBits(opaquePixels.data(), kSprite, kSprite);
    MemoryImage alphaSprite(&services);
    alphaSprite.SetBits(alphaPixels.data(), kSprite, kSprite);

    std::vector<uint32_t> pmDestPixels = background;
    std::vector<uint32_t> pmOpaquePixels = Premultiply(opaquePixels.data(), opaquePixels.size());
    std::vector<uint32_t> pmAlphaPixels = Premultiply(alphaPixels.data(), alphaPixels.size());
    pixman_image_t* pmDest = Wrap(pmDestPixels, kDestWidth, kDestHeight);
    pixman_image_t* pmOpaque = Wrap(pmOpaquePixels, kSprite, kSprite);
    pixman_image_t* pmAlpha = Wrap(pmAlphaPixels, kSprite, kSprite);
    pixman_image_t* pmAlphaTransformed = Wrap(pmAlphaPixels, kSprite, kSprite);

    const Rect whole(0, 0, kSprite, kSprite);
    const Rect screen(0, 0, kDestWidth, kDestHeight);
    const double spritePixels = double(kSprite) * kSprite;
    std::vector<Row> rows;

    // Plain blits: one sprite per step, at a position that moves so no
    // single cache line pattern is measured.
    int position = 0;
    auto nextX = [&position]() { return (position = (position + 37) % (kDestWidth - kSprite)); };

    {
        const double ours =
            Measure([&]() { dest.Blit(&opaqueSprite, nextX(), 100, whole, Color::White, DrawMode::Normal); },
                    spritePixels);
        const double pm = Measure(
            [&]()
            {
                pixman_image_composite32(PIXMAN_OP_SRC, pmOpaque, nullptr, pmDest, 0, 0, 0, 0, nextX(), 100,
                                         kSprite, kSprite);
            },
            spritePixels);
        rows.push_back({"opaque blit", ours, "SRC", pm});
    }
    {
        const double ours =
            Measure([&]() { dest.Blit(&alphaSprite, nextX(), 200, whole, Color::White, DrawMode::Normal); },
                    spritePixels);
        const double pm = Measure(
            [&]()
            {
                pixman_image_composite32(PIXMAN_OP_OVER, pmAlpha, nullptr, pmDest, 0, 0, 0, 0, nextX(), 200,
                                         kSprite, kSprite);
            },
            spritePixels);
        rows.push_back({"alpha blit (run-length path)", ours, "OVER", pm});
    }
    {
        const double ours =
            Measure([&]() { dest.Blit(&alphaSprite, nextX(), 300, whole, Color::White, DrawMode::Additive); },
                    spritePixels);
        const double pm = Measure(
            [&]()
            {
                pixman_image_composite32(PIXMAN_OP_ADD, pmAlpha, nullptr, pmDest, 0, 0, 0, 0, nextX(), 300,
                                         kSprite, kSprite);
            },
            spritePixels);
        rows.push_back({"additive blit", ours, "ADD", pm});
    }
    {
        // A quarter-turn-ish rotation about the sprite centre, bilinear.
        const double angle = 0.6;
        const int box = 360; // covers the rotated 256 x 256 square
        const double ours = Measure(
            [&]()
            {
                dest.BlitRotated(&alphaSprite, 200.0f, 150.0f, whole, screen, Color::White, DrawMode::Normal,
                                 angle, 128.0f, 128.0f);
            },
            spritePixels);
        pixman_image_set_filter(pmAlphaTransformed, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        SetTransform(pmAlphaTransformed, 1.0, 1.0, angle, 128.0, 128.0, box / 2.0, box / 2.0);
        const double pm = Measure(
            [&]()
            {
                pixman_image_composite32(PIXMAN_OP_OVER, pmAlphaTransformed, nullptr, pmDest, 0, 0, 0, 0, 150,
                                         100, box, box);
            },
            spritePixels);
        rows.push_back({"rotated bilinear 256x256", ours, "OVER bilinear", pm});
    }
    {
        const int w = 560;
        const int h = 420;
        const double ours = Measure(
            [&]()
            {
                dest.BlitStretched(&alphaSprite, Rect(100, 90, w, h), whole, screen, Color::White,
                                   DrawMode::Normal, true);
            },
            double(w) * h);
        pixman_image_set_filter(pmAlphaTransformed, PIXMAN_FILTER_NEAREST, nullptr, 0);
        SetTransform(pmAlphaTransformed, double(w) / kSprite, double(h) / kSprite, 0.0, 0.0, 0.0, 0.0, 0.0);
        const double pm = Measure(
            [&]() {
                pixman_image_composite32(PIXMAN_OP_OVER, pmAlphaTransformed, nullptr, pmDest, 0, 0, 0, 0, 100,
                                         90, w, h);
            },
            double(w) * h);
        rows.push_back({"fast stretch 256 -> 560x420", ours, "OVER nearest", pm});

        const double smooth = Measure(
            [&]()
            {
                dest.BlitStretched(&alphaSprite, Rect(100, 90, w, h), whole, screen, Color::White,
                                   DrawMode::Normal, false);
            },
            double(w) * h);
        pixman_image_set_filter(pmAlphaTransformed, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        const double pmSmooth = Measure(
            [&]() {
                pixman_image_composite32(PIXMAN_OP_OVER, pmAlphaTransformed, nullptr, pmDest, 0, 0, 0, 0, 100,
                                         90, w, h);
            },
            double(w) * h);
        rows.push_back({"smooth stretch 256 -> 560x420", smooth, "OVER bilinear", pmSmooth});

        const int sw = 160;
        const int sh = 120;
        const double shrink = Measure(
            [&]()
            {
                dest.BlitStretched(&alphaSprite, Rect(300, 200, sw, sh), whole, screen, Color::White,
                                   DrawMode::Normal, false);
            },
            double(sw) * sh);
        SetTransform(pmAlphaTransformed, double(sw) / kSprite, double(sh) / kSprite, 0.0, 0.0, 0.0, 0.0, 0.0);
        const double pmShrink = Measure(
            [&]()
            {
                pixman_image_composite32(PIXMAN_OP_OVER, pmAlphaTransformed, nullptr, pmDest, 0, 0, 0, 0, 300,
                                         200, sw, sh);
            },
            double(sw) * sh);
        rows.push_back({"smooth stretch 256 -> 160x120", shrink, "OVER bilinear", pmShrink});
    }

    printf("image_bench: %d x %d destination, %d x %d sprite, %.2f s per measurement\n", kDestWidth,
           kDestHeight, kSprite, kSprite, gSeconds);
    printf("%-32s %12s   %-14s %12s %8s\n", "operation", "ours Mpx/s", "pixman", "Mpx/s", "ratio");
    for (const Row& row : rows)
    {
        printf("%-32s %12.1f   %-14s %12.1f %8.2f\n", row.name, row.ours, row.pixmanOp, row.pixman,
               row.pixman / row.ours);
    }

    pixman_image_unref(pmDest);
    pixman_image_unref(pmOpaque);
    pixman_image_unref(pmAlpha);
    pixman_image_unref(pmAlphaTransformed);
    return 0;
}
