// image_bench: throughput of the memory-image blits on an 800 x 600 picture,
// side by side with pixman composites of the same pictures.
//   image_bench [seconds per measurement, default 0.4]
// Mpx/s counts destination pixels written. The ratio is pixman's rate over
// ours: below 1 we are faster, 2 means pixman is twice as fast.

#include "bench/common/BenchScenes.h"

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

using namespace BenchScenes;

double gSeconds = 0.4;

double Measure(const std::function<void()>& step, double pixelsPerStep)
{
    return BenchScenes::Measure(step, pixelsPerStep, gSeconds);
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
    const std::vector<uint32_t> opaquePixels = MakeSprite(Sprite_Opaque);
    const std::vector<uint32_t> alphaPixels = MakeSprite(Sprite_Alpha);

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
