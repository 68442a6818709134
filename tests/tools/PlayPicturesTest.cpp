// The play screen's sheet, the city map and the award page as gen_art draws
// them, read back as the game reads them: clear where the game shows
// something through them, opaque where they cover, seamless where the game
// scrolls them, and each cell where the game cuts it from.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    int Alpha(int x, int y) const { return int(At(x, y) >> 24); }
};

struct Box
{
    int x;
    int y;
    int width;
    int height;
};

Picture Load(const std::string& path)
{
    const std::string bytes = ReadWholeFile(path);
    Tern::MemoryByteSource source(bytes.data(), bytes.size());
    const std::unique_ptr<ImageLib::Image> image(ImageLib::DecodeTGA(source));
    Picture picture;
    if (image)
    {
        picture.width = image->mWidth;
        picture.height = image->mHeight;
        picture.pixels.assign(image->mBits, image->mBits + size_t(image->mWidth) * size_t(image->mHeight));
    }
    return picture;
}

// Summed channel distance of two colours, alpha included.
int Distance(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    }
    return sum;
}

struct CityLine
{
    int panelX;
    int panelY;
    int sourceX;
    int sourceY;
    bool portrait;
};

// The cities as the game reads its city list.
std::vector<CityLine> ReadCities(const std::string& path)
{
    std::vector<CityLine> cities;
    std::istringstream lines(ReadWholeFile(path));
    std::string line;
    while (std::getline(lines, line) && cities.size() < 10)
    {
        int marker[2];
        CityLine city;
        int portrait = 0;
        if (line.empty() || line[0] == '#' || std::isspace(static_cast<unsigned char>(line[0])) ||
            std::sscanf(line.c_str(), "%d %d %d %d %d %d %d", &marker[0], &marker[1], &city.panelX,
                        &city.panelY, &city.sourceX, &city.sourceY, &portrait) != 7)
        {
            continue;
        }
        city.portrait = portrait != 0;
        cities.push_back(city);
    }
    return cities;
}

// Level button `level` of a panel whose top left is (x, y), as the map lays
// out its five rows of two.
Box LevelButton(int x, int y, bool portrait, int level)
{
    const int row = level / 2;
    if (portrait)
    {
        return {x + (level % 2) * 52, y + row * 139 / 5, 53, 28};
    }
    return {x + (level % 2) * 69, y + row * 104 / 5, 70, 21};
}

// The icon of award (kind, grade): the page shows it in place and the award
// dialog cuts it from there.
Box AwardIcon(int kind, int grade)
{
    return {(kind % 2 == 1 ? 400 : 0) + 130 * grade, 128 + 140 * (kind / 2), 120, 90};
}

// Mean colour distance of two equal boxes.
double MeanDistance(const Picture& picture, const Box& a, const Box& b)
{
    long sum = 0;
    for (int y = 0; y < a.height; ++y)
    {
        for (int x = 0; x < a.width; ++x)
        {
            sum += Distance(picture.At(a.x + x, a.y + y), picture.At(b.x + x, b.y + y));
        }
    }
    return double(sum) / (a.width * a.height);
}

} // namespace

class PlayPicturesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string data = BuiltArtFile("data");
        drawn = std::filesystem::exists(data + "/gfx/game.tga");
        game = new Picture(Load(data + "/gfx/game.tga"));
        maps = new Picture(Load(data + "/gfx/maps.tga"));
        awards = new Picture(Load(data + "/gfx/awrd.tga"));
    }

    static void TearDownTestSuite()
    {
        delete game;
        delete maps;
        delete awards;
    }

    void SetUp() override
    {
        ASSERT_TRUE(drawn);
        ASSERT_EQ(game->width, 800);
        ASSERT_EQ(game->height, 676);
        ASSERT_EQ(maps->width, 800);
        ASSERT_EQ(maps->height, 900);
        ASSERT_EQ(awards->width, 800);
        ASSERT_EQ(awards->height, 700);
    }

    static bool drawn;
    static Picture* game;
    static Picture* maps;
    static Picture* awards;
};

bool PlayPicturesTest::drawn = false;
Picture* PlayPicturesTest::game = nullptr;
Picture* PlayPicturesTest::maps = nullptr;
Picture* PlayPicturesTest::awards = nullptr;

// Each picture is the whole screen behind its mode. The play screen's
// corner window lets the board's backdrop through, which the game scrolls
// underneath; everything else must hide what lies behind.
TEST_F(PlayPicturesTest, ScreensAreOpaqueButForThePlayScreensCornerWindow)
{
    struct Case
    {
        const char* name;
        const Picture* picture;
        Box window;
    };
    const Case cases[] = {
        {"game", game, {0, 0, 256, 256}},
        {"maps", maps, {0, 0, 0, 0}},
        {"awards", awards, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int clearOutside = 0;
        int coveredInside = 0;
        for (int y = 0; y < 600; ++y)
        {
            for (int x = 0; x < 800; ++x)
            {
                const bool window = x < c.window.width && y < c.window.height;
                clearOutside += !window && c.picture->Alpha(x, y) != 255;
                coveredInside += window && c.picture->Alpha(x, y) != 0;
            }
        }
        EXPECT_EQ(clearOutside, 0);
        EXPECT_EQ(coveredInside, 0);
    }
}

// The window shows the square at (400, 200) wrapped at any offset: its last
// column must run on into its first and its last row into its first as
// smoothly as neighbouring pixels inside it do.
TEST_F(PlayPicturesTest, BoardBackdropSquareWrapsWithoutASeam)
{
    constexpr int kLeft = 400;
    constexpr int kTop = 200;
    constexpr int kSize = 256;
    struct Step
    {
        const char* name;
        int dx;
        int dy;
    };
    for (const Step step : {Step{"across", 1, 0}, Step{"down", 0, 1}})
    {
        SCOPED_TRACE(step.name);
        long inside = 0;
        long seam = 0;
        for (int along = 0; along < kSize; ++along)
        {
            for (int i = 0; i + 1 < kSize; ++i)
            {
                const int x = kLeft + (step.dx ? i : along);
                const int y = kTop + (step.dy ? i : along);
                inside += Distance(game->At(x, y), game->At(x + step.dx, y + step.dy));
            }
            const int lastX = kLeft + (step.dx ? kSize - 1 : along);
            const int lastY = kTop + (step.dy ? kSize - 1 : along);
            seam += Distance(game->At(lastX, lastY),
                             game->At(lastX - step.dx * (kSize - 1), lastY - step.dy * (kSize - 1)));
        }
        const double insideMean = double(inside) / (kSize * (kSize - 1));
        const double seamMean = double(seam) / kSize;
        EXPECT_LE(seamMean, 1.5 * insideMean + 2.0) << "inside " << insideMean;
    }
}

// The cover is drawn over the board's top: it must hide the waiting blocks
// above the zig-zag of the top row's diamonds (their tops 42 down at x 38 +
// 72k, the gaps between them at x 2 + 72k) and leave the diamonds below it
// in view.
TEST_F(PlayPicturesTest, SpawnCoverHidesAboveTheDiamondTopsOnly)
{
    const Box cover = {284, 600, 506, 76};
    for (int x = 0; x < cover.width; ++x)
    {
        const int fromPeak = std::abs(((x - 38) % 72 + 72 + 36) % 72 - 36);
        const int edge = 42 + fromPeak;
        for (int y = 0; y < cover.height; ++y)
        {
            const int alpha = game->Alpha(cover.x + x, cover.y + y);
            if (y < edge - 1)
            {
                ASSERT_EQ(alpha, 255) << "at " << x << ", " << y;
            }
            else if (y > edge + 1)
            {
                ASSERT_EQ(alpha, 0) << "at " << x << ", " << y;
            }
        }
    }
    // Hand-checked: the peaks and the gaps.
    for (int k = 0; k < 7; ++k)
    {
        EXPECT_EQ(game->Alpha(cover.x + 38 + 72 * k, cover.y + 40), 255);
        EXPECT_EQ(game->Alpha(cover.x + 38 + 72 * k, cover.y + 44), 0);
        EXPECT_EQ(game->Alpha(cover.x + 2 + 72 * k, cover.y + 75), 255);
    }
}

// The clock and its warning are cut from the sheet at their cells: each is
// drawn inside its own cell, clear at the cell's rim.
TEST_F(PlayPicturesTest, ClockAndWarningStayInsideTheirCells)
{
    for (const Box cell : {Box{0, 600, 78, 74}, Box{78, 600, 78, 74}})
    {
        SCOPED_TRACE(cell.x);
        int rim = 0;
        int painted = 0;
        for (int y = cell.y; y < cell.y + cell.height; ++y)
        {
            for (int x = cell.x; x < cell.x + cell.width; ++x)
            {
                const bool onRim = x == cell.x || y == cell.y || x == cell.x + cell.width - 1 ||
                                   y == cell.y + cell.height - 1;
                rim += onRim && game->Alpha(x, y) != 0;
                painted += game->Alpha(x, y) > 128;
            }
        }
        EXPECT_EQ(rim, 0);
        EXPECT_GT(painted, cell.width * cell.height / 4);
    }
}

// The game copies a finished level's button from the panel below the screen
// over the same button of the city's panel on the map: both must lie where
// the city list says, laid out alike, so the copy lands on the button it
// replaces (the backing round each button matches) and shows it done (the
// button itself looks different).
TEST_F(PlayPicturesTest, FinishedPanelsLineUpWithThePanelsOnTheMap)
{
    const std::vector<CityLine> cities = ReadCities(TestSupport::ContentDir() + "/cities.dat");
    ASSERT_EQ(cities.size(), 10u);
    for (size_t c = 0; c < cities.size(); ++c)
    {
        const CityLine& city = cities[c];
        for (int level = 0; level < 10; ++level)
        {
            SCOPED_TRACE("city " + std::to_string(c) + " level " + std::to_string(level));
            const Box onMap = LevelButton(city.panelX, city.panelY, city.portrait, level);
            const Box done = LevelButton(city.sourceX, city.sourceY, city.portrait, level);
            ASSERT_LE(onMap.y + onMap.height, 600);
            ASSERT_GE(done.y, 600);
            int rimMismatch = 0;
            long inside = 0;
            for (int y = 0; y < onMap.height; ++y)
            {
                for (int x = 0; x < onMap.width; ++x)
                {
                    const uint32_t open = maps->At(onMap.x + x, onMap.y + y);
                    const uint32_t finished = maps->At(done.x + x, done.y + y);
                    const bool rim = x == 0 || y == 0 || x == onMap.width - 1 || y == onMap.height - 1;
                    rimMismatch += rim && open != finished;
                    inside += rim ? 0 : Distance(open, finished);
                    ASSERT_EQ(open >> 24, 255u);
                    ASSERT_EQ(finished >> 24, 255u);
                }
            }
            EXPECT_EQ(rimMismatch, 0);
            EXPECT_GT(inside / ((onMap.width - 2) * (onMap.height - 2)), 60);
        }
    }
}

// Eighteen awards, each with an icon of its own drawn inside its cell: no
// two alike (a kind or grade painted twice, or one shifted out of its cell,
// shows as a pair that matches).
TEST_F(PlayPicturesTest, EveryAwardHasAnIconOfItsOwn)
{
    std::vector<Box> icons;
    for (int kind = 0; kind < 6; ++kind)
    {
        for (int grade = 0; grade < 3; ++grade)
        {
            icons.push_back(AwardIcon(kind, grade));
        }
    }
    for (size_t i = 0; i < icons.size(); ++i)
    {
        const Box& icon = icons[i];
        EXPECT_EQ(awards->Alpha(icon.x + icon.width / 2, icon.y + icon.height / 2), 255) << "award " << i;
        for (size_t j = i + 1; j < icons.size(); ++j)
        {
            EXPECT_GT(MeanDistance(*awards, icon, icons[j]), 6.0) << "awards " << i << " and " << j;
        }
    }
}

// Drawn over an icon at its position: the cover hides it until the award is
// won; the hover rim and the award dialog's frame leave its middle in view.
TEST_F(PlayPicturesTest, CoverHidesAnIconWhileHoverAndFrameShowIt)
{
    struct Case
    {
        const char* name;
        Box cell;
        bool hides;
    };
    const Case cases[] = {
        {"cover", {0, 600, 130, 100}, true},
        {"hover", {130, 600, 130, 100}, false},
        {"frame", {269, 600, 120, 90}, false},
    };
    // The icon's plate without its rounded corners.
    const Box middle = {16, 16, 88, 58};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int opaque = 0;
        for (int y = middle.y; y < middle.y + middle.height; ++y)
        {
            for (int x = middle.x; x < middle.x + middle.width; ++x)
            {
                opaque += awards->Alpha(c.cell.x + x, c.cell.y + y) == 255;
            }
        }
        EXPECT_EQ(opaque, c.hides ? middle.width * middle.height : 0);
        // Each shows something on the icon's upper rim.
        EXPECT_GT(awards->Alpha(c.cell.x + 60, c.cell.y + 1), 100);
    }
}
