#include <gtest/gtest.h>

#include "platform/ddraw/DDrawHardware.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/ScopedEnv.h"

namespace
{

// The screen's context tells the desktop's size and depth as the display
// hardware has them; a 24-bit X screen stores 32 bits a pixel.
TEST(ScreenCaps, TheScreensContextDescribesTheDesktop)
{
    struct Case
    {
        int forced;
        int bitsPerPixel;
    };
    const Case cases[] = {{0, 32}, {32, 32}, {24, 24}, {16, 16}, {15, 16}};
    const ScopedEnv noForce("KESTROVA_DISPLAY_BPP", nullptr);
    const Platform::ScopedDDrawHardware hardware;
    Platform::GetDDrawHardware().SetDesktopSize(1024, 768);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "forced depth " << c.forced);
        Platform::GetDDrawHardware().SetForcedDepth(c.forced);
        const HDC screen = GetDC(nullptr);
        ASSERT_NE(nullptr, screen);
        EXPECT_EQ(1024, GetDeviceCaps(screen, HORZRES));
        EXPECT_EQ(768, GetDeviceCaps(screen, VERTRES));
        EXPECT_EQ(c.bitsPerPixel, GetDeviceCaps(screen, BITSPIXEL));
        EXPECT_EQ(1, ReleaseDC(nullptr, screen));
    }
}

} // namespace
