#include "framework/graphics/LineWalk.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace Tern
{
namespace
{

using Points = std::vector<std::pair<int64_t, int64_t>>;

template <LineWalkRules Rules> Points Walk(double x1, double y1, double x2, double y2, int64_t limit)
{
    Points points;
    WalkLine<Rules>(x1, y1, x2, y2, limit, limit, [&](int64_t x, int64_t y) { points.push_back({x, y}); });
    return points;
}

struct WalkCase
{
    const char* what;
    double x1, y1, x2, y2;
    int64_t limit;
    Points memory;
    Points surface;
};

// Each line meets one rule on which the two families differ; the pixels are
// worked by hand.
TEST(LineWalk, EachFamilyKeepsItsOwnRules)
{
    const WalkCase cases[] = {
        // Truncated deltas tie (2, 2): y-major; exactly, 2.9 > 2: x-major.
        {"axis", 0.0, 0.0, 2.9, 2.0, 100, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 1}, {2, 1}}},
        // Starting error 0.9 x 2.6 - 1 against 0.9 x 2 - 1.
        {"error",
         0.0,
         0.9,
         4.0,
         2.2,
         100,
         {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        // A start at -0.5: the next column is 1, or trunc(0.5) = 0 again.
        {"second step",
         -0.5,
         0.0,
         3.0,
         0.5,
         100,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         {{0, 0}, {0, 0}, {1, 0}, {2, 0}}},
        // Steps at the limit and beyond are not taken; the first pixel is.
        {"limit", 0.0, 0.0, 9.0, 3.0, 2, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
        {"nan", std::nan(""), 0.0, 3.0, 3.0, 100, {}, {}},
        {"too long", -1e300, 0.0, 1e300, 3.0, 100, {}, {}},
    };
    for (const WalkCase& c : cases)
    {
        EXPECT_EQ((Walk<kMemoryLineRules>(c.x1, c.y1, c.x2, c.y2, c.limit)), c.memory) << c.what;
        EXPECT_EQ((Walk<kSurfaceLineRules>(c.x1, c.y1, c.x2, c.y2, c.limit)), c.surface) << c.what;
    }
}

} // namespace
} // namespace Tern
