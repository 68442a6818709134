// The loading screen: its picture from the program's resources, the bar
// drawn from the resource tables' counts, and when it shows.

#include "engine/app/znLoadingWidget.h"

#include <gtest/gtest.h>
#include <vector>

#include "engine/resource/znResource.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TgaEncoder.h"
#include "platform/win32/Resource.h"
#include "tests/engine/app/AppFixture.h"

namespace
{

const uint32_t kRed = 0xFFFF0000;
const uint32_t kBlack = 0xFF000000;
const uint32_t kGreen = 0xFF00FF00;
const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kGrey = 0xFF808080;

// The loading picture's layout: empty bar black, full bar red, picture green.
std::vector<uint8_t> SplashTga()
{
    // Rows 0 to 49 hold the empty bar and rows 50 to 99 the full one, each 180 pixels wide. The
    // picture is the 128 by 128 square at the bottom left. The rest is grey, so a copy taken from
    // the wrong place gives a colour the tests do not expect.
    const int width = 180;
    const int height = 256;
    std::vector<uint32_t> pixels(size_t(width * height), kGrey);
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            uint32_t& pixel = pixels[size_t(y * width + x)];
            if (y < 50)
            {
                pixel = kBlack;
            }
            else if (y < 100)
            {
                pixel = kRed;
            }
            else if (y >= 128 && x < 128)
            {
                pixel = kGreen;
            }
        }
    }
    return ImageLib::EncodeTGA(width, height, pixels.data(), 32, true);
}

} // namespace

class LoadingWidgetTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        mSplash = SplashTga();
        mResources[0] = {"IDR_TGA", 107, mSplash.data(), DWORD(mSplash.size())};
        Platform::RegisterResources(mResources, 1);
    }

    void TearDown() override
    {
        Platform::RegisterResources(nullptr, 0);
        // gResource is shared by the whole process, so counts left here would carry over into
        // later tests.
        gResource.mTotal = 0;
        gResource.mLoaded = 0;
        AppTest::TearDown();
    }

    // The widget drawn over grey; the screen's pixels.
    std::vector<uint32_t> DrawWidget(int loaded, int total)
    {
        gResource.mTotal = total;
        gResource.mLoaded = loaded;
        Tern::MemoryImage screen(mApp.get());
        // Starting from grey makes pixels the widget did not paint differ from its white
        // background.
        std::vector<uint32_t> grey(800 * 600, kGrey);
        screen.SetBits(grey.data(), 800, 600);
        Tern::Graphics g(&screen);
        mApp->mLoadingWidget.Draw(&g);
        const uint32_t* const bits = screen.GetBits();
        // The pixels are copied out because the image that owns them ends with this call.
        return std::vector<uint32_t>(bits, bits + 800 * 600);
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[size_t(y * 800 + x)];
    }

    std::vector<uint8_t> mSplash;
    Platform::ResourceEntry mResources[1];
};

TEST_F(LoadingWidgetTest, TheBarShowsTheShareLoaded)
{
    ASSERT_TRUE(mApp->LoadSplashImage(107));
    const std::vector<uint32_t> quarter = DrawWidget(1, 4);
    // The bar's inside runs from x 310 to 489, 180 pixels, with a white frame column at 309 and
    // 490. One of four loaded fills 180 / 4 = 45 pixels, so red ends at 354 and black starts at
    // 355.
    for (int x = 309; x <= 490; x++)
    {
        const uint32_t expected = x == 309 || x == 490 ? kWhite : (x <= 354 ? kRed : kBlack);
        ASSERT_EQ(At(quarter, x, 300), expected) << "x " << x;
    }
    // The bar is 50 rows high, 275 to 324, so these are the frame rows just above and below it.
    for (const int y : {274, 325})
    {
        EXPECT_EQ(At(quarter, 400, y), kWhite) << "y " << y;
    }
    // The picture sits in the screen's bottom left corner: 600 - 128 = 472 is its first row, and
    // column 128 is already background.
    for (int y = 472; y < 600; y++)
    {
        ASSERT_EQ(At(quarter, 0, y), kGreen) << "y " << y;
        ASSERT_EQ(At(quarter, 127, y), kGreen) << "y " << y;
        ASSERT_EQ(At(quarter, 128, y), kWhite) << "y " << y;
    }
    EXPECT_EQ(At(quarter, 0, 471), kWhite);

    struct Case
    {
        int loaded;
        int total;
        uint32_t bar;
    };
    // A total of zero must give an empty bar and no division, even with something counted as
    // loaded. More loaded than the total, 5 of 4, is held to a full bar.
    for (const Case c : {Case{0, 0, kBlack}, Case{1, 0, kBlack}, Case{5, 4, kRed}, Case{4, 4, kRed}})
    {
        const std::vector<uint32_t> pixels = DrawWidget(c.loaded, c.total);
        for (int x = 310; x < 490; x++)
        {
            ASSERT_EQ(At(pixels, x, 300), c.bar) << c.loaded << " of " << c.total << ", x " << x;
        }
    }
}

TEST_F(LoadingWidgetTest, ShownWhileLoadingOnlyWithAPicture)
{
    Tern::WidgetManager* const widgets = mApp->mWidgetManager;
    // The picture's id and a started but uncompleted loading thread are what make DrawFrame load
    // the picture and add the widget to the manager.
    mApp->mKernel.mLoadingScreenId = 107;
    mApp->mLoadingThreadStarted = true;
    mApp->DrawFrame();
    EXPECT_EQ(mApp->mLoadingWidget.mParent, widgets);
    EXPECT_EQ(mApp->mLoadingWidget.mImage.mWidth, 180);

    // Once loading has completed, the next frame takes the widget out again and lets go of its
    // picture.
    mApp->mLoadingThreadCompleted = true;
    mApp->DrawFrame();
    EXPECT_EQ(mApp->mLoadingWidget.mParent, nullptr);
    EXPECT_EQ(mApp->mLoadingWidget.mImage.mSurface, nullptr);

    struct Case
    {
        const char* name;
        int id;
        std::vector<uint8_t> bytes;
    };
    // Ten bytes end inside the 18-byte TGA header, so that case fails before any pixel is read. An
    // id of 0 means no loading screen, although a good picture is registered.
    const Case cases[] = {
        {"no resource", 108, mSplash},
        {"no picture", 107, std::vector<uint8_t>(mSplash.begin(), mSplash.begin() + 10)},
        {"no id", 0, mSplash},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mResources[0] = {"IDR_TGA", 107, c.bytes.data(), DWORD(c.bytes.size())};
        Platform::RegisterResources(mResources, 1);
        mApp->mKernel.mLoadingScreenId = c.id;
        mApp->mLoadingThreadCompleted = false;
        mApp->DrawFrame();
        // The second frame checks that the widget stays out after the first one failed to get a
        // picture.
        mApp->DrawFrame();
        EXPECT_EQ(mApp->mLoadingWidget.mParent, nullptr);
        // A frame with loading completed ends this case's loading phase, so the next case starts a
        // new one.
        mApp->mLoadingThreadCompleted = true;
        mApp->DrawFrame();
    }
}
