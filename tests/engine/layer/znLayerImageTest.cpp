/*
 * Paints sprites through the layer system onto a 48x48 memory image and checks the pixels. The
 * fixture builds one 8x8 sprite and one live layer; a test pushes commands onto that layer, Render
 * has g2DPopC paint the layers into mScreen, and the result is read back. A plain copy is checked
 * at single pixels, while the mix of tinted, rotated, scaled and stretched commands is turned into
 * text and compared with a golden file.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znImage.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/engine/layer/LayerFixture.h"
#include "tests/framework/graphics/ImageTestUtil.h"
#include "tests/support/HeadlessDisplay.h"

namespace
{

constexpr int SCREEN_SIZE = 48;
constexpr int SPRITE_SIZE = 8;
constexpr uint32_t BACKGROUND = 0xFF404040;

// Regression only: the transformed blits round in ways left open, so their
// result is kept as text in tests/golden. KRV_UPDATE_GOLDEN=1 rewrites it.
std::string GoldenPath()
{
    return std::string(KRV_TESTS_DIR) + "/golden/layer_image_commands.txt";
}

std::string AsText(Tern::MemoryImage& image)
{
    std::ostringstream text;
    text << image.mWidth << " " << image.mHeight << "\n";
    for (int y = 0; y < image.mHeight; y++)
    {
        for (int x = 0; x < image.mWidth; x++)
        {
            // Eight hex digits and the terminator take nine of the ten bytes.
            char word[10];
            std::snprintf(word, sizeof(word), "%08X", Tern::PixelAt(image, x, y));
            text << (x > 0 ? " " : "") << word;
        }
        text << "\n";
    }
    return text.str();
}

// A file that can't be opened reads as an empty string. AsText's output has at least its size
// line, so a missing golden file fails the comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Four opaque quadrants (red, green, blue, white) with a see-through corner
// pixel, so orientation, scale and transparency all show.
std::vector<uint32_t> SpritePixels()
{
    const uint32_t quadrants[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
    std::vector<uint32_t> pixels;
    for (int y = 0; y < SPRITE_SIZE; y++)
    {
        for (int x = 0; x < SPRITE_SIZE; x++)
        {
            // Integer division picks the quadrant: 0 to 3 give 0 and 4 to 7 give 1, so x = 5, y =
            // 2 reads quadrants[0][1], green.
            pixels.push_back(quadrants[y * 2 / SPRITE_SIZE][x * 2 / SPRITE_SIZE]);
        }
    }
    pixels[0] = 0x00000000;
    return pixels;
}

class znLayerImageTest : public LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // A fatal failure here ends SetUp and gtest skips the test body, so no DDImage is made
        // without a ready display.
        ASSERT_TRUE(mDisplay.IsReady());
        mSprite.mSurface = new Tern::DDImage(mDisplay.Get());
        const std::vector<uint32_t> pixels = SpritePixels();
        mSprite.mSurface->SetBits(pixels.data(), SPRITE_SIZE, SPRITE_SIZE);
        mSprite.mWidth = SPRITE_SIZE;
        mSprite.mHeight = SPRITE_SIZE;
        Tern::FillImage(mScreen, SCREEN_SIZE, SCREEN_SIZE, BACKGROUND);
        mLayer.Create("sprites", 8, 0);
    }

    void TearDown() override
    {
        mLayer.Destroy();
        LayerFixture::TearDown();
    }

    void Render()
    {
        Tern::Graphics g(&mScreen);
        g2DPopC.RenderLayers(&g);
    }

    // Must stay declared before mScreen, whose initialiser calls it.
    TestSupport::HeadlessDisplay mDisplay{32};
    znImage mSprite;
    Tern::MemoryImage mScreen{mDisplay.GetApp()};
    znLayer mLayer;
};

TEST_F(znLayerImageTest, APlainImageCommandCopiesItsSourcePart)
{
    // The sprite's right half lands on x 10 to 13 and y 20 to 27: (10,20) comes from source (4,0),
    // green, and (13,27) from (7,7), white. Columns 9 and 14 lie just outside.
    mLayer.Push(&mSprite, 4, 0, 4, 8, 10, 20, 1.0f, 0xFFFFFFFF);
    Render();
    EXPECT_EQ(Tern::PixelAt(mScreen, 10, 20), 0xFF00FF00u);
    EXPECT_EQ(Tern::PixelAt(mScreen, 13, 27), 0xFFFFFFFFu);
    EXPECT_EQ(Tern::PixelAt(mScreen, 9, 20), BACKGROUND);
    EXPECT_EQ(Tern::PixelAt(mScreen, 14, 20), BACKGROUND);
}

TEST_F(znLayerImageTest, AnImageWithoutAPictureDrawsNothing)
{
    znImage unloaded;
    mLayer.Push(&unloaded, 0, 0, 8, 8, 0, 0, 1.0f, 0xFFFFFFFF);
    mLayer.PushRotated(&unloaded, 0, 0, 8, 8, 0, 0, 0.5f, 0xFFFFFFFF, 2.0f, 1.0f);
    Render();
    EXPECT_EQ(Tern::PixelAt(mScreen, 0, 0), BACKGROUND);
    EXPECT_EQ(Tern::PixelAt(mScreen, 4, 4), BACKGROUND);
}

TEST_F(znLayerImageTest, EveryImageCommandKindMatchesTheGoldenPicture)
{
    mLayer.Push(&mSprite, 0, 0, 8, 8, 1, 1, 1.0f, 0xFFFFFFFF);
    mLayer.Push(&mSprite, 0, 0, 8, 8, 12, 1, 0.5f, 0xFFFFFF00);
    mLayer.PushRotated(&mSprite, 0, 0, 8, 8, 34, 10, 1.0f, 0xFFFFFFFF, 1.5f, 0.5f);
    mLayer.PushRotated(&mSprite, 0, 0, 8, 8, 8, 24, 1.0f, 0xFFFFFFFF, 1.0f, 3.14159265f);
    mLayer.PushScaled(&mSprite, 0, 0, 8, 8, 24, 28, 1.0f, 0xFFFFFFFF, 2.0f, 1.0f);
    mLayer.PushStretched(&mSprite, 0, 0, 8, 8, 2, 34, 14, 12, 0.75f, 0xFF00FFFF);
    // Takes the white quadrant alone and stretches it from 4x4 to 9x11. Its last pixel is (46,46),
    // still on the screen.
    mLayer.PushStretched(&mSprite, 4, 4, 4, 4, 38, 36, 9, 11, 1.0f, 0xFFFFFFFF);
    Render();

    const std::string actual = AsText(mScreen);
    if (std::getenv("KRV_UPDATE_GOLDEN") != nullptr)
    {
        // The temporary stream closes at the end of this statement, so the read below already sees
        // the new text and an updating run compares with its own output.
        std::ofstream(GoldenPath()) << actual;
    }
    const std::string expected = ReadFile(GoldenPath());
    if (actual != expected)
    {
        std::ofstream("layer_image_commands.actual.txt") << actual;
    }
    EXPECT_TRUE(actual == expected) << "differs from " << GoldenPath()
                                    << "; this run's picture is in layer_image_commands.actual.txt";
}

} // namespace
