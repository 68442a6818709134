// The screen pictures gen_art draws, read back as the game reads them: the
// sizes the screens assume, opaque where the game draws nothing beneath,
// see-through where it does.

#include <algorithm>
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
                                    "embed/loading.tga", "embed/icon.tga"};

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
