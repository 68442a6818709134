/*
 * Builds icons from raw 32-bit pixels and checks who owns them and which one a window shows. The
 * tests make handles with CreateIconFromPixels, put them in the window's big and small slots with
 * messages, and read the results back through the Platform functions. A handle stays valid until
 * DestroyIcon, so the tests that make icons also destroy them.
 */
#include "platform/win32/Icon.h"

#include <cstdint>
#include <vector>

#include "platform/win32/internal/IconBridge.h"
#include "tests/platform/win32/WindowTestFixture.h"

namespace
{

using WindowTest::WindowFixture;

class IconTest : public WindowFixture
{
protected:
    HICON IconOf(WPARAM which)
    {
        return reinterpret_cast<HICON>(SendMessageA(mWindow, WM_GETICON, which, 0));
    }
    HICON SetIcon(WPARAM which, HICON icon)
    {
        return reinterpret_cast<HICON>(
            SendMessageA(mWindow, WM_SETICON, which, reinterpret_cast<LPARAM>(icon)));
    }
};

TEST_F(IconTest, PixelsAreCopiedAndOnlyMadeIconsAreDestroyed)
{
    // 0x12345678 has four different bytes, so a swapped channel would show, and 0x80FFFFFF would
    // change if colour were multiplied by alpha.
    std::vector<uint32_t> pixels = {0xFF102030u, 0x80FFFFFFu, 0x00000000u,
                                    0xFFFF0000u, 0x12345678u, 0xFF00FF00u};
    const HICON icon = CreateIconFromPixels(3, 2, pixels.data());
    ASSERT_NE(icon, nullptr);
    const std::vector<uint32_t> given = pixels;
    // The vector keeps its size and so its buffer: an icon that only kept the pointer would now
    // read back zeros.
    pixels.assign(pixels.size(), 0);
    int width = 0;
    int height = 0;
    std::vector<uint32_t> kept;
    ASSERT_TRUE(Platform::GetIconPixels(icon, width, height, kept));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(kept, given);

    EXPECT_EQ(CreateIconFromPixels(0, 2, given.data()), nullptr);
    EXPECT_EQ(CreateIconFromPixels(3, -1, given.data()), nullptr);
    EXPECT_EQ(CreateIconFromPixels(3, 2, nullptr), nullptr);
    // Cursors and icons share a handle type, but this one was not made from pixels, so it must be
    // refused.
    EXPECT_FALSE(DestroyIcon(LoadCursorA(nullptr, IDC_ARROW)));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(Platform::GetIconPixels(icon, width, height, kept));
}

// SDL has one icon: the big one when there is one, else the small one.
TEST_F(IconTest, TheWindowKeepsBothIconsAndShowsTheBigOne)
{
    const uint32_t pixel = 0xFF336699u;
    const HICON big = CreateIconFromPixels(1, 1, &pixel);
    const HICON small = CreateIconFromPixels(1, 1, &pixel);
    const HICON other = CreateIconFromPixels(1, 1, &pixel);
    struct Step
    {
        WPARAM which;
        HICON icon;
        HICON previous;
        HICON shown;
    };
    // The rows run in order on one window. Clearing the big slot in the last row brings back the
    // small icon, which by then is other and not small.
    const Step steps[] = {
        {ICON_SMALL, small, nullptr, small},
        {ICON_BIG, big, nullptr, big},
        {ICON_SMALL, other, small, big},
        {ICON_BIG, nullptr, big, other},
    };
    EXPECT_EQ(Platform::GetSDLWindowIcon(mWindow), nullptr);
    for (const Step& step : steps)
    {
        EXPECT_EQ(SetIcon(step.which, step.icon), step.previous);
        EXPECT_EQ(IconOf(step.which), step.icon);
        EXPECT_EQ(Platform::GetSDLWindowIcon(mWindow), step.shown);
    }

    // A WM_SETICON still queued when its icon was destroyed shows nothing.
    ASSERT_TRUE(PostMessageA(mWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)));
    // The big slot is already empty, so only the queued message could bring this dead handle back.
    DestroyIcon(big);
    MSG msg = {};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(Platform::GetSDLWindowIcon(mWindow), other);
    DestroyIcon(small);
    DestroyIcon(other);
}

} // namespace
