/*
 * Checks the path from SDL events to Windows messages: a translator turns key, text, mouse and
 * window events into queued messages, which the tests take out with Drain and compare by type,
 * wParam and lParam. Some tests hand events straight to mTranslator, while others push them into
 * SDL's queue and let Drain bring them through. Key state, cursor position, activation and the
 * last click outlive a single event, so the tests reset or drain where one case could affect the
 * next.
 */
#include <string>

#include "platform/win32/Cursor.h"
#include "platform/win32/internal/KeyboardState.h"
#include "platform/win32/internal/SdlEvents.h"
#include "platform/win32/internal/WindowBridge.h"
#include "tests/platform/win32/WindowTestFixture.h"

namespace
{

using WindowTest::WindowFixture;
using namespace Platform::SdlEvents;

bool Down(int vk)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // GetKeyboardState sets the high bit of a key's byte while it is held; the low bit is the
    // toggle state and must be masked out.
    return (keys[vk] & 0x80) != 0;
}

TEST(VirtualKeyTable, SdlKeysMapToWindowsCodes)
{
    struct Case
    {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        bool numLock;
        // For modifiers vk is the code shared by both sides and sideVk tells left from right; for
        // other keys the two are equal.
        int vk;
        int sideVk;
        bool extended;
    };
    // The keycode decides for letters and the scancode for the digit row, as the two layout rows
    // show. Right Ctrl and right Alt carry the extended flag but right Shift does not, matching
    // Windows. Keypad 1 gives VK_END without Num Lock, and unlike the arrow key it is not
    // extended. A key without a Windows code gives 0 for both codes.
    const Case cases[] = {
        {"letter", SDLK_a, SDL_SCANCODE_A, false, 'A', 'A', false},
        // A German layout swaps Y and Z: the code follows the printed letter.
        {"layout letter", SDLK_z, SDL_SCANCODE_Y, false, 'Z', 'Z', false},
        // A French layout prints '&' on the 1 key: still the digit's code.
        {"layout digit", SDLK_AMPERSAND, SDL_SCANCODE_1, false, '1', '1', false},
        {"zero", SDLK_0, SDL_SCANCODE_0, false, '0', '0', false},
        {"left ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, false, VK_CONTROL, VK_LCONTROL, false},
        {"right ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, false, VK_CONTROL, VK_RCONTROL, true},
        {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false, VK_SHIFT, VK_LSHIFT, false},
        {"right shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, false, VK_SHIFT, VK_RSHIFT, false},
        {"left alt", SDLK_LALT, SDL_SCANCODE_LALT, false, VK_MENU, VK_LMENU, false},
        {"right alt", SDLK_RALT, SDL_SCANCODE_RALT, false, VK_MENU, VK_RMENU, true},
        {"f10", SDLK_F10, SDL_SCANCODE_F10, false, VK_F10, VK_F10, false},
        {"keypad digit", SDLK_KP_1, SDL_SCANCODE_KP_1, true, VK_NUMPAD1, VK_NUMPAD1, false},
        {"keypad without num lock", SDLK_KP_1, SDL_SCANCODE_KP_1, false, VK_END, VK_END, false},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, false, VK_RETURN, VK_RETURN, true},
        {"arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, false, VK_LEFT, VK_LEFT, true},
        {"punctuation", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, false, VK_OEM_1, VK_OEM_1, false},
        {"no code", SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, false, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        const Platform::VirtualKey key = Platform::VirtualKeyFromSDL(c.sym, c.scancode, c.numLock);
        EXPECT_EQ(key.vk, c.vk) << c.name;
        EXPECT_EQ(key.sideVk, c.sideVk) << c.name;
        EXPECT_EQ(key.extended, c.extended) << c.name;
    }
}

class EventTranslatorTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Starts each test with no remembered click, so that a first press cannot pair with an
        // earlier one.
        mTranslator.Reset();
    }

    Platform::EventTranslator mTranslator;
};

TEST_F(EventTranslatorTest, KeysBecomeKeyOrSystemKeyMessages)
{
    struct Case
    {
        const char* name;
        bool down;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        UINT message;
        WPARAM vk;
        bool altBit;
        int heldSide; // a left/right code that reads down afterwards, or 0
    };
    // Alt turns a key into a system key unless Ctrl is held too, in which case the message is
    // WM_KEYDOWN but the Alt bit stays set. F10 is a system key even without Alt. Releasing Alt is
    // still WM_SYSKEYUP, though the modifiers no longer contain Alt and the bit is therefore
    // clear.
    const Case cases[] = {
        {"plain letter", true, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, WM_KEYDOWN, 'A', false, 0},
        {"letter with alt", true, SDLK_a, SDL_SCANCODE_A, KMOD_LALT, WM_SYSKEYDOWN, 'A', true, 0},
        {"letter up with alt", false, SDLK_a, SDL_SCANCODE_A, KMOD_LALT, WM_SYSKEYUP, 'A', true, 0},
        {"f10 alone", true, SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, WM_SYSKEYDOWN, VK_F10, false, 0},
        {"alt itself", true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, WM_SYSKEYDOWN, VK_MENU, true, VK_LMENU},
        {"alt released", false, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, WM_SYSKEYUP, VK_MENU, false, 0},
        {"ctrl+alt is no system key", true, SDLK_d, SDL_SCANCODE_D, KMOD_LCTRL | KMOD_LALT, WM_KEYDOWN, 'D',
         true, 0},
        {"right ctrl", true, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, WM_KEYDOWN, VK_CONTROL, false,
         VK_RCONTROL},
        {"right shift", true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, WM_KEYDOWN, VK_SHIFT, false,
         VK_RSHIFT},
        {"escape up", false, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, WM_KEYUP, VK_ESCAPE, false, 0},
    };
    for (const Case& c : cases)
    {
        // Several cases press a key and never release it, so the state is cleared to make the Down
        // checks below see this case's key alone.
        Platform::ClearKeyState();
        ASSERT_TRUE(mTranslator.Translate(KeyEvent(c.down, c.sym, c.scancode, c.mod, SdlId()))) << c.name;
        const std::vector<MSG> messages = Drain();
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].hwnd, mWindow) << c.name;
        EXPECT_EQ(messages[0].message, c.message) << c.name;
        EXPECT_EQ(messages[0].wParam, c.vk) << c.name;
        // The high word of lParam holds the key flags and the low word the repeat count. Going
        // through uintptr_t keeps the sign of LPARAM out of the split.
        const WORD flags = HIWORD(uintptr_t(messages[0].lParam));
        EXPECT_EQ((flags & KF_ALTDOWN) != 0, c.altBit) << c.name;
        EXPECT_EQ((flags & KF_UP) != 0, !c.down) << c.name;
        EXPECT_EQ(LOWORD(uintptr_t(messages[0].lParam)), 1) << c.name; // repeat count
        if (c.heldSide != 0)
        {
            EXPECT_TRUE(Down(c.heldSide)) << c.name;
            // A held modifier must read as down under both codes: right Ctrl, for instance, sets
            // VK_RCONTROL and VK_CONTROL.
            EXPECT_TRUE(Down(int(c.vk))) << c.name;
        }
    }
}

TEST_F(EventTranslatorTest, TranslateMessageMakesTheCharacterNextInLine)
{
    struct Case
    {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        UINT message; // WM_NULL: no character from the key
        WPARAM character;
    };
    // Ctrl with a letter gives the letter's place in the alphabet, so A is 1 and Z is 26, with
    // either Ctrl key. Alt gives WM_SYSCHAR instead of WM_CHAR, and Shift then selects the
    // capital.
    const Case cases[] = {
        {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, WM_CHAR, 8},
        {"tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, WM_CHAR, 9},
        {"ctrl+tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LCTRL, WM_CHAR, 9},
        {"return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, WM_CHAR, 13},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, WM_CHAR, 13},
        {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, WM_CHAR, 27},
        {"ctrl+a", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, WM_CHAR, 1},
        {"ctrl+z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, WM_CHAR, 26},
        {"alt+r", SDLK_r, SDL_SCANCODE_R, KMOD_LALT, WM_SYSCHAR, 'r'},
        {"alt+shift+r", SDLK_r, SDL_SCANCODE_R, KMOD_LALT | KMOD_LSHIFT, WM_SYSCHAR, 'R'},
        {"alt+return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, WM_SYSCHAR, 13},
        // Printable characters come from text input, never twice.
        {"plain letter", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, WM_NULL, 0},
        {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, WM_NULL, 0},
        {"arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, WM_NULL, 0},
    };
    for (const Case& c : cases)
    {
        mTranslator.Translate(KeyEvent(true, c.sym, c.scancode, c.mod, SdlId()));
        PostMessageA(mWindow, WM_USER, 0, 0); // something already waiting behind the key
        MSG key = {};
        // Takes the key message out first, as a message loop does, which leaves WM_USER at the
        // head of the queue. A character made by TranslateMessage must go in front of it; one
        // merely appended would come out second and fail the checks below.
        ASSERT_TRUE(PeekMessageA(&key, nullptr, 0, 0, PM_REMOVE)) << c.name;
        // The result is TRUE even for keys that produce no character, so it cannot be used to tell
        // whether one was queued.
        EXPECT_TRUE(TranslateMessage(&key)) << c.name;
        MSG next = {};
        ASSERT_TRUE(PeekMessageA(&next, nullptr, 0, 0, PM_REMOVE)) << c.name;
        if (c.message == WM_NULL)
        {
            EXPECT_EQ(next.message, WM_USER) << c.name;
        }
        else
        {
            EXPECT_EQ(next.message, c.message) << c.name;
            EXPECT_EQ(next.wParam, c.character) << c.name;
            EXPECT_EQ(next.hwnd, mWindow) << c.name;
        }
        // When a character was made, WM_USER is still waiting and would be read as the next case's
        // key.
        Drain();
    }
}

TEST_F(EventTranslatorTest, TextInputBecomesWindows1252CharactersUnlessAltOrCtrlIsHeld)
{
    mTranslator.Translate(KeyEvent(true, SDLK_e, SDL_SCANCODE_E, KMOD_NONE, SdlId()));
    // The text is UTF-8: two bytes for e acute, three for the euro sign, then a letter. The
    // literal is split because a hex escape takes in every hex digit that follows, and the 'a'
    // would become part of \xAC.
    mTranslator.Translate(TextEvent("\xC3\xA9\xE2\x82\xAC"
                                    "a",
                                    SdlId()));
    std::vector<MSG> messages = Drain();
    // One key press and three characters: the text yields a message for each character, not for
    // each of its six bytes.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, WM_KEYDOWN);
    // Windows-1252 places the euro sign at 0x80, while e acute keeps its Unicode value 0xE9.
    const WPARAM expected[] = {0xE9, 0x80, 'a'};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(messages[1 + i].message, WM_CHAR);
        EXPECT_EQ(messages[1 + i].wParam, expected[i]);
    }

    // Alt+letter is a system character made from the key, Ctrl+letter a
    // control code: their text must not also arrive. AltGr types text.
    struct Case
    {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        const char* text;
        int character; // the WM_CHAR expected, or -1 for none
    };
    // Left Alt or Ctrl alone suppresses the text. Right Alt, Ctrl together with Alt, and the mode
    // key are the ways AltGr can show up, and there the text must come through, since the key by
    // itself would not give '@' or '{'.
    const Case cases[] = {
        {"alt+r", SDLK_r, SDL_SCANCODE_R, KMOD_LALT, "r", -1},
        {"alt+shift+r", SDLK_r, SDL_SCANCODE_R, KMOD_LALT | KMOD_LSHIFT, "R", -1},
        {"ctrl+r", SDLK_r, SDL_SCANCODE_R, KMOD_LCTRL, "r", -1},
        {"altgr+q on a German keyboard", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, "@", '@'},
        {"altgr+e", SDLK_e, SDL_SCANCODE_E, KMOD_RALT, "\xE2\x82\xAC", 0x80},
        {"ctrl+alt", SDLK_7, SDL_SCANCODE_7, KMOD_LCTRL | KMOD_LALT, "{", '{'},
        {"mode key", SDLK_q, SDL_SCANCODE_Q, KMOD_MODE, "@", '@'},
    };
    for (const Case& c : cases)
    {
        // The press goes first because it carries the modifiers; a text event has no field for
        // them.
        mTranslator.Translate(KeyEvent(true, c.sym, c.scancode, c.mod, SdlId()));
        mTranslator.Translate(TextEvent(c.text, SdlId()));
        // Keeps just WM_CHAR, because the key press is in the queue as well and would upset the
        // count.
        messages = Only(Drain(), WM_CHAR);
        if (c.character < 0)
        {
            EXPECT_TRUE(messages.empty()) << c.name;
        }
        else
        {
            ASSERT_EQ(messages.size(), 1u) << c.name;
            EXPECT_EQ(messages[0].wParam, WPARAM(c.character)) << c.name;
        }
    }
}

TEST_F(EventTranslatorTest, MouseCoordinatesAreSigned16BitAndWheelNotchesAre120)
{
    struct Case
    {
        int x;
        int y;
        int expectedX;
        int expectedY;
    };
    // Values beyond 16 bits are held at the limits instead of wrapping: 40000 becomes 32767, where
    // plain truncation would give -25536 and throw the pointer to the other side.
    const Case cases[] = {
        {10, 20, 10, 20},
        {-5, -7, -5, -7}, // left of and above the client, captured
        {40000, -40000, 32767, -32768},
    };
    for (const Case& c : cases)
    {
        mTranslator.Translate(MotionEvent(c.x, c.y, SdlId()));
        const std::vector<MSG> messages = Drain();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
        // GET_X_LPARAM extends the sign, which LOWORD would not: -5 would read back as 65531.
        EXPECT_EQ(GET_X_LPARAM(messages[0].lParam), c.expectedX);
        EXPECT_EQ(GET_Y_LPARAM(messages[0].lParam), c.expectedY);
    }

    // The cursor position is kept in desktop coordinates for other threads.
    mTranslator.Translate(MotionEvent(10, 20, SdlId()));
    POINT cursor = {};
    GetCursorPos(&cursor);
    // The client area starts at (100, 50) on the desktop, so client point (10, 20) becomes (110,
    // 70).
    EXPECT_EQ(cursor.x, 110);
    EXPECT_EQ(cursor.y, 70);
    // Leftover moves must go, or the count of WM_MOUSEMOVE further down could include them.
    Drain();

    // Held buttons and modifiers show in the flags.
    mTranslator.Translate(KeyEvent(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, SdlId()));
    mTranslator.Translate(ButtonEvent(true, SDL_BUTTON_LEFT, 10, 20, SdlId()));
    mTranslator.Translate(MotionEvent(11, 20, SdlId()));
    const std::vector<MSG> moves = Only(Drain(), WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    // Shift comes from the key press and the left button from the button press before it; both are
    // still held when the mouse moves.
    EXPECT_EQ(moves[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_TRUE(Down(VK_LBUTTON));

    struct WheelCase
    {
        int y;
        Uint32 direction;
        int delta;
    };
    // One notch is 120, and a flipped wheel reverses the sign. The delta travels in a signed
    // 16-bit half of wParam, so 1000 notches are cut to 273: 273 * 120 is 32760, and one more
    // notch would pass 32767.
    const WheelCase wheels[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, 120},
        {-2, SDL_MOUSEWHEEL_NORMAL, -240},
        {1, SDL_MOUSEWHEEL_FLIPPED, -120},
        {1000, SDL_MOUSEWHEEL_NORMAL, 273 * 120}, // stays within 16 bits
    };
    for (const WheelCase& w : wheels)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SdlId();
        event.wheel.y = w.y;
        event.wheel.direction = w.direction;
        mTranslator.Translate(event);
        const std::vector<MSG> messages = Drain();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, WM_MOUSEWHEEL);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(messages[0].wParam), w.delta);
    }
}

// Merging spares a slow reader a backlog of stale positions, but it must not reach across a button
// press, or the click would seem to happen somewhere else.
TEST_F(EventTranslatorTest, MouseMovesNotYetTakenMergeIntoTheNewest)
{
    mTranslator.Translate(MotionEvent(1, 1, SdlId()));
    mTranslator.Translate(MotionEvent(2, 2, SdlId()));
    mTranslator.Translate(ButtonEvent(true, SDL_BUTTON_LEFT, 2, 2, SdlId()));
    mTranslator.Translate(MotionEvent(3, 3, SdlId()));
    mTranslator.Translate(MotionEvent(4, 4, SdlId()));
    const std::vector<MSG> messages = Drain();
    // Five events leave three messages: moves 1 and 2 become one, the press stands between, and
    // moves 3 and 4 become another.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(messages[0].lParam), 2);
    EXPECT_EQ(messages[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(messages[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(messages[2].lParam), 4);
    // The merged move carries the button state after the press, not that of the first move.
    EXPECT_EQ(messages[2].wParam, MK_LBUTTON);
}

TEST_F(EventTranslatorTest, DoubleClicksNeedTheSameButtonWithinTimeAndDistance)
{
    struct Case
    {
        const char* name;
        Uint8 secondButton;
        LONGLONG afterMs;
        int dx;
        int dy;
        UINT expected;
    };
    // Both limits are inclusive: 500 ms and 2 pixels still make a double click, while 501 ms or 3
    // pixels give an ordinary press. Distance is measured on each axis in either direction, as the
    // dy of -2 shows.
    const Case cases[] = {
        {"quick and still", SDL_BUTTON_LEFT, 100, 0, 0, WM_LBUTTONDBLCLK},
        {"at the time limit", SDL_BUTTON_LEFT, 500, 2, -2, WM_LBUTTONDBLCLK},
        {"too late", SDL_BUTTON_LEFT, 501, 0, 0, WM_LBUTTONDOWN},
        {"too far", SDL_BUTTON_LEFT, 100, 3, 0, WM_LBUTTONDOWN},
        {"other button", SDL_BUTTON_RIGHT, 100, 0, 0, WM_RBUTTONDOWN},
        {"right pair", SDL_BUTTON_RIGHT, 0, 0, 0, WM_RBUTTONDBLCLK},
    };
    for (const Case& c : cases)
    {
        // Forgets the second press of the previous case, which could otherwise pair with the first
        // press of this one.
        mTranslator.Reset();
        // Just the right pair starts with the right button. The "other button" case has to start
        // with the left so that its second press differs.
        const Uint8 first = (c.expected == WM_RBUTTONDBLCLK) ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        mTranslator.Translate(ButtonEvent(true, first, 50, 60, SdlId()));
        mTranslator.Translate(ButtonEvent(false, first, 50, 60, SdlId()));
        // Time comes from the fixture's clock, so the limits can be hit to the millisecond without
        // waiting.
        mClock.Advance(c.afterMs);
        mTranslator.Translate(ButtonEvent(true, c.secondButton, 50 + c.dx, 60 + c.dy, SdlId()));
        const std::vector<MSG> messages = Drain();
        // Press, release and second press make three messages, with the one under test at index 2.
        ASSERT_EQ(messages.size(), 3u) << c.name;
        EXPECT_EQ(messages[2].message, c.expected) << c.name;
        EXPECT_EQ(GET_X_LPARAM(messages[2].lParam), 50 + c.dx) << c.name;
        // Releases the second button so that it is not still held when the next case begins.
        mTranslator.Translate(ButtonEvent(false, c.secondButton, 50, 60, SdlId()));
        Drain();
    }

    // A third quick click starts a new pair.
    mTranslator.Reset();
    for (int i = 0; i < 3; ++i)
    {
        mTranslator.Translate(ButtonEvent(true, SDL_BUTTON_LEFT, 5, 5, SdlId()));
        mTranslator.Translate(ButtonEvent(false, SDL_BUTTON_LEFT, 5, 5, SdlId()));
        mClock.Advance(50);
    }
    // Presses sit at the even indexes and releases at the odd ones. The clicks are 50 ms apart, so
    // timing alone would let the third pair with the second; it must not, because the second has
    // already been used up as a double click.
    const std::vector<MSG> messages = Drain();
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(messages[2].message, WM_LBUTTONDBLCLK);
    EXPECT_EQ(messages[4].message, WM_LBUTTONDOWN);
}

TEST_F(EventTranslatorTest, ClassesWithoutDoubleClicksGetTwoPresses)
{
    // The style stays zero, so CS_DBLCLKS is absent, and Windows sends double-click messages to
    // classes that have that style.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowTest::LoggingProcedure;
    windowClass.lpszClassName = "KrvTestNoDoubleClicks";
    RegisterClassA(&windowClass);
    const HWND plain = CreateWindowExA(0, "KrvTestNoDoubleClicks", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    // Events find their window by SDL's id, so these clicks need the id of the new window and not
    // that of the fixture's.
    const uint32_t id = SDL_GetWindowID(Platform::GetSDLWindow(plain));
    // Clears whatever creating and showing the window left in the queue.
    Drain();
    for (int i = 0; i < 2; ++i)
    {
        mTranslator.Translate(ButtonEvent(true, SDL_BUTTON_LEFT, 5, 5, id));
        mTranslator.Translate(ButtonEvent(false, SDL_BUTTON_LEFT, 5, 5, id));
    }
    // The clock is not advanced between the clicks and the position is the same, so the missing
    // class style is what keeps the second press an ordinary one.
    EXPECT_EQ(Only(Drain(), WM_LBUTTONDOWN).size(), 2u);
    DestroyWindow(plain);
}

TEST_F(EventTranslatorTest, EventsPushedIntoSdlReachTheQueueInOrder)
{
    // The array is not const because SDL_PushEvent takes a pointer to a non-const event.
    SDL_Event events[] = {
        KeyEvent(true, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, SdlId()),
        TextEvent("a", SdlId()),
        KeyEvent(false, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, SdlId()),
        MotionEvent(3, 4, SdlId()),
        ButtonEvent(true, SDL_BUTTON_RIGHT, 3, 4, SdlId()),
        ButtonEvent(false, SDL_BUTTON_RIGHT, 3, 4, SdlId()),
        WindowEvent(SDL_WINDOWEVENT_CLOSE, SdlId()),
    };
    for (SDL_Event& event : events)
    {
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative value on failure, so a plain truth test would accept a failure.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    const UINT expected[] = {WM_KEYDOWN,     WM_CHAR,      WM_KEYUP, WM_MOUSEMOVE,
                             WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CLOSE};
    std::vector<UINT> got;
    for (const MSG& msg : Drain())
    {
        // A repaint may be due at any time and has no part in the order of input, so it is left
        // out of the comparison.
        if (msg.message != WM_PAINT)
        {
            got.push_back(msg.message);
        }
    }
    EXPECT_EQ(got, std::vector<UINT>(std::begin(expected), std::end(expected)));
}

TEST_F(EventTranslatorTest, WindowEventsFollowFocusMinimiseMoveAndExpose)
{
    // Focus loss: the application deactivates and no key stays held.
    Platform::SetKeyDown(VK_LCONTROL, true);
    // Left Ctrl was marked as held above. Its release would go to another window once focus is
    // gone, so the loss itself has to clear it; otherwise it would seem stuck.
    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, SdlId());
    SDL_PushEvent(&lost);
    std::vector<MSG> messages = Drain();
    std::vector<MSG> app = Only(messages, WM_ACTIVATEAPP);
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0].wParam, WPARAM(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Asks for the shared code although the left one was set, so clearing must reach both.
    EXPECT_FALSE(Down(VK_CONTROL));

    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, SdlId());
    SDL_PushEvent(&gained);
    SDL_PushEvent(&gained); // told twice, activated once
    app = Only(Drain(), WM_ACTIVATEAPP);
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0].wParam, WPARAM(TRUE));
    EXPECT_EQ(GetActiveWindow(), mWindow);

    // The application must already be active again here, since the steps of this test run on the
    // same window and build on each other.
    SDL_Event minimized = WindowEvent(SDL_WINDOWEVENT_MINIMIZED, SdlId());
    SDL_PushEvent(&minimized);
    messages = Only(Drain(), WM_SIZE);
    ASSERT_EQ(messages.size(), 1u);
    // The minimised state has to show in the message and in IsIconic alike, as callers may rely on
    // either.
    EXPECT_EQ(messages[0].wParam, SIZE_MINIMIZED);
    EXPECT_TRUE(IsIconic(mWindow));

    SDL_Event restored = WindowEvent(SDL_WINDOWEVENT_RESTORED, SdlId());
    SDL_PushEvent(&restored);
    messages = Drain();
    std::vector<MSG> sizes = Only(messages, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZE_RESTORED);
    // Restoring reports the client size again, width in the low word and height in the high word,
    // for the fixture's 320 by 240 window.
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(320, 240));
    EXPECT_FALSE(IsIconic(mWindow));
    EXPECT_EQ(Only(messages, WM_PAINT).size(), 1u); // a restored window is drawn again

    SDL_Event moved = WindowEvent(SDL_WINDOWEVENT_MOVED, SdlId(), 200, 150);
    SDL_PushEvent(&moved);
    messages = Only(Drain(), WM_MOVE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(messages[0].lParam), 200);
    EXPECT_EQ(GET_Y_LPARAM(messages[0].lParam), 150);
    // Client point (0, 0) converted to the screen is the client area's corner, so this shows that
    // the stored position moved along with the WM_MOVE message.
    POINT origin = {0, 0};
    ClientToScreen(mWindow, &origin);
    EXPECT_EQ(origin.x, 200);
    EXPECT_EQ(origin.y, 150);

    // Expose asks for one WM_PAINT, behind what is already waiting.
    PostMessageA(mWindow, WM_USER, 0, 0);
    SDL_Event exposed = WindowEvent(SDL_WINDOWEVENT_EXPOSED, SdlId());
    SDL_PushEvent(&exposed);
    SDL_PushEvent(&exposed);
    messages = Drain();
    // Two exposes and one posted message give two messages: the repaint is a pending state and not
    // a queued entry, so the second expose adds nothing.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_USER);
    EXPECT_EQ(messages[1].message, WM_PAINT);
    EXPECT_EQ(messages[1].hwnd, mWindow);
}

} // namespace
