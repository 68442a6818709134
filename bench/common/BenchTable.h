#pragma once
// The rows the image and surface benchmarks measure the same way, whatever
// image they draw into: blits and transformed blits of a sprite, each beside
// pixman's composite of the same pictures, and the table they print as.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/common/BenchScenes.h"
#include "bench/common/OnlyScenes.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"

namespace BenchScenes
{

// The arguments both benches take, [seconds] [--only WORD]; false after the
// usage line.
inline bool ParseSeconds(int argc, char** argv, const char* name, double* seconds)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
        {
            OnlyScenes() = argv[++i];
            continue;
        }
        *seconds = std::atof(argv[i]);
        if (!(*seconds > 0.0))
        {
            fprintf(stderr, "usage: %s [seconds per measurement] [--only WORD]\n", name);
            return false;
        }
    }
    return true;
}

// How a table reads its two destinations and puts the background back: the
// pictures come back as 0xRRGGBB, row after row, kDestWidth x kDestHeight.
struct Destinations
{
    std::function<std::vector<uint32_t>()> readOurs;
    std::function<std::vector<uint32_t>()> readPixman;
    std::function<void()> reset;
    // Per channel: 0 where both hold 8 bits, more where 565 cuts them.
    int slack;
};

class BenchTable
{
public:
    BenchTable(Tern::Image* dest, pixman_image_t* pmDest, const Destinations& destinations, double seconds)
        : mDest(dest), mPmDest(pmDest), mDestinations(destinations), mSeconds(seconds)
    {
    }

    // One whole sprite per step on row y, at an x that moves so no single
    // cache line pattern is measured.
    void MeasureBlit(const char* name, Tern::Image* sprite, pixman_image_t* pmSprite, pixman_image_t* pmMask,
                     const Tern::Color& color, Tern::DrawMode mode, pixman_op_t op, const char* opName, int y,
                     bool compared = true)
    {
        const Tern::Rect whole(0, 0, kSprite, kSprite);
        int x = 0;
        const std::function<void()> ours = [&]() { mDest->Blit(sprite, x, y, whole, color, mode); };
        const std::function<void()> pm = [&]()
        { pixman_image_composite32(op, pmSprite, pmMask, mPmDest, 0, 0, 0, 0, x, y, kSprite, kSprite); };
        MeasureMoving(name, opName, &x, ours, pm, compared);
    }

    // What a picture's first draw costs: each step makes a new image of the
    // straight pixels and draws it once, so the caches built on first use
    // (the native copy, the run tables) are timed; pixman's side
    // premultiplies a copy and composites it.
    void MeasureFreshBlit(const char* name, const std::vector<uint32_t>& pixels, int y)
    {
        const Tern::Rect whole(0, 0, kSprite, kSprite);
        int x = 0;
        const std::function<void()> ours = [&]()
        {
            Tern::MemoryImage fresh(nullptr);
            fresh.SetBits(pixels.data(), kSprite, kSprite);
            mDest->Blit(&fresh, x, y, whole, Tern::Color::White, Tern::DrawMode::Normal);
        };
        const std::function<void()> pm = [&]()
        {
            std::vector<uint32_t> premultiplied = Premultiply(pixels.data(), pixels.size());
            pixman_image_t* fresh = Wrap(premultiplied, kSprite, kSprite);
            pixman_image_composite32(PIXMAN_OP_OVER, fresh, nullptr, mPmDest, 0, 0, 0, 0, x, y, kSprite,
                                     kSprite);
            pixman_image_unref(fresh);
        };
        MeasureMoving(name, "premultiply+OVER", &x, ours, pm, true);
    }

    // A rotation and three stretches of sprite, clipped to the whole
    // destination. pmSprite's filter and transform are changed.
    void MeasureTransforms(Tern::Image* sprite, pixman_image_t* pmSprite)
    {
        using namespace Tern;
        const Rect whole(0, 0, kSprite, kSprite);
        const Rect all(0, 0, kDestWidth, kDestHeight);
        if (Wanted("rotated bilinear 256x256"))
        {
            // About the sprite centre, bilinear.
            const double angle = 0.6;
            const int box = 360; // covers the rotated 256 x 256 square
            pixman_image_set_filter(pmSprite, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            SetTransform(pmSprite, 1.0, 1.0, angle, 128.0, 128.0, box / 2.0, box / 2.0);
            const std::function<void()> ours = [&]()
            {
                mDest->BlitRotated(sprite, 200.0f, 150.0f, whole, all, Color::White, DrawMode::Normal, angle,
                                   128.0f, 128.0f);
            };
            const std::function<void()> pm = [&]() {
                pixman_image_composite32(PIXMAN_OP_OVER, pmSprite, nullptr, mPmDest, 0, 0, 0, 0, 150, 100,
                                         box, box);
            };
            // Placement differs by part of a pixel: the soft rim and the
            // edges differ, the rest agrees.
            const double agreeing = Agreeing(ours, pm, 8);
            mRows.push_back({"rotated bilinear 256x256", "OVER bilinear",
                             Compare(ours, pm, double(kSprite) * kSprite, mSeconds), agreeing,
                             8 + mDestinations.slack, 0.85});
        }
        pixman_image_set_filter(pmSprite, PIXMAN_FILTER_NEAREST, nullptr, 0);
        MeasureStretch("fast stretch 256 -> 560x420", sprite, pmSprite, "OVER nearest",
                       Rect(100, 90, 560, 420), true, 0.9);
        pixman_image_set_filter(pmSprite, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        MeasureStretch("smooth stretch 256 -> 560x420", sprite, pmSprite, "OVER bilinear",
                       Rect(100, 90, 560, 420), false, 0.9);
        MeasureStretch("smooth stretch 256 -> 160x120", sprite, pmSprite, "OVER bilinear",
                       Rect(300, 200, 160, 120), false, 0.5);
        // Our shrink averages boxes of source pixels: pixman's separable box
        // filter is the like work.
        int values = 0;
        pixman_fixed_t* box = pixman_filter_create_separable_convolution(
            &values, pixman_double_to_fixed(256.0 / 160.0), pixman_double_to_fixed(256.0 / 120.0),
            PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
        pixman_image_set_filter(pmSprite, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, box, values);
        free(box);
        MeasureStretch("smooth stretch 256 -> 160x120", sprite, pmSprite, "OVER box filter",
                       Rect(300, 200, 160, 120), false, 0.9);
    }

    // Prints the table; false when a check failed.
    bool Print() const
    {
        printf("%-32s %10s   %-16s %10s  %-22s %s\n", "operation", "ours Mpx/s", "pixman", "Mpx/s",
               "ours/pixman (range)", "output check");
        bool passed = true;
        for (const Row& row : mRows)
        {
            const bool ok = row.agreeing < 0.0 || row.agreeing >= row.needed;
            passed = passed && ok;
            char range[32];
            snprintf(range, sizeof(range), "%.2f (%.2f-%.2f)", row.rates.ratio, row.rates.ratioLow,
                     row.rates.ratioHigh);
            char check[64];
            if (row.agreeing < 0.0)
            {
                snprintf(check, sizeof(check), "not alike");
            }
            else
            {
                snprintf(check, sizeof(check), "%5.1f%% within %d (needs %.1f%%) %s", row.agreeing * 100.0,
                         row.tolerance, row.needed * 100.0, ok ? "ok" : "FAILED");
            }
            printf("%-32s %10.1f   %-16s %10.1f  %-22s %s\n", row.name, row.rates.ours, row.pixmanOp,
                   row.rates.reference, range, check);
        }
        return passed;
    }

private:
    int NextX()
    {
        mPosition = (mPosition + 37) % (kDestWidth - kSprite);
        return mPosition;
    }

    // A whole sprite drawn at *x: checked once at one place, then timed as
    // *x moves.
    void MeasureMoving(const char* name, const char* opName, int* x, const std::function<void()>& ours,
                       const std::function<void()>& pm, bool compared)
    {
        if (!Wanted(name))
        {
            return;
        }
        *x = 60;
        // Straight and premultiplied sums round apart by a step or two.
        const double agreeing = Agreeing(ours, pm, 2);
        const Comparison rates = Compare(
            [&]()
            {
                *x = NextX();
                ours();
            },
            [&]()
            {
                *x = NextX();
                pm();
            },
            double(kSprite) * kSprite, mSeconds);
        mRows.push_back({name, opName, rates, compared ? agreeing : -1.0, 2 + mDestinations.slack, 0.995});
    }

    // Draws once each way on the background and returns the share of the
    // pixels either side changed that agree within tolerance (+ slack).
    double Agreeing(const std::function<void()>& ours, const std::function<void()>& pm, int tolerance)
    {
        mDestinations.reset();
        const std::vector<uint32_t> before = mDestinations.readOurs();
        ours();
        pm();
        const std::vector<uint32_t> a = mDestinations.readOurs();
        const std::vector<uint32_t> b = mDestinations.readPixman();
        mDestinations.reset();
        const int limit = tolerance + mDestinations.slack;
        size_t changed = 0;
        size_t within = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        {
            if (a[i] == before[i] && b[i] == before[i])
            {
                continue;
            }
            ++changed;
            bool close = true;
            for (int shift = 0; shift < 24; shift += 8)
            {
                close = close && std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) <= limit;
            }
            within += close ? 1 : 0;
        }
        return changed == 0 ? 0.0 : double(within) / double(changed);
    }

    // The whole sprite stretched to to, beside pixman's composite with
    // whatever filter pmSprite has; stretches sample at other points, so
    // fewer pixels need to agree.
    void MeasureStretch(const char* name, Tern::Image* sprite, pixman_image_t* pmSprite, const char* opName,
                        const Tern::Rect& to, bool fast, double needed)
    {
        using namespace Tern;
        if (!Wanted(name))
        {
            return;
        }
        const Rect whole(0, 0, kSprite, kSprite);
        const Rect all(0, 0, kDestWidth, kDestHeight);
        SetTransform(pmSprite, double(to.mWidth) / kSprite, double(to.mHeight) / kSprite, 0.0, 0.0, 0.0, 0.0,
                     0.0);
        const std::function<void()> ours = [&]()
        { mDest->BlitStretched(sprite, to, whole, all, Color::White, DrawMode::Normal, fast); };
        const std::function<void()> pm = [&]()
        {
            pixman_image_composite32(PIXMAN_OP_OVER, pmSprite, nullptr, mPmDest, 0, 0, 0, 0, to.mX, to.mY,
                                     to.mWidth, to.mHeight);
        };
        const double agreeing = Agreeing(ours, pm, 16);
        mRows.push_back({name, opName, Compare(ours, pm, double(to.mWidth) * to.mHeight, mSeconds), agreeing,
                         16 + mDestinations.slack, needed});
    }

    Tern::Image* mDest;
    pixman_image_t* mPmDest;
    Destinations mDestinations;
    double mSeconds;
    std::vector<Row> mRows;
    int mPosition = 0;
};

} // namespace BenchScenes
