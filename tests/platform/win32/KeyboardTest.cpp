/*
 * Feeds key presses and toggles into the shared key state and reads them back through the Win32
 * calls a program polls. A press is latched until a read of that key reports it, so the order and
 * number of reads matter as much as the order of the presses. GetKeyboardState takes a snapshot
 * without using up latches, ToAscii works only from the array it is given, and typed characters
 * collect in a bounded queue of their own.
 */
#include "platform/win32/Keyboard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/win32/internal/KeyboardState.h"

namespace
{

// The key state outlives a single test, so it is cleared on both sides of each one; a leftover
// latch would make the next test read a key that nobody pressed.
class KeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override { Platform::ClearKeyState(); }
    void TearDown() override { Platform::ClearKeyState(); }

    // Tests the high bit, which means down. The read also uses up a waiting latch, so two calls in
    // a row can give different answers.
    static bool Down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }
};

TEST_F(KeyboardTest, PressReleasedWithinOnePumpReadsDownExactlyOnce)
{
    Platform::SetKeyDown('A', true);
    Platform::SetKeyDown('A', false);
    Platform::SetKeyDown(VK_LBUTTON, true);
    Platform::SetKeyDown(VK_LBUTTON, false);

    // Both keys are already up, so the first read reports the latch and the second the real state.
    EXPECT_TRUE(Down('A'));
    EXPECT_FALSE(Down('A'));
    EXPECT_TRUE(Down(VK_LBUTTON));
    EXPECT_FALSE(Down(VK_LBUTTON));
}

TEST_F(KeyboardTest, EveryTapIsSeenEvenInConsecutivePumps)
{
    // A tap in each of two pumps, one read per pump: both presses and both
    // releases are seen. Then a re-press of a held key within one pump.
    std::vector<bool> seen;
    for (int tap = 0; tap < 2; tap++)
    {
        Platform::SetKeyDown(VK_LBUTTON, true);
        Platform::SetKeyDown(VK_LBUTTON, false);
        seen.push_back(Down(VK_LBUTTON));
    }
    // The second tap came before the first release had been read. The read after that tap
    // therefore gives up, and its press shows only here: true, false, true, false, false.
    seen.push_back(Down(VK_LBUTTON));
    seen.push_back(Down(VK_LBUTTON));
    seen.push_back(Down(VK_LBUTTON));
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, false}));

    Platform::SetKeyDown('X', true);
    EXPECT_TRUE(Down('X'));
    Platform::SetKeyDown('X', false);
    Platform::SetKeyDown('X', true);
    // The press was already read, so the quick release is owed first. After that the key reads
    // down for as long as it is held.
    EXPECT_FALSE(Down('X'));
    EXPECT_TRUE(Down('X'));
    EXPECT_TRUE(Down('X'));
}

TEST_F(KeyboardTest, HeldKeyReadsDownUntilReleased)
{
    Platform::SetKeyDown(VK_SPACE, true);
    EXPECT_TRUE(Down(VK_SPACE));
    EXPECT_TRUE(Down(VK_SPACE));
    Platform::SetKeyDown(VK_SPACE, false);
    EXPECT_FALSE(Down(VK_SPACE));
}

TEST_F(KeyboardTest, OutOfRangeCodesReadUpAndAreIgnored)
{
    // Key codes run from 0 to 255, so -1 and 256 are the nearest values outside on either side.
    Platform::SetKeyDown(-1, true);
    Platform::SetKeyDown(256, true);
    Platform::SetKeyToggle(1000, true);
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    EXPECT_EQ(GetAsyncKeyState(256), 0);
    EXPECT_EQ(GetKeyboardState(nullptr), FALSE);
}

TEST_F(KeyboardTest, SidedModifiersDriveTheGenericCode)
{
    struct Case
    {
        int left;
        int right;
        int generic;
    };
    const Case cases[] = {
        {VK_LSHIFT, VK_RSHIFT, VK_SHIFT},
        {VK_LCONTROL, VK_RCONTROL, VK_CONTROL},
        {VK_LMENU, VK_RMENU, VK_MENU},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.generic);
        // Each case starts from nothing, since the sided codes can still hold unread latches from
        // the case before.
        Platform::ClearKeyState();
        Platform::SetKeyDown(c.left, true);
        EXPECT_TRUE(Down(c.generic));
        EXPECT_TRUE(Down(c.left));
        EXPECT_FALSE(Down(c.right));

        // The other side keeps the generic code down after the first lets go.
        Platform::SetKeyDown(c.right, true);
        Platform::SetKeyDown(c.left, false);
        EXPECT_TRUE(Down(c.generic));
        EXPECT_FALSE(Down(c.left));

        Platform::SetKeyDown(c.right, false);
        // The generic code was read as down after the right side went down, so it owes no latch
        // and reads up at once, even though the right side's own code was never read.
        EXPECT_FALSE(Down(c.generic));

        // A tap of one side is still seen once on the generic code.
        Platform::SetKeyDown(c.right, true);
        Platform::SetKeyDown(c.right, false);
        EXPECT_TRUE(Down(c.generic));
        EXPECT_FALSE(Down(c.generic));
    }
}

TEST_F(KeyboardTest, KeyboardStateReportsDownAndTogglesWithoutTakingLatches)
{
    Platform::SetKeyDown('Q', true);
    Platform::SetKeyDown('W', true);
    // W is up again but unread, so the snapshot must still show it as down.
    Platform::SetKeyDown('W', false);
    Platform::SetKeyDown(VK_RSHIFT, true);
    Platform::SetKeyToggle(VK_CAPITAL, true);

    BYTE keys[256];
    ASSERT_EQ(GetKeyboardState(keys), TRUE);
    EXPECT_EQ(keys['Q'], 0x80);
    EXPECT_EQ(keys['W'], 0x80);
    EXPECT_EQ(keys[VK_SHIFT], 0x80);
    EXPECT_EQ(keys[VK_RSHIFT], 0x80);
    // The toggle is the low bit and down is the high bit; Caps Lock is on here without being held,
    // which gives exactly 0x01.
    EXPECT_EQ(keys[VK_CAPITAL], 0x01);
    EXPECT_EQ(keys['E'], 0x00);

    // The tap of W is still there for the poller.
    EXPECT_TRUE(Down('W'));
    // The read just above took the latch, so a new snapshot shows W up.
    ASSERT_EQ(GetKeyboardState(keys), TRUE);
    EXPECT_EQ(keys['W'], 0x00);
}

TEST(ToAsciiTest, UsLayout)
{
    // One bit for each modifier, so a case can combine them: SHIFT | CAPS is 3.
    enum Mods
    {
        NONE = 0,
        SHIFT = 1,
        CAPS = 2,
        NUMLOCK = 4,
        CTRL = 8,
        ALT = 16
    };
    struct Case
    {
        UINT vk;
        int mods;
        int expected; // 0: no character
    };
    // Caps Lock turns Shift around for letters only: Z with both gives 'z', while 5 with Caps Lock
    // stays '5'. Ctrl+C gives 3, the letter's place in the alphabet. Keypad digits need Num Lock,
    // and 300 lies past the end of the state array.
    const Case cases[] = {
        {'A', NONE, 'a'},
        {'A', SHIFT, 'A'},
        {'Z', CAPS, 'Z'},
        {'Z', SHIFT | CAPS, 'z'},
        {'C', CTRL, 3},
        {'A', ALT, 0},
        {'0', NONE, '0'},
        {'0', SHIFT, ')'},
        {'1', SHIFT, '!'},
        {'2', SHIFT, '@'},
        {'9', SHIFT, '('},
        {'5', CAPS, '5'},
        {VK_NUMPAD0, NUMLOCK, '0'},
        {VK_NUMPAD7, NUMLOCK, '7'},
        {VK_NUMPAD7, NONE, 0},
        {VK_DECIMAL, NONE, 0},
        {VK_BACK, NONE, 8},
        {VK_TAB, SHIFT, 9},
        {VK_RETURN, NONE, 13},
        {VK_ESCAPE, NONE, 27},
        {VK_SPACE, SHIFT, ' '},
        {VK_OEM_MINUS, NONE, '-'},
        {VK_OEM_PERIOD, SHIFT, '>'},
        {VK_F1, NONE, 0},
        {VK_LEFT, NONE, 0},
        {VK_SHIFT, SHIFT, 0},
        {VK_LBUTTON, NONE, 0},
        {300, NONE, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.vk) + " mods " + std::to_string(c.mods));
        BYTE state[256] = {};
        // Held modifiers go in the high bit and locks in the low bit, the same layout that
        // GetKeyboardState fills in.
        state[VK_SHIFT] = (c.mods & SHIFT) ? 0x80 : 0;
        state[VK_CONTROL] = (c.mods & CTRL) ? 0x80 : 0;
        state[VK_MENU] = (c.mods & ALT) ? 0x80 : 0;
        state[VK_CAPITAL] = (c.mods & CAPS) ? 0x01 : 0;
        state[VK_NUMLOCK] = (c.mods & NUMLOCK) ? 0x01 : 0;
        // Filled with ones so that the whole WORD is checked: writing only the low byte for 'a'
        // would leave 0xFF61 and fail.
        WORD out[2] = {0xFFFF, 0xFFFF};
        const int result = ToAscii(c.vk, 0, state, out, 0);
        if (c.expected == 0)
        {
            EXPECT_EQ(result, 0);
        }
        else
        {
            ASSERT_EQ(result, 1);
            EXPECT_EQ(out[0], WORD(c.expected));
        }
    }
}

TEST(ToAsciiTest, NullArgumentsGiveNoCharacter)
{
    BYTE state[256] = {};
    WORD out[2] = {};
    EXPECT_EQ(ToAscii('A', 0, nullptr, out, 0), 0);
    EXPECT_EQ(ToAscii('A', 0, state, nullptr, 0), 0);
}

// Typed faster than the program polls: order, repeats and each letter's own
// Shift survive until taken; a small take leaves the rest for the next one.
TEST_F(KeyboardTest, TypedCharactersKeepOrderRepeatsAndTheirOwnShift)
{
    auto tap = [](int vk) {
        Platform::SetKeyDown(vk, true);
        Platform::SetKeyDown(vk, false);
    };
    // Shift is held around K alone here, and around L through the generic code further down, so
    // both kinds of Shift code must give a capital. All of it happens before the first take, when
    // Shift is long up again.
    Platform::SetKeyDown(VK_LSHIFT, true);
    tap('K');
    Platform::SetKeyDown(VK_LSHIFT, false);
    tap('I');
    tap('M');
    tap(VK_SPACE);
    Platform::SetKeyDown(VK_SHIFT, true);
    tap('L');
    Platform::SetKeyDown(VK_SHIFT, false);
    tap('E');
    tap('E');
    tap(VK_LBUTTON); // no character

    char out[16] = {};
    // Seven characters wait. Taking three leaves four, and out is not terminated, so the strings
    // below are built from the returned counts.
    ASSERT_EQ(Platform::TakeTypedCharacters(out, 3), 3);
    EXPECT_EQ(std::string(out, 3), "Kim");
    const int rest = Platform::TakeTypedCharacters(out, int(sizeof(out)));
    EXPECT_EQ(std::string(out, size_t(rest)), " Lee");
    EXPECT_EQ(Platform::TakeTypedCharacters(out, int(sizeof(out))), 0);
    // A null buffer takes nothing, even with a positive size.
    EXPECT_EQ(Platform::TakeTypedCharacters(nullptr, 4), 0);

    for (int i = 0; i < Platform::kTypedCapacity + 5; i++)
    {
        tap('Z');
    }
    // The buffer has room for all the taps, so a result of kTypedCapacity can only come from the
    // queue's own limit.
    std::string many(Platform::kTypedCapacity + 5, '\0');
    EXPECT_EQ(Platform::TakeTypedCharacters(many.data(), int(many.size())), Platform::kTypedCapacity);
    tap('Q');
    // Clearing the key state must also drop characters that were typed but not yet taken.
    Platform::ClearKeyState();
    EXPECT_EQ(Platform::TakeTypedCharacters(out, int(sizeof(out))), 0);
}

} // namespace
