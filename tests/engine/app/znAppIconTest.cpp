// The window's icon from the program's resources, set from the loading
// thread.

#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "engine/app/znApp.h"
#include "framework/graphics/TgaEncoder.h"
#include "platform/win32/Icon.h"
#include "platform/win32/Resource.h"
#include "platform/win32/internal/IconBridge.h"
#include "tests/engine/app/AppFixture.h"

namespace
{

// The alpha values differ on purpose (FF, 80, 00, FF, FF, 40), so a path that drops or flattens
// alpha fails the pixel comparison, not just one that mixes up colours.
const std::vector<uint32_t> kIconPixels = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu,
                                           0xFFFFFFFFu, 0xFF000000u, 0x40123456u};

class AppIconTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        GiveWindow();
        mIcon = ImageLib::EncodeTGA(3, 2, kIconPixels.data(), 32, true);
        Register(mIcon);
    }

    void TearDown() override
    {
        // The registered entry was given a pointer into a vector, so the table is emptied before
        // the fixture and its bytes go away.
        Platform::RegisterResources(nullptr, 0);
        AppTest::TearDown();
    }

    void Register(const std::vector<uint8_t>& bytes)
    {
        // The entry gets bytes.data() and not a vector of its own, so the caller's bytes must stay
        // alive for as long as they are registered.
        mResources[0] = {"ICON", 107, bytes.data(), DWORD(bytes.size())};
        Platform::RegisterResources(mResources, 1);
    }

    void Pump()
    {
        MSG msg = {};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            DispatchMessageA(&msg);
        }
    }

    HICON IconOf(WPARAM which)
    {
        return reinterpret_cast<HICON>(SendMessageA(mWindow, WM_GETICON, which, 0));
    }

    std::vector<uint8_t> mIcon;
    Platform::ResourceEntry mResources[1];
};

TEST_F(AppIconTest, IconSetOnTheLoadingThreadReachesTheWindowAtTheNextPump)
{
    bool set = false;
    std::thread loader([this, &set] { set = mApp->SetWindowIcon(107); });
    // Joining first makes the read of set well defined. No message has been pumped at this point,
    // so the icon must still be missing from the window.
    loader.join();
    ASSERT_TRUE(set);
    EXPECT_EQ(Platform::GetSDLWindowIcon(mWindow), nullptr) << "SDL called off the window thread";

    Pump();
    const HICON icon = IconOf(ICON_BIG);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconOf(ICON_SMALL), icon);
    EXPECT_EQ(Platform::GetSDLWindowIcon(mWindow), icon);
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(Platform::GetIconPixels(icon, width, height, pixels));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(pixels, kIconPixels);
}

TEST_F(AppIconTest, NoIconWithoutAPictureOrAWindow)
{
    struct Case
    {
        const char* name;
        int id;
        std::vector<uint8_t> bytes;
        bool window;
    };
    // The registered id stays 107, so asking for 108 finds nothing. A TGA header takes 18 bytes:
    // cutting at 20 leaves two bytes of pixel data, half of one 32-bit pixel, and cutting at 18
    // leaves none.
    const Case cases[] = {
        {"no resource of that id", 108, mIcon, true},
        {"cut short", 107, std::vector<uint8_t>(mIcon.begin(), mIcon.begin() + 20), true},
        {"header only", 107, std::vector<uint8_t>(mIcon.begin(), mIcon.begin() + 18), true},
        {"not a picture", 107, std::vector<uint8_t>(64, 0xEE), true},
        {"no window", 107, mIcon, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Register(c.bytes);
        // Just the application's pointer is cleared. The real window lives on, so its icon can
        // still be queried below.
        mApp->mMainWindow = c.window ? mWindow : nullptr;
        EXPECT_FALSE(mApp->SetWindowIcon(c.id));
        // Pumping gives a wrongly posted request the chance to land before the icon is checked.
        Pump();
        EXPECT_EQ(IconOf(ICON_BIG), nullptr);
        EXPECT_EQ(Platform::GetSDLWindowIcon(mWindow), nullptr);
    }
}

} // namespace
