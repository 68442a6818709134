/*
 * Checks how CutRotatedSpan narrows a run of destination columns to those whose samples fall
 * inside a 4 x 4 source. Each table row is cut twice from the same inputs, once per
 * RotatedSpanEnds value, through Cut, which returns the verdict and the narrowed ends together.
 * The verdict is asserted first and the ends are compared only when something is drawn, so the
 * zeros in the undrawn rows are not checked.
 */
#include "framework/graphics/RotatedSpan.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace Tern
{
namespace
{

struct Ends
{
    bool drawn;
    int64_t first;
    int64_t last;
};

struct SpanCase
{
    const char* what;
    int64_t u, v, du, dv;
    int64_t first, last; // the columns offered
    Ends exact;
    Ends estimated;
};

Ends Cut(RotatedSpanEnds ends, const SpanCase& c)
{
    // The ends are narrowed in place, so they must start as the offered columns.
    Ends result{false, c.first, c.last};
    result.drawn = CutRotatedSpan(ends, c.u, c.v, c.du, c.dv, 4, 4, result.first, result.last);
    return result;
}

// A 4 x 4 source: a 16.16 sample fits while both coordinates are in
// [0, 3 x 65536). Quarter-pixel steps; the estimates leave out the edge
// columns the exact cut keeps.
TEST(RotatedSpan, EachFamilyCutsItsOwnEnds)
{
    // Rightwards, u gains 16384 a column: column 11 samples at 180224, inside 196608, while column
    // 12 lands on the limit and is out.
    const SpanCase cases[] = {
        {"rightwards", 0, 65536, 16384, 0, 0, 20, {true, 0, 11}, {true, 4, 10}},
        {"leftwards", 3 * 65536 - 1, 0, -16384, 0, 0, 20, {true, 0, 11}, {true, 5, 10}},
        {"downwards", 65536, 0, 0, 16384, 0, 20, {true, 0, 11}, {true, 4, 10}},
        {"offered columns only", 0, 65536, 16384, 0, 2, 5, {true, 2, 5}, {true, 4, 5}},
        {"left of the source", -2 * 65536, 0, 0, 0, 0, 20, {false, 0, 0}, {false, 0, 0}},
        {"below the source", 0, 3 * 65536, 16384, 0, 0, 20, {false, 0, 0}, {false, 0, 0}},
    };
    for (const SpanCase& c : cases)
    {
        const Ends exact = Cut(RotatedSpanEnds::Exact, c);
        const Ends estimated = Cut(RotatedSpanEnds::Estimated, c);
        ASSERT_EQ(exact.drawn, c.exact.drawn) << c.what;
        ASSERT_EQ(estimated.drawn, c.estimated.drawn) << c.what;
        if (exact.drawn)
        {
            EXPECT_EQ(exact.first, c.exact.first) << c.what;
            EXPECT_EQ(exact.last, c.exact.last) << c.what;
        }
        if (estimated.drawn)
        {
            EXPECT_EQ(estimated.first, c.estimated.first) << c.what;
            EXPECT_EQ(estimated.last, c.estimated.last) << c.what;
        }
    }
}

} // namespace
} // namespace Tern
