// The block sheet as the game cuts it: blocks that meet edge to edge on the
// lattice, overlays that let the block show, interface cells and particle
// sprites inside the rectangles the game and the effect files name, and
// nothing painted anywhere else.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryByteSource.h"
#include "framework/graphics/TgaDecoder.h"
#include "tests/support/ContentDir.h"
#include "tests/support/TempDir.h"
#include "tests/tools/BuiltArt.h"
#include "tests/tools/ToolRun.h"

namespace
{

struct Cell
{
    int x;
    int y;
    int width;
    int height;
};

// Every rectangle the game reads from the sheet.
const Cell kGameCells[] = {
    {0, 0, 72, 72},       {72, 0, 72, 72},    {0, 72, 72, 72},    {72, 72, 72, 72},   {0, 144, 72, 72},
    {72, 144, 72, 72},    {0, 216, 72, 72},   {72, 216, 72, 72},  {144, 216, 72, 72}, {0, 288, 72, 72},
    {72, 288, 72, 72},    {216, 288, 72, 72}, {144, 288, 72, 72}, {216, 216, 72, 72}, {296, 368, 72, 72},
    {368, 368, 72, 72},   {440, 368, 72, 72}, {296, 440, 72, 72}, {368, 440, 72, 72}, {440, 440, 72, 72},
    {288, 0, 88, 88},     {288, 89, 68, 68},  {376, 0, 27, 27},   {403, 0, 27, 27},   {219, 404, 37, 49},
    {320, 158, 188, 208}, {176, 190, 32, 40}, {424, 31, 88, 80},  {106, 454, 34, 38}, {141, 454, 34, 38},
    {254, 454, 34, 38},   {176, 454, 30, 38}, {211, 454, 10, 38}, {221, 454, 30, 38}, {0, 360, 42, 38},
    {42, 360, 42, 38},    {84, 360, 34, 38},  {7, 397, 70, 44},   {7, 441, 95, 38},   {119, 360, 67, 38},
    {187, 360, 67, 38},
};
// Where the particle effects may take their sprites from.
const Cell kParticleArea = {144, 0, 144, 190};

// Blocks drawn whole: the seven kinds, the stone (kind 7 and the blocked
// cell's overlay) and the wildcard, whose kind is never drawn.
const Cell kWholeBlocks[] = {
    {0, 0, 72, 72},    {72, 0, 72, 72},  {0, 72, 72, 72},   {72, 72, 72, 72},  {0, 144, 72, 72},
    {72, 144, 72, 72}, {0, 216, 72, 72}, {72, 216, 72, 72}, {72, 288, 72, 72},
};
// Overlays laid over a kind's block: area blast, kind clear, score bonus,
// time bonus, fixed.
const Cell kOverlays[] = {
    {144, 216, 72, 72}, {0, 288, 72, 72}, {216, 288, 72, 72}, {144, 288, 72, 72}, {216, 216, 72, 72},
};

// The sprite rectangles of the particle files that draw from the sheet.
std::vector<Cell> ParticleSpritesInUse()
{
    std::vector<Cell> sprites;
    for (const auto& entry : std::filesystem::directory_iterator(TestSupport::ContentDir() + "/prt"))
    {
        std::ifstream file(entry.path());
        std::string line;
        bool fromSheet = false;
        Cell sprite = {0, 0, 0, 0};
        while (std::getline(file, line))
        {
            std::istringstream words(line);
            std::string key;
            words >> key;
            fromSheet = fromSheet || line == "b BRIK";
            if (key == "u")
            {
                words >> sprite.x >> sprite.y >> sprite.width >> sprite.height;
            }
        }
        if (fromSheet)
        {
            sprites.push_back(sprite);
        }
    }
    return sprites;
}

bool Inside(const Cell& cell, int x, int y)
{
    return x >= cell.x && y >= cell.y && x < cell.x + cell.width && y < cell.y + cell.height;
}

// How far a pixel's centre lies from the cell's centre on the lattice's
// diamond measure, in pixels; 36 is the diamond's edge.
double DiamondDistance(int x, int y)
{
    return std::abs(x + 0.5 - 36.0) + std::abs(y + 0.5 - 36.0);
}

// Rules for a block cell's pixel: its diamond distance, its row in the
// cell, its alpha.
bool IsHole(double distance, int, int alpha)
{
    return distance <= 35.0 && alpha != 255;
}

bool IsSpill(double distance, int, int alpha)
{
    return distance >= 37.0 && alpha != 0;
}

// Over the upper half of the icon.
bool CoversIcon(double distance, int y, int alpha)
{
    return distance <= 24.0 && y < 36 && alpha > 100;
}

bool IsRimGap(double distance, int, int alpha)
{
    return distance >= 32.5 && distance <= 35.0 && alpha < 200;
}

class BrikSheetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        bytes = ReadWholeFile(BuiltArtFile("data/gfx/brik.tga"));
        Tern::MemoryByteSource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        sheet.reset(ImageLib::DecodeTGA(source));
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->mWidth, 512);
        ASSERT_EQ(sheet->mHeight, 512);
    }

    static void TearDownTestSuite() { sheet.reset(); }

    static uint32_t Pixel(int x, int y) { return sheet->mBits[size_t(y) * 512 + size_t(x)]; }
    static int Alpha(int x, int y) { return int(Pixel(x, y) >> 24); }

    // The rectangle holds one colour along every row (or, with columns,
    // down every column): stretching it that way cannot show.
    static bool SameAlong(const Cell& part, bool rows)
    {
        for (int y = part.y; y < part.y + part.height; ++y)
        {
            for (int x = part.x; x < part.x + part.width; ++x)
            {
                const uint32_t first = rows ? Pixel(part.x, y) : Pixel(x, part.y);
                if (Pixel(x, y) != first)
                {
                    return false;
                }
            }
        }
        return true;
    }

    static bool AnyPainted(const Cell& part)
    {
        for (int y = part.y; y < part.y + part.height; ++y)
        {
            for (int x = part.x; x < part.x + part.width; ++x)
            {
                if (Alpha(x, y) != 0)
                {
                    return true;
                }
            }
        }
        return false;
    }

    // How many pixels of a 72 x 72 block cell break the rule.
    static int CountInBlock(const Cell& cell, bool (*breaks)(double distance, int y, int alpha))
    {
        int count = 0;
        for (int y = 0; y < cell.height; ++y)
        {
            for (int x = 0; x < cell.width; ++x)
            {
                count += breaks(DiamondDistance(x, y), y, Alpha(cell.x + x, cell.y + y)) ? 1 : 0;
            }
        }
        return count;
    }

    static std::string bytes;
    static std::unique_ptr<ImageLib::Image> sheet;
};

std::string BrikSheetTest::bytes;
std::unique_ptr<ImageLib::Image> BrikSheetTest::sheet;

} // namespace

TEST_F(BrikSheetTest, TwoRunsGiveTheSameSheet)
{
    TempDir again;
    ASSERT_TRUE(DrawArtInto(again));
    EXPECT_TRUE(ReadWholeFile(again.File("data/gfx/brik.tga")) == bytes);
}

// Neighbouring blocks meet edge to edge: a block that showed outside its
// diamond would cover its neighbours, a hole inside would show the board.
TEST_F(BrikSheetTest, WholeBlocksFillTheirDiamondAndNothingElse)
{
    for (const Cell& cell : kWholeBlocks)
    {
        SCOPED_TRACE(testing::Message() << "block at " << cell.x << "," << cell.y);
        EXPECT_EQ(CountInBlock(cell, IsHole), 0);
        EXPECT_EQ(CountInBlock(cell, IsSpill), 0);
    }
}

// An overlay shows its rim along the block's edge and leaves the icon in
// the middle to show; like the block, it never reaches a neighbour.
TEST_F(BrikSheetTest, OverlaysRimTheBlockAndLetItsIconShow)
{
    for (const Cell& cell : kOverlays)
    {
        SCOPED_TRACE(testing::Message() << "overlay at " << cell.x << "," << cell.y);
        EXPECT_EQ(CountInBlock(cell, IsSpill), 0);
        EXPECT_EQ(CountInBlock(cell, CoversIcon), 0);
        EXPECT_EQ(CountInBlock(cell, IsRimGap), 0);
    }
}

// Dialogs draw a frame style as nine parts cut at the thirds, corners at
// their size and the rest stretched: every part has something to show and
// the stretched ones look the same wherever they are cut.
TEST_F(BrikSheetTest, FramesStretchFromTheirThirds)
{
    const Cell frames[] = {{320, 158, 188, 208}, {424, 31, 88, 80}};
    for (const Cell& frame : frames)
    {
        SCOPED_TRACE(testing::Message() << "frame at " << frame.x << "," << frame.y);
        const int xs[3] = {frame.x, frame.x + frame.width / 3, frame.x + 2 * (frame.width / 3)};
        const int ws[3] = {frame.width / 3, frame.width / 3, frame.width - 2 * (frame.width / 3)};
        const int ys[3] = {frame.y, frame.y + frame.height / 3, frame.y + 2 * (frame.height / 3)};
        const int hs[3] = {frame.height / 3, frame.height / 3, frame.height - 2 * (frame.height / 3)};
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                EXPECT_TRUE(AnyPainted({xs[column], ys[row], ws[column], hs[row]})) << row << "," << column;
            }
        }
        EXPECT_TRUE(SameAlong({xs[1], ys[0], ws[1], hs[0]}, true));
        EXPECT_TRUE(SameAlong({xs[1], ys[2], ws[1], hs[2]}, true));
        EXPECT_TRUE(SameAlong({xs[0], ys[1], ws[0], hs[1]}, false));
        EXPECT_TRUE(SameAlong({xs[2], ys[1], ws[2], hs[1]}, false));
        const Cell centre = {xs[1], ys[1], ws[1], hs[1]};
        EXPECT_TRUE(SameAlong(centre, true) && SameAlong(centre, false));
        EXPECT_EQ(Alpha(centre.x, centre.y), 255);
    }
}

// Buttons and edit fields wider than their cell repeat the cell's middle
// column between its two halves, so that column matches its neighbours.
TEST_F(BrikSheetTest, BarCellsRepeatTheirMiddleColumnSeamlessly)
{
    const Cell bars[] = {{106, 454, 34, 38}, {141, 454, 34, 38}, {254, 454, 34, 38}, {176, 454, 30, 38}};
    for (const Cell& bar : bars)
    {
        SCOPED_TRACE(testing::Message() << "bar at " << bar.x << "," << bar.y);
        const int middle = bar.x + bar.width / 2;
        EXPECT_TRUE(AnyPainted(bar));
        EXPECT_TRUE(SameAlong({middle - 1, bar.y, 3, bar.height}, true));
    }
}

// The game puts the pointer's top left pixel on the mouse position.
TEST_F(BrikSheetTest, CursorTipIsItsTopLeftPixel)
{
    EXPECT_EQ(Alpha(219, 404), 255);
    EXPECT_TRUE(AnyPainted({219 + 20, 404 + 30, 17, 19}));
}

TEST_F(BrikSheetTest, EveryCellTheGameCutsHasAPicture)
{
    for (const Cell& cell : kGameCells)
    {
        EXPECT_TRUE(AnyPainted(cell)) << "cell at " << cell.x << "," << cell.y;
    }
}

// The particle files name their sprites; each lies where particles may, and
// its outer pixels are clear, so a scaled or turned particle shows no edge.
TEST_F(BrikSheetTest, ParticleSpritesLieInTheirAreaWithClearBorders)
{
    const std::vector<Cell> sprites = ParticleSpritesInUse();
    ASSERT_FALSE(sprites.empty());
    for (const Cell& sprite : sprites)
    {
        SCOPED_TRACE(testing::Message() << "sprite at " << sprite.x << "," << sprite.y);
        ASSERT_TRUE(Inside(kParticleArea, sprite.x, sprite.y));
        ASSERT_TRUE(Inside(kParticleArea, sprite.x + sprite.width - 1, sprite.y + sprite.height - 1));
        EXPECT_TRUE(AnyPainted({sprite.x + 1, sprite.y + 1, sprite.width - 2, sprite.height - 2}));
        EXPECT_FALSE(AnyPainted({sprite.x, sprite.y, sprite.width, 1}));
        EXPECT_FALSE(AnyPainted({sprite.x, sprite.y + sprite.height - 1, sprite.width, 1}));
        EXPECT_FALSE(AnyPainted({sprite.x, sprite.y, 1, sprite.height}));
        EXPECT_FALSE(AnyPainted({sprite.x + sprite.width - 1, sprite.y, 1, sprite.height}));
    }
}

// Row 397 is the markers' last row and the portrait frame's first: clear,
// so neither cell shows a line of the other.
TEST_F(BrikSheetTest, TheRowMarkersShareWithTheMapFrameIsClear)
{
    EXPECT_FALSE(AnyPainted({0, 397, 118, 1}));
}

TEST_F(BrikSheetTest, NothingIsPaintedOutsideTheCells)
{
    int painted = 0;
    for (int y = 0; y < 512; ++y)
    {
        for (int x = 0; x < 512; ++x)
        {
            bool listed = Inside(kParticleArea, x, y);
            for (const Cell& cell : kGameCells)
            {
                listed = listed || Inside(cell, x, y);
            }
            painted += !listed && Alpha(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(painted, 0);
}
