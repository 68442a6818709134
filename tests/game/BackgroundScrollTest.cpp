/*
 * Checks how the scrolling corner square is cut into four pieces of a source square that wraps at
 * its edges. One test pins the numbers of the pieces at one second; the other takes several times
 * and counts that the pieces cover the square without gap or overlap.
 */
#include "game/BackgroundScroll.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{

typedef BackgroundScroll::Piece Piece;

TEST(BackgroundScrollTest, AtOneSecondTheSquareIsWrappedThirtyAcrossAndElevenDown)
{
    Piece pieces[4];
    BackgroundScroll::PiecesAt(1.0f, pieces);
    // The source has moved by 30 and 11: of 256 pixels the first piece keeps 226 by 245, and the
    // strips 30 wide and 11 high start again at the source's edge, 400 and 200.
    const Piece expected[4] = {
        {430, 211, 226, 245, 0, 0},
        {430, 200, 226, 11, 0, 245},
        {400, 211, 30, 245, 226, 0},
        {400, 200, 30, 11, 226, 245},
    };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(pieces[i].srcX, expected[i].srcX) << i;
        EXPECT_EQ(pieces[i].srcY, expected[i].srcY) << i;
        EXPECT_EQ(pieces[i].width, expected[i].width) << i;
        EXPECT_EQ(pieces[i].height, expected[i].height) << i;
        EXPECT_EQ(pieces[i].x, expected[i].x) << i;
        EXPECT_EQ(pieces[i].y, expected[i].y) << i;
    }
}

// Whatever the time, each pixel of the corner square comes from exactly one
// pixel of the source square, wrapped.
TEST(BackgroundScrollTest, ThePiecesTileTheCornerFromTheWrappedSource)
{
    constexpr int SIZE = BackgroundScroll::SIZE;
    for (const float t : {0.0f, 1.0f, 6.0f, 8.5f, 123.4f, 1000.0f})
    {
        Piece pieces[4];
        BackgroundScroll::PiecesAt(t, pieces);
        static int cover[SIZE][SIZE];
        memset(cover, 0, sizeof(cover));
        for (const Piece& piece : pieces)
        {
            for (int y = 0; y < piece.height; ++y)
            {
                for (int x = 0; x < piece.width; ++x)
                {
                    cover[piece.y + y][piece.x + x]++;
                    const int fromX = piece.srcX + x - BackgroundScroll::SOURCE_X;
                    const int fromY = piece.srcY + y - BackgroundScroll::SOURCE_Y;
                    // The first piece's distance from the source's edge is the scroll: with 30, x
                    // 226 must come from (226 + 30) % 256 = 0.
                    ASSERT_EQ((piece.x + x + pieces[0].srcX - BackgroundScroll::SOURCE_X) % SIZE, fromX) << t;
                    ASSERT_EQ((piece.y + y + pieces[0].srcY - BackgroundScroll::SOURCE_Y) % SIZE, fromY) << t;
                }
            }
        }
        for (const auto& row : cover)
        {
            for (const int count : row)
            {
                ASSERT_EQ(count, 1) << t;
            }
        }
    }
}

} // namespace
