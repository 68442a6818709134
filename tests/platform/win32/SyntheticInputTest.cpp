/*
 * Checks that synthetic keys, mouse buttons and text go through the real input path and come out
 * of the message queue as the matching window messages. Each test builds an input for the
 * fixture's window, gives it to PushInput and reads the result by draining the queue; Downs joins
 * the last two steps and keeps the presses. A press is followed by its release and another drain,
 * so each table entry starts with nothing held and nothing queued.
 */
#include "platform/win32/internal/SyntheticInput.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/win32/Keyboard.h"
#include "tests/platform/win32/WindowTestFixture.h"

namespace
{

using WindowTest::WindowFixture;

class SyntheticInputTest : public WindowFixture
{
protected:
    // The key and button downs the pump made of the pushed input.
    std::vector<MSG> Downs(const Platform::SyntheticInput& input)
    {
        // A refused push is recorded without ending the helper; the caller's check on the number
        // of downs then stops the test.
        EXPECT_TRUE(Platform::PushInput(input));
        std::vector<MSG> downs;
        for (const MSG& msg : Drain())
        {
            // Everything else the pump makes of a press is left out, so callers can demand exactly
            // one entry per push.
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_LBUTTONDOWN ||
                msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN)
            {
                downs.push_back(msg);
            }
        }
        return downs;
    }
};

// Each key goes through SDL and the translator and comes back as the code it
// was pushed as, so the two key tables agree.
TEST_F(SyntheticInputTest, EveryKeyComesBackAsItsVirtualKey)
{
    struct Case
    {
        int vk;
        UINT message;
        // The expected wParam, which is not always the pushed code: VK_LSHIFT arrives as the
        // general VK_SHIFT, and VK_LMENU as VK_MENU in a WM_SYSKEYDOWN.
        WPARAM delivered;
    };
    const Case cases[] = {
        {'A', WM_KEYDOWN, 'A'},
        {'Z', WM_KEYDOWN, 'Z'},
        {'0', WM_KEYDOWN, '0'},
        {'9', WM_KEYDOWN, '9'},
        {VK_F1, WM_KEYDOWN, VK_F1},
        {VK_F12, WM_KEYDOWN, VK_F12},
        {VK_RETURN, WM_KEYDOWN, VK_RETURN},
        {VK_ESCAPE, WM_KEYDOWN, VK_ESCAPE},
        {VK_BACK, WM_KEYDOWN, VK_BACK},
        {VK_TAB, WM_KEYDOWN, VK_TAB},
        {VK_SPACE, WM_KEYDOWN, VK_SPACE},
        {VK_LEFT, WM_KEYDOWN, VK_LEFT},
        {VK_UP, WM_KEYDOWN, VK_UP},
        {VK_RIGHT, WM_KEYDOWN, VK_RIGHT},
        {VK_DOWN, WM_KEYDOWN, VK_DOWN},
        {VK_LSHIFT, WM_KEYDOWN, VK_SHIFT},
        {VK_CONTROL, WM_KEYDOWN, VK_CONTROL},
        {VK_LMENU, WM_SYSKEYDOWN, VK_MENU},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vk);
        const std::vector<MSG> downs = Downs(Platform::KeyInput(mWindow, true, c.vk));
        // Must end the test on a mismatch, because the lines below index the first element.
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].hwnd, mWindow);
        EXPECT_EQ(downs[0].message, c.message);
        EXPECT_EQ(downs[0].wParam, c.delivered);
        EXPECT_TRUE(Platform::PushInput(Platform::KeyInput(mWindow, false, c.vk)));
        Drain();
    }
}

TEST_F(SyntheticInputTest, ButtonsArriveWhereTheyWerePushed)
{
    struct Case
    {
        Platform::MouseButton button;
        UINT message;
    };
    const Case cases[] = {
        {Platform::MouseButton::Left, WM_LBUTTONDOWN},
        {Platform::MouseButton::Right, WM_RBUTTONDOWN},
        {Platform::MouseButton::Middle, WM_MBUTTONDOWN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        const std::vector<MSG> downs = Downs(Platform::ButtonInput(mWindow, true, c.button, 12, 34));
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].message, c.message);
        EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 12);
        EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 34);
        EXPECT_TRUE(Platform::PushInput(Platform::ButtonInput(mWindow, false, c.button, 12, 34)));
        Drain();
        // The window class accepts double clicks, so two seconds of fake time keep one press from
        // pairing with the next.
        mClock.Advance(2000);
    }
}

TEST_F(SyntheticInputTest, UnknownKeysAndWindowsWithoutAnSdlWindowAreRefused)
{
    // Three refusals: a key that cannot be pushed, a null window, and a made-up handle that
    // belongs to no window. The empty drain at the end shows that none of them left a message
    // behind.
    EXPECT_FALSE(Platform::PushInput(Platform::KeyInput(mWindow, true, VK_PAUSE)));
    EXPECT_FALSE(Platform::PushInput(Platform::KeyInput(nullptr, true, 'A')));
    EXPECT_FALSE(Platform::PushInput(Platform::TextInput(reinterpret_cast<HWND>(0x1234), "a")));
    EXPECT_TRUE(Drain().empty());
}

} // namespace
