/*
 * Loads one small picture into a znImage and checks its size, its single pixels and what is left
 * after a failed load or a release. The fixture enters a temporary folder and writes the picture
 * before each test body, which then does its own Load. GetPixel reports through a caller's array,
 * so tests fill that array beforehand to see whether it was touched.
 */
#include "engine/resource/znImage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "tests/engine/resource/TgaFiles.h"
#include "tests/support/TempDir.h"

namespace
{

class znImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteTgaFile("picture.tga", 3, 2,
                     {0xFF000000, 0x80FF0000, 0xFF0000FF, 0x00000000, 0xFF00FF00, 0xFFFFFFFF});
    }

    // Members are built before SetUp runs, so the folder is already entered when the picture is
    // written.
    TempDir mDir{TempDir::Enter::Yes};
    znImage mImage;
};

TEST_F(znImageTest, LoadTakesTheSizeFromThePicture)
{
    ASSERT_TRUE(mImage.Load("picture.tga", 0));
    ASSERT_NE(mImage.mSurface, nullptr);
    EXPECT_EQ(mImage.mWidth, 3);
    EXPECT_EQ(mImage.mHeight, 2);
}

TEST_F(znImageTest, GetPixelGivesRedGreenBlueAlpha)
{
    ASSERT_TRUE(mImage.Load("picture.tga", 0));
    unsigned char out[4] = {};
    // Row 0, column 1 holds 0x80FF0000: alpha 0x80 is 128 and comes last, red 0xFF comes first.
    mImage.GetPixel(1, 0, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{255, 0, 0, 128}));
    mImage.GetPixel(1, 1, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 255, 0, 255}));
}

TEST_F(znImageTest, GetPixelOutsideThePictureLeavesOutAlone)
{
    ASSERT_TRUE(mImage.Load("picture.tga", 0));
    // The picture is 3 by 2, so x = 3 and y = 2 are the first places outside. The last entry is
    // the smallest int, spelled as a difference because 2147483648 does not fit an int.
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {-2147483647 - 1, 0}};
    for (const auto& place : outside)
    {
        unsigned char out[4] = {1, 2, 3, 4};
        mImage.GetPixel(place[0], place[1], out);
        EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{1, 2, 3, 4}))
            << place[0] << ", " << place[1];
    }
}

TEST_F(znImageTest, AMissingFileLeavesNoSurface)
{
    ASSERT_TRUE(mImage.Load("picture.tga", 0));
    // The failed load also drops the picture loaded just before, so GetPixel has nothing to read.
    EXPECT_FALSE(mImage.Load("missing.tga", 0));
    EXPECT_EQ(mImage.mSurface, nullptr);
    unsigned char out[4] = {1, 2, 3, 4};
    mImage.GetPixel(0, 0, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(znImageTest, ReleaseDropsTheSurfaceAndTheHolderLoadsAgain)
{
    ASSERT_TRUE(mImage.Load("picture.tga", 0));
    mImage.Release();
    EXPECT_EQ(mImage.mSurface, nullptr);
    // A second release on an empty holder has to be harmless.
    mImage.Release();
    ASSERT_TRUE(mImage.Load("picture.tga", 0));
    EXPECT_NE(mImage.mSurface, nullptr);
}

} // namespace
