// The screen pictures gen_art draws, read back as the game reads them: the
// sizes the screens assume, opaque where the game draws nothing beneath,
// see-through where it does.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryByteSource.h"
#include "framework/graphics/TgaDecoder.h"
#include "tests/support/TempDir.h"
#include "tests/tools/BuiltArt.h"
#include "tests/tools/ToolRun.h"

namespace
{

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, top row first

    int Alpha(int x, int y) const { return int(pixels[size_t(y) * size_t(width) + size_t(x)] >> 24); }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture ReadPicture(const std::string& path)
{
    const std::string bytes = ReadWholeFile(path);
    Tern::MemoryByteSource source(bytes.data(), bytes.size());
    std::unique_ptr<ImageLib::Image> image(ImageLib::DecodeTGA(source));
    Picture picture;
    if (image != nullptr)
    {
        picture.width = image->mWidth;
        picture.height = image->mHeight;
        picture.pixels.assign(image->mBits, image->mBits + size_t(image->mWidth) * size_t(image->mHeight));
    }
    return picture;
}

const char* const kScreenFiles[] = {"data/gfx/menu.tga", "data/gfx/tuto.tga", "data/gfx/ends.tga",
                                    "embed/loading.tga", "embed/icon.tga",    "data/gfx/brik.tga"};

class ScreenPicturesTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (const char* file : kScreenFiles)
        {
            pictures[file] = ReadPicture(BuiltArtFile(file));
        }
    }

    static void TearDownTestSuite() { pictures.clear(); }

    static const Picture& Get(const std::string& file) { return pictures[file]; }

    static std::map<std::string, Picture> pictures;
};

std::map<std::string, Picture> ScreenPicturesTest::pictures;

// Every pixel of the rectangle with alpha in [low, high].
bool AlphaWithin(const Picture& picture, int left, int top, int right, int bottom, int low, int high)
{
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            if (picture.Alpha(x, y) < low || picture.Alpha(x, y) > high)
            {
                ADD_FAILURE() << "alpha " << picture.Alpha(x, y) << " at " << x << "," << y;
                return false;
            }
        }
    }
    return true;
}

TEST_F(ScreenPicturesTest, EachPictureHasTheSizeItsScreenCutsFrom)
{
    struct Case
    {
        const char* file;
        int width;
        int height;
    };
    const Case cases[] = {{"data/gfx/menu.tga", 800, 600},
                          {"data/gfx/tuto.tga", 800, 600},
                          {"data/gfx/ends.tga", 800, 600},
                          {"embed/loading.tga", 256, 256},
                          {"embed/icon.tga", 64, 64}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Get(c.file).width, c.width);
        EXPECT_EQ(Get(c.file).height, c.height);
    }
}

TEST_F(ScreenPicturesTest, TwoRunsGiveTheSameBytes)
{
    TempDir again;
    ASSERT_TRUE(DrawArtInto(again));
    for (const char* file : kScreenFiles)
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadWholeFile(again.File(file)), ReadWholeFile(BuiltArtFile(file)));
    }
}

// Nothing is drawn beneath the menu's and the help page's backgrounds: a
// see-through pixel would show the last frame.
TEST_F(ScreenPicturesTest, MenuAndHelpPageAreOpaqueEverywhere)
{
    for (const char* file : {"data/gfx/menu.tga", "data/gfx/tuto.tga"})
    {
        SCOPED_TRACE(file);
        EXPECT_TRUE(AlphaWithin(Get(file), 0, 0, 800, 600, 255, 255));
    }
}

// The ending fills the screen dark red and launches its fireworks behind its
// background: the sky must let them through, the city in front must hide the
// rockets' start, and no lit window or gap may let the red through once a
// column is solid.
TEST_F(ScreenPicturesTest, EndingSkyIsClearOverAnOpaqueCity)
{
    const Picture& end = Get("data/gfx/ends.tga");
    EXPECT_TRUE(AlphaWithin(end, 0, 0, 800, 200, 0, 0));
    EXPECT_TRUE(AlphaWithin(end, 0, 520, 800, 600, 255, 255));
    // A column is solid from the first eight opaque rows in a row on (a
    // mast's lamp above its thinner mast is not yet a wall).
    const int wall = 8;
    int partial = 0;
    for (int x = 0; x < end.width; ++x)
    {
        int run = 0;
        for (int y = 0; y < end.height; ++y)
        {
            ASSERT_TRUE(run < wall || end.Alpha(x, y) == 255) << "a hole at " << x << "," << y;
            run = end.Alpha(x, y) == 255 ? run + 1 : 0;
            partial += end.Alpha(x, y) > 0 && end.Alpha(x, y) < 255 ? 1 : 0;
        }
    }
    EXPECT_GT(partial, end.width * 20) << "the sky should fade into the city, not stop at a hard edge";
}

// The loading screen shows the full bar's left part beside the empty bar's
// right part along one line: both must be solid across the whole width, and
// tell apart.
TEST_F(ScreenPicturesTest, LoadingBarsAreSolidAndDistinct)
{
    const Picture& loading = Get("embed/loading.tga");
    const int emptyMiddle = 25;
    const int fullMiddle = 75;
    EXPECT_TRUE(AlphaWithin(loading, 2, emptyMiddle - 4, 178, emptyMiddle + 5, 255, 255));
    EXPECT_TRUE(AlphaWithin(loading, 2, fullMiddle - 4, 178, fullMiddle + 5, 255, 255));
    int differing = 0;
    for (int x = 2; x < 178; ++x)
    {
        differing += loading.At(x, emptyMiddle + 6) != loading.At(x, fullMiddle + 6) ? 1 : 0;
    }
    EXPECT_GT(differing, 150);
    // The corner picture has something to show at its middle.
    EXPECT_EQ(loading.Alpha(64, 128 + 50), 255);
}

// Largest difference of one colour channel.
int ColorDistance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
    {
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return most;
}

// Every pixel of the rectangle outside the diamonds within `tolerance` of
// `color`; a diamond is (centre x, centre y, half size).
bool CalmAround(const Picture& picture, int left, int top, int right, int bottom, uint32_t color,
                int tolerance, const std::vector<std::array<int, 3>>& diamonds)
{
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            const bool covered = std::any_of(diamonds.begin(), diamonds.end(),
                                             [x, y](const std::array<int, 3>& d)
                                             { return std::abs(x - d[0]) + std::abs(y - d[1]) <= d[2]; });
            if (!covered && ColorDistance(picture.At(x, y), color) > tolerance)
            {
                ADD_FAILURE() << std::hex << picture.At(x, y) << " at " << std::dec << x << "," << y;
                return false;
            }
        }
    }
    return true;
}

// Mean colour of a diamond's outer ring, where a block shows its gem and not
// its picture.
std::array<double, 3> RingColor(const Picture& picture, int centerX, int centerY, int half)
{
    std::array<double, 3> sum = {0, 0, 0};
    int count = 0;
    for (int y = centerY - half; y <= centerY + half; ++y)
    {
        for (int x = centerX - half; x <= centerX + half; ++x)
        {
            const int d = std::abs(x - centerX) + std::abs(y - centerY);
            if (d * 10 < half * 7 || d * 10 > half * 9)
            {
                continue;
            }
            for (int c = 0; c < 3; ++c)
            {
                sum[size_t(c)] += double((picture.At(x, y) >> (16 - 8 * c)) & 0xFF);
            }
            ++count;
        }
    }
    for (double& channel : sum)
    {
        channel /= count;
    }
    return sum;
}

// On the help page the game prints each kind's count beside where the play
// screen shows the kind's block, and drives the clock along one line: the
// picture shows the kinds there, like the block sheet's, and keeps the
// counts' spots and the clock's track free of anything that would fight
// them.
TEST_F(ScreenPicturesTest, HelpPageLeavesTheCountsAndTheClockTheirPlaces)
{
    const Picture& help = Get("data/gfx/tuto.tga");
    const Picture blocks = Get("data/gfx/brik.tga");
    std::vector<std::array<int, 3>> icons;
    for (int kind = 0; kind < 7; ++kind)
    {
        const int x = kind % 2 == 0 ? 500 : 590;
        const int y = kind / 2 * 54 + (kind % 2 == 0 ? 0 : 27) + 90;
        icons.push_back({x + 36, y + 36, 27 + 4});
        SCOPED_TRACE(kind);
        const std::array<double, 3> shown = RingColor(help, x + 36, y + 36, 27);
        const std::array<double, 3> sheet = RingColor(blocks, kind % 2 * 72 + 36, kind / 2 * 72 + 36, 36);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(shown[size_t(c)], sheet[size_t(c)], 24.0) << "channel " << c;
        }
    }
    // The count's spot: a box round where "%d" starts, left or right of the
    // block, on the tray behind the blocks.
    const uint32_t tray = help.At(700, 300);
    for (int kind = 0; kind < 7; ++kind)
    {
        SCOPED_TRACE(kind);
        const int x = (kind % 2 == 0 ? 500 - 4 : 590 + 76);
        const int y = kind / 2 * 54 + (kind % 2 == 0 ? 0 : 27) + 90 + 25;
        EXPECT_TRUE(CalmAround(help, x - 14, y - 2, x + 30, y + 22, tray, 12, icons));
    }
    const uint32_t road = help.At(430 + 134, 315 + 20);
    EXPECT_TRUE(CalmAround(help, 430, 315, 698, 389, road, 40, {}));
    EXPECT_GT(ColorDistance(road, tray), 40) << "the track should stand out from the tray";
}

TEST_F(ScreenPicturesTest, IconIsRoundOnAClearSquare)
{
    const Picture& icon = Get("embed/icon.tga");
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {4, 4}, {59, 59}})
    {
        EXPECT_EQ(icon.Alpha(x, y), 0) << x << "," << y;
    }
    EXPECT_TRUE(AlphaWithin(icon, 16, 16, 48, 48, 255, 255));
}

} // namespace
