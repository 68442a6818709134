#pragma once
// What the image and surface benchmarks share: the timing loop, the pictures
// they draw and the pixman set-up of the reference composites.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <pixman.h>
#include <time.h>
#include <vector>

namespace BenchScenes
{

const int kDestWidth = 800;
const int kDestHeight = 600;
const int kSprite = 256;

// Runs step until the time budget is spent; returns pixels per microsecond.
inline double Measure(const std::function<void()>& step, double pixelsPerStep, double seconds)
{
    using Clock = std::chrono::steady_clock;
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
    } while (elapsed < seconds);
    return pixelsPerStep * double(steps) / elapsed / 1e6;
}

// Seconds of processor time this thread has used: what other programs on a
// loaded machine do is not counted.
inline double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One way of drawing a scene, timed against others.
struct Contender
{
    std::function<void()> draw;
    // Puts the contender's destination back; runs untimed before each of
    // its turns.
    std::function<void()> reset;
};

// Draws per second of each contender, round after round, each taking its
// turn in every round (so a change in the machine's load falls on all),
// timed by this thread's processor time; one vector of `rounds` rates per
// contender. A turn takes about roundSeconds / contenders.
inline std::vector<std::vector<double>> InterleavedRates(const std::vector<Contender>& contenders, int rounds,
                                                         double roundSeconds)
{
    std::vector<long> reps;
    for (const Contender& c : contenders)
    {
        c.reset();
        c.draw(); // warm caches and lazily built tables
        long steps = 0;
        const double start = ThreadSeconds();
        double used = 0.0;
        while (used < 0.005)
        {
            c.draw();
            ++steps;
            used = ThreadSeconds() - start;
        }
        reps.push_back(std::max(1L, long(double(steps) * roundSeconds / double(contenders.size()) / used)));
    }
    std::vector<std::vector<double>> rates(contenders.size());
    for (int round = 0; round < rounds; ++round)
    {
        for (size_t i = 0; i < contenders.size(); ++i)
        {
            contenders[i].reset();
            const double start = ThreadSeconds();
            for (long r = 0; r < reps[i]; ++r)
            {
                contenders[i].draw();
            }
            rates[i].push_back(double(reps[i]) / std::max(ThreadSeconds() - start, 1e-9));
        }
    }
    return rates;
}

// The median of values and their range.
struct Spread
{
    double median;
    double low;
    double high;
};

inline Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// Our rate beside the reference's, in pixels per microsecond, and their
// ratio ours / reference (above 1: we are faster): median and range over
// the rounds.
struct Comparison
{
    double ours = 0.0;
    double reference = 0.0;
    double ratio = 0.0;
    double ratioLow = 0.0;
    double ratioHigh = 0.0;
};

// Times ours and the reference in turn, round after round; each round takes
// about seconds / rounds.
inline Comparison Compare(const std::function<void()>& ours, const std::function<void()>& reference,
                          double pixelsPerStep, double seconds, int rounds = 7)
{
    const std::function<void()> keep = [] {};
    const std::vector<std::vector<double>> rates =
        InterleavedRates({{ours, keep}, {reference, keep}}, rounds, seconds / rounds);
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round)
    {
        ratios.push_back(rates[0][size_t(round)] / rates[1][size_t(round)]);
    }
    const Spread ratio = SpreadOf(ratios);
    Comparison c;
    c.ours = pixelsPerStep * SpreadOf(rates[0]).median / 1e6;
    c.reference = pixelsPerStep * SpreadOf(rates[1]).median / 1e6;
    c.ratio = ratio.median;
    c.ratioLow = ratio.low;
    c.ratioHigh = ratio.high;
    return c;
}

// Straight ARGB into pixman's premultiplied form.
inline std::vector<uint32_t> Premultiply(const uint32_t* pixels, size_t count)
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

// Colour ramps over a picture of the given size, opaque.
inline std::vector<uint32_t> MakeBackground(int width = kDestWidth, int height = kDestHeight)
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            pixels[size_t(y) * size_t(width) + size_t(x)] =
                0xFF000000u | (uint32_t(x * 255 / width) << 16) | (0x40u << 8) | uint32_t(y * 255 / height);
        }
    }
    return pixels;
}

enum SpriteKind
{
    Sprite_Opaque,
    Sprite_Keyed, // alpha 0 or 255 only
    Sprite_Alpha, // a translucent rim a few pixels wide
};

// A ball with transparent corners, as game sprites are, size x size.
inline std::vector<uint32_t> MakeSprite(SpriteKind kind, int size = kSprite)
{
    std::vector<uint32_t> pixels(size_t(size) * size_t(size));
    const double centre = (size - 1) / 2.0;
    const double rim = size >= 64 ? 6.0 : 2.0;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const double d = std::sqrt((x - centre) * (x - centre) + (y - centre) * (y - centre));
            double a = (centre - d) / rim;
            a = a < 0.0 ? 0.0 : (a > 1.0 ? 1.0 : a);
            uint32_t alpha = uint32_t(a * 255.0);
            if (kind == Sprite_Opaque)
            {
                alpha = 255;
            }
            else if (kind == Sprite_Keyed)
            {
                alpha = alpha >= 128 ? 255 : 0;
            }
            const uint32_t u = uint32_t(x * 255 / (size - 1));
            const uint32_t v = uint32_t(y * 255 / (size - 1));
            pixels[size_t(y) * size_t(size) + size_t(x)] =
                (alpha << 24) | (u << 16) | ((255 - v) << 8) | ((u + v) / 2);
        }
    }
    return pixels;
}

struct Row
{
    const char* name;
    const char* pixmanOp;
    Comparison rates;
    // The output check: the share of pixels (of those either side changed)
    // within `tolerance` per channel of pixman's, and the share it needs.
    double agreeing;
    int tolerance;
    double needed;
};

inline pixman_image_t* Wrap(std::vector<uint32_t>& pixels, int width, int height)
{
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
}

// Maps destination coordinates back into the source, as pixman wants:
// source = centre + R(-angle) S^-1 (dest - destCentre).
inline void SetTransform(pixman_image_t* image, double scaleX, double scaleY, double angle, double centreX,
                         double centreY, double destX, double destY)
{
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

} // namespace BenchScenes
