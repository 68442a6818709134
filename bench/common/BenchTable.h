#pragma once
// The rows the image and surface benchmarks measure the same way, whatever
// image they draw into: blits and transformed blits of a sprite, each beside
// pixman's composite of the same pictures, and the table they print as.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/common/BenchScenes.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"

namespace BenchScenes
{

// The one optional argument both benches take; false after the usage line.
inline bool ParseSeconds(int argc, char** argv, const char* name, double* seconds)
{
    if (argc > 1)
    {
        *seconds = std::atof(argv[1]);
        if (!(*seconds > 0.0))
        {
            fprintf(stderr, "usage: %s [seconds per measurement]\n", name);
            return false;
        }
    }
    return true;
}

class BenchTable
{
public:
    BenchTable(Tern::Image* dest, pixman_image_t* pmDest, double seconds)
        : mDest(dest), mPmDest(pmDest), mSeconds(seconds)
    {
    }

    double Measure(const std::function<void()>& step, double pixelsPerStep) const
    {
        return BenchScenes::Measure(step, pixelsPerStep, mSeconds);
    }

    // One whole sprite per step on row y, at an x that moves so no single
    // cache line pattern is measured.
    void MeasureBlit(const char* name, Tern::Image* sprite, pixman_image_t* pmSprite, pixman_image_t* pmMask,
                     const Tern::Color& color, Tern::DrawMode mode, pixman_op_t op, const char* opName, int y)
    {
        const Tern::Rect whole(0, 0, kSprite, kSprite);
        const double spritePixels = double(kSprite) * kSprite;
        const double ours =
            Measure([&]() { mDest->Blit(sprite, NextX(), y, whole, color, mode); }, spritePixels);
        const double pm = Measure(
            [&]() {
                pixman_image_composite32(op, pmSprite, pmMask, mPmDest, 0, 0, 0, 0, NextX(), y, kSprite,
                                         kSprite);
            },
            spritePixels);
        mRows.push_back({name, ours, opName, pm});
    }

    // A rotation and three stretches of sprite, clipped to the whole
    // destination. pmSprite's filter and transform are changed.
    void MeasureTransforms(Tern::Image* sprite, pixman_image_t* pmSprite)
    {
        using namespace Tern;
        const Rect whole(0, 0, kSprite, kSprite);
        const Rect all(0, 0, kDestWidth, kDestHeight);
        {
            // About the sprite centre, bilinear.
            const double angle = 0.6;
            const int box = 360; // covers the rotated 256 x 256 square
            const double ours = Measure(
                [&]()
                {
                    mDest->BlitRotated(sprite, 200.0f, 150.0f, whole, all, Color::White, DrawMode::Normal,
                                       angle, 128.0f, 128.0f);
                },
                double(kSprite) * kSprite);
            pixman_image_set_filter(pmSprite, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            SetTransform(pmSprite, 1.0, 1.0, angle, 128.0, 128.0, box / 2.0, box / 2.0);
            const double pm = Measure(
                [&]() {
                    pixman_image_composite32(PIXMAN_OP_OVER, pmSprite, nullptr, mPmDest, 0, 0, 0, 0, 150, 100,
                                             box, box);
                },
                double(kSprite) * kSprite);
            mRows.push_back({"rotated bilinear 256x256", ours, "OVER bilinear", pm});
        }
        pixman_image_set_filter(pmSprite, PIXMAN_FILTER_NEAREST, nullptr, 0);
        MeasureStretch("fast stretch 256 -> 560x420", sprite, pmSprite, "OVER nearest",
                       Rect(100, 90, 560, 420), true);
        pixman_image_set_filter(pmSprite, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        MeasureStretch("smooth stretch 256 -> 560x420", sprite, pmSprite, "OVER bilinear",
                       Rect(100, 90, 560, 420), false);
        MeasureStretch("smooth stretch 256 -> 160x120", sprite, pmSprite, "OVER bilinear",
                       Rect(300, 200, 160, 120), false);
    }

    void Print() const
    {
        printf("%-32s %12s   %-14s %12s %8s\n", "operation", "ours Mpx/s", "pixman", "Mpx/s", "ratio");
        for (const Row& row : mRows)
        {
            printf("%-32s %12.1f   %-14s %12.1f %8.2f\n", row.name, row.ours, row.pixmanOp, row.pixman,
                   row.pixman / row.ours);
        }
    }

private:
    int NextX()
    {
        mPosition = (mPosition + 37) % (kDestWidth - kSprite);
        return mPosition;
    }

    // The whole sprite stretched to to, beside pixman's composite with
    // whatever filter pmSprite has.
    void MeasureStretch(const char* name, Tern::Image* sprite, pixman_image_t* pmSprite, const char* opName,
                        const Tern::Rect& to, bool fast)
    {
        using namespace Tern;
        const Rect whole(0, 0, kSprite, kSprite);
        const Rect all(0, 0, kDestWidth, kDestHeight);
        const double pixels = double(to.mWidth) * to.mHeight;
        const double ours = Measure(
            [&]() { mDest->BlitStretched(sprite, to, whole, all, Color::White, DrawMode::Normal, fast); },
            pixels);
        SetTransform(pmSprite, double(to.mWidth) / kSprite, double(to.mHeight) / kSprite, 0.0, 0.0, 0.0, 0.0,
                     0.0);
        const double pm = Measure(
            [&]()
            {
                pixman_image_composite32(PIXMAN_OP_OVER, pmSprite, nullptr, mPmDest, 0, 0, 0, 0, to.mX, to.mY,
                                         to.mWidth, to.mHeight);
            },
            pixels);
        mRows.push_back({name, ours, opName, pm});
    }

    Tern::Image* mDest;
    pixman_image_t* mPmDest;
    double mSeconds;
    std::vector<Row> mRows;
    int mPosition = 0;
};

} // namespace BenchScenes
