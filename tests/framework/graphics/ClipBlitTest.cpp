/*
 * Runs a table of blits through ClipBlit and checks the verdict, the trimmed source rectangle and
 * the moved position. The position and source rectangle go in as requested and come back clipped
 * to both images, so each row states a request and its result.
 */
#include "framework/graphics/ClipBlit.h"

#include <climits>
#include <gtest/gtest.h>

namespace Tern
{
namespace
{

struct ClipCase
{
    const char* what;
    BlitFacing facing;
    Rect src;
    int x, y;
    bool drawn;
    // Compared only when drawn is true; rows that draw nothing fill this and the position with
    // placeholders.
    Rect expectedSrc;
    int expectedX, expectedY;
};

// A 4 x 4 source onto a 10 x 10 destination. A mirrored blit puts source
// column i at x + width - 1 - i, so its horizontal cuts move the other side
// the other way.
TEST(ClipBlit, CutsBothSidesAndMovesTheOther)
{
    // In the first pair, source column -1 is cut. Straight, it would have landed at x 5, so x
    // becomes 6; mirrored, it would have landed at 7, so x stays 5. In the INT_MAX row x + width
    // does not fit in an int.
    const ClipCase cases[] = {
        {"source left", BlitFacing::Straight, Rect(-1, 0, 3, 2), 5, 5, true, Rect(0, 0, 2, 2), 6, 5},
        {"source left mirrored", BlitFacing::Mirrored, Rect(-1, 0, 3, 2), 5, 5, true, Rect(0, 0, 2, 2), 5, 5},
        {"source right and bottom", BlitFacing::Straight, Rect(2, 1, 4, 4), 0, 0, true, Rect(2, 1, 2, 3), 0,
         0},
        {"source right mirrored", BlitFacing::Mirrored, Rect(2, 1, 4, 4), 0, 0, true, Rect(2, 1, 2, 3), 2, 0},
        {"destination left and bottom", BlitFacing::Straight, Rect(0, 0, 4, 4), -2, 8, true, Rect(2, 0, 2, 2),
         0, 8},
        {"destination left mirrored", BlitFacing::Mirrored, Rect(0, 0, 4, 4), -2, 8, true, Rect(0, 0, 2, 2),
         0, 8},
        {"destination top", BlitFacing::Straight, Rect(0, 0, 4, 4), 1, -3, true, Rect(0, 3, 4, 1), 1, 0},
        {"source outside", BlitFacing::Straight, Rect(5, 5, 2, 2), 0, 0, false, Rect(), 0, 0},
        {"negative size", BlitFacing::Mirrored, Rect(0, 0, -4, 4), 0, 0, false, Rect(), 0, 0},
        {"far right", BlitFacing::Straight, Rect(0, 0, 4, 4), INT_MAX, 0, false, Rect(), 0, 0},
        {"far left", BlitFacing::Mirrored, Rect(0, 0, 4, 4), INT_MIN, 0, false, Rect(), 0, 0},
    };
    for (const ClipCase& c : cases)
    {
        // Fresh copies per row, because ClipBlit changes all three in place.
        int x = c.x;
        int y = c.y;
        Rect src = c.src;
        ASSERT_EQ(ClipBlit(Rect(0, 0, 4, 4), Rect(0, 0, 10, 10), c.facing, x, y, src), c.drawn) << c.what;
        if (c.drawn)
        {
            EXPECT_EQ(src, c.expectedSrc) << c.what;
            EXPECT_EQ(x, c.expectedX) << c.what;
            EXPECT_EQ(y, c.expectedY) << c.what;
        }
    }
}

} // namespace
} // namespace Tern
