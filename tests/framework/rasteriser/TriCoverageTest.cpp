#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "framework/rasteriser/DispatchTriangle.h"
#include "framework/rasteriser/RasterizeTriangles.h"

using namespace Tern;

namespace
{

const int kSize = 40;
const uint32_t kWhiteWord = 0xFFFFFFFF;

// Signed distance, in pixels, of point p from the line a -> b, positive on the
// side that makes a, b, c counter-clockwise in y-down coordinates flipped to
// the triangle's own orientation by the caller.
double EdgeDistance(double ax, double ay, double bx, double by, double px, double py)
{
    const double e = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    return e / std::hypot(bx - ax, by - ay);
}

enum Verdict
{
    ClearlyOutside,
    ClearlyInside,
    TooClose
};

// Judges a pixel centre against a triangle given in pixels, with a margin
// for the rounding of 16.16 stepping.
Verdict Judge(const double (&x)[3], const double (&y)[3], double px, double py, double margin)
{
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0.0)
    {
        return ClearlyOutside;
    }
    const double sign = area > 0 ? 1.0 : -1.0;
    double nearest = 1e30;
    for (int i = 0; i < 3; ++i)
    {
        const int j = (i + 1) % 3;
        const double d = sign * EdgeDistance(x[i], y[i], x[j], y[j], px, py);
        nearest = d < nearest ? d : nearest;
    }
    if (nearest > margin)
    {
        return ClearlyInside;
    }
    return nearest < -margin ? ClearlyOutside : TooClose;
}

// The exact integer edge function at 16.16 precision decides every pixel
// that is not within 1/256 pixel of an edge; the walker must agree.
TEST(TriCoverage, MatchesEdgeFunctionOracle)
{
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int32_t> coord(-4 * 65536, (kSize + 4) * 65536);
    const TriColor white = {255, 255, 255, 255};
    const TriClip clip = {0, 0, kSize, kSize};
    int checked = 0;
    for (int n = 0; n < 400; ++n)
    {
        FixedTriVertex v[3];
        double x[3];
        double y[3];
        for (int i = 0; i < 3; ++i)
        {
            v[i] = {coord(rng), coord(rng), 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0, 0};
            if (n % 4 == 0)
            {
                // Integer and half-integer corners put pixel centres on edges.
                v[i].x &= ~0x7FFF;
                v[i].y &= ~0x7FFF;
            }
            x[i] = v[i].x / 65536.0;
            y[i] = v[i].y / 65536.0;
        }
        std::vector<uint32_t> dest(kSize * kSize, 0);
        GetFillTriangle(0x04)(v, dest.data(), kSize * 4, nullptr, &white, &clip);
        for (int py = 0; py < kSize; ++py)
        {
            for (int px = 0; px < kSize; ++px)
            {
                const Verdict verdict = Judge(x, y, px, py, 1.0 / 256);
                const bool drawn = dest[size_t(py) * kSize + px] != 0;
                if (verdict == TooClose)
                {
                    continue;
                }
                ++checked;
                ASSERT_EQ(drawn, verdict == ClearlyInside)
                    << "triangle " << n << " pixel " << px << "," << py;
            }
        }
    }
    EXPECT_GT(checked, 400 * kSize * kSize / 2);
}

// Triangles that share edges (a strip quad, a fan) cover each pixel once:
// no gaps, no double blends, with or without clipping.
class TriTiling : public ::testing::Test
{
protected:
    TriTiling() : mCount(kSize * kSize, 0), mRng(777) {}

    void DrawCounted(const TexturedVertex* v, int count)
    {
        std::vector<uint32_t> dest(kSize * kSize, 0);
        RasterizeTriangles(v, count, nullptr, 255, 255, 255, 255, 0, kClipX, kClipY, kClipW, kClipH,
                           dest.data(), kSize * 4, PixelFormat_8888, false, true);
        for (size_t i = 0; i < dest.size(); ++i)
        {
            mCount[i] += dest[i] != 0 ? 1 : 0;
        }
    }

    void MarkInside(const TexturedVertex& a, const TexturedVertex& b, const TexturedVertex& c,
                    std::vector<int>& inside)
    {
        const double x[3] = {a.x, b.x, c.x};
        const double y[3] = {a.y, b.y, c.y};
        for (int py = kClipY; py < kClipY + kClipH - 1; ++py)
        {
            for (int px = kClipX; px < kClipX + kClipW - 1; ++px)
            {
                if (Judge(x, y, px, py, 1.0 / 64) == ClearlyInside)
                {
                    inside[size_t(py) * kSize + px] = 1;
                }
            }
        }
    }

    void CheckOnce(const std::vector<int>& inside, const char* what, int round)
    {
        for (int py = 0; py < kSize; ++py)
        {
            for (int px = 0; px < kSize; ++px)
            {
                const size_t i = size_t(py) * kSize + px;
                ASSERT_LE(mCount[i], 1) << what << " " << round << " pixel " << px << "," << py;
                if (inside[i])
                {
                    ASSERT_EQ(mCount[i], 1) << what << " " << round << " pixel " << px << "," << py;
                }
                const bool inBox =
                    px >= kClipX && px < kClipX + kClipW - 1 && py >= kClipY && py < kClipY + kClipH - 1;
                if (!inBox)
                {
                    ASSERT_EQ(mCount[i], 0) << what << " " << round << " pixel " << px << "," << py;
                }
            }
        }
    }

    // With snap, corners land on half pixels, so shared edges run through
    // pixel centres and a pixel claimed by both sides shows.
    TexturedVertex Around(float cx, float cy, float angle, float radius, bool snap)
    {
        TexturedVertex v = {cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0, 0, 0xFFFFFFFF};
        if (snap)
        {
            v.x = std::round(v.x * 2.0f) / 2.0f;
            v.y = std::round(v.y * 2.0f) / 2.0f;
        }
        return v;
    }

    static const int kClipX = 3;
    static const int kClipY = 5;
    static const int kClipW = 32;
    static const int kClipH = 30;

    std::vector<int> mCount;
    std::mt19937 mRng;
};

TEST_F(TriTiling, StripQuadsCoverOnce)
{
    std::uniform_real_distribution<float> centre(0.0f, float(kSize));
    std::uniform_real_distribution<float> radius(2.0f, 30.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 150; ++round)
    {
        std::fill(mCount.begin(), mCount.end(), 0);
        const float cx = centre(mRng);
        const float cy = centre(mRng);
        // A convex quad p0..p3 around (cx, cy); the strip p0, p1, p3, p2 draws
        // (p0, p1, p3) and (p1, p2, p3).
        const float start = unit(mRng) * 6.2831853f;
        TexturedVertex p[4];
        for (int k = 0; k < 4; ++k)
        {
            p[k] = Around(cx, cy, start + (k + unit(mRng) * 0.8f) * 1.5707963f, radius(mRng), round % 2 == 0);
        }
        const TexturedVertex strip[4] = {p[0], p[1], p[3], p[2]};
        DrawCounted(strip, 4);
        std::vector<int> inside(mCount.size(), 0);
        MarkInside(p[0], p[1], p[3], inside);
        MarkInside(p[1], p[2], p[3], inside);
        CheckOnce(inside, "quad", round);
    }
}

TEST_F(TriTiling, FansCoverOnce)
{
    std::uniform_real_distribution<float> centre(0.0f, float(kSize));
    std::uniform_real_distribution<float> radius(1.0f, 40.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 100; ++round)
    {
        std::fill(mCount.begin(), mCount.end(), 0);
        const bool snap = round % 2 == 0;
        const TexturedVertex c = Around(centre(mRng), centre(mRng), 0.0f, 0.0f, snap);
        const int spokes = 3 + round % 6;
        const float start = unit(mRng) * 6.2831853f;
        std::vector<TexturedVertex> rim;
        for (int k = 0; k < spokes; ++k)
        {
            rim.push_back(Around(c.x, c.y, start + (k + unit(mRng) * 0.5f) * 6.2831853f / float(spokes),
                                 radius(mRng), snap));
        }
        std::vector<int> inside(mCount.size(), 0);
        for (int k = 0; k < spokes; ++k)
        {
            const TexturedVertex tri[3] = {c, rim[size_t(k)], rim[size_t(k + 1) % rim.size()]};
            DrawCounted(tri, 3);
            MarkInside(tri[0], tri[1], tri[2], inside);
        }
        CheckOnce(inside, "fan", round);
    }
}

} // namespace
