/*
 * Checks the Win32 clipboard calls against SDL's desktop clipboard, in both directions and across
 * three encodings: Windows-1252 for CF_TEXT, UTF-16 for CF_UNICODETEXT and UTF-8 on the desktop.
 * Texts travel in movable global memory blocks, which are locked while their bytes are used and
 * belong to the clipboard once it accepts them. Data is set or emptied only between a successful
 * open and its close, and the second test checks the refusals outside that span.
 */
#include "platform/win32/Clipboard.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "platform/win32/internal/WindowBridge.h"

namespace
{

// The block includes the terminating zero. The caller owns it until SetClipboardData accepts it.
HANDLE TextBlock(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    char* const bytes = static_cast<char*>(GlobalLock(memory));
    std::memcpy(bytes, text, size);
    GlobalUnlock(memory);
    return memory;
}

// What the shell does to copy a text: the same block for three formats,
// then the text widened.
void CopyText(const char* text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    const HANDLE block = TextBlock(text);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_EQ(SetClipboardData(CF_OEMTEXT, block), block);
    EXPECT_EQ(SetClipboardData(CF_LOCALE, block), block);
    // With length -1 the terminator is counted too, and with no output buffer the call just
    // returns the units needed. The test's text of seven characters gives 8.
    const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    const HGLOBAL wide = GlobalAlloc(GMEM_MOVEABLE, size_t(count) * sizeof(WCHAR));
    MultiByteToWideChar(CP_ACP, 0, text, -1, static_cast<WCHAR*>(GlobalLock(wide)), count);
    GlobalUnlock(wide);
    SetClipboardData(CF_UNICODETEXT, wide);
    ASSERT_TRUE(CloseClipboard());
}

TEST(Clipboard, Windows1252TextReachesTheDesktopAsUtf8AndComesBack)
{
    ASSERT_TRUE(Platform::EnsureVideo());
    // The literal is split because a hex escape takes in each hex digit that follows, so an
    // unbroken \x805 would be one escape. In Windows-1252, E9 is é and 80 is the euro sign.
    CopyText("caf\xE9 \x80"
             "5");

    char* const desktop = SDL_GetClipboardText();
    ASSERT_NE(desktop, nullptr);
    EXPECT_STREQ(desktop, "caf\xC3\xA9 \xE2\x82\xAC"
                          "5");
    SDL_free(desktop);

    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "caf\xE9 \x80"
                                                             "5");
    GlobalUnlock(text);

    const HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    const WCHAR* const units = static_cast<const WCHAR*>(GlobalLock(wide));
    // One unit per character: é is at index 3, the euro sign at 5, the digit at 6 and the
    // terminator at 7.
    EXPECT_EQ(units[3], 0xE9);
    EXPECT_EQ(units[5], 0x20AC);
    EXPECT_EQ(units[7], 0);
    GlobalUnlock(wide);
    EmptyClipboard(); // frees the shared block once
    CloseClipboard();

    // Text another program put there.
    SDL_SetClipboardText("na\xC3\xAFve");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // This text did not come through SetClipboardData, so CF_TEXT has to be made from the
    // desktop's UTF-8: the two bytes C3 AF become the single byte EF.
    const HANDLE outside = GetClipboardData(CF_TEXT);
    ASSERT_NE(outside, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(outside)), "na\xEFve");
    GlobalUnlock(outside);
    EmptyClipboard();
    CloseClipboard();
}

TEST(Clipboard, ClosedClipboardAndForeignHandlesAreRefused)
{
    EXPECT_FALSE(EmptyClipboard());
    const HANDLE loose = TextBlock("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, loose), nullptr);
    // A refused block still belongs to the caller, which must free it.
    GlobalFree(loose);
    EXPECT_FALSE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    CloseClipboard();

    int notABlock = 0;
    EXPECT_EQ(GlobalLock(&notABlock), nullptr);
    // GlobalFree reports failure by returning the handle it was given and success by returning
    // null, as the real block below shows.
    EXPECT_EQ(GlobalFree(&notABlock), static_cast<HGLOBAL>(&notABlock));
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    EXPECT_EQ(GlobalSize(block), 4u);
    EXPECT_FALSE(GlobalUnlock(block)); // not locked
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);

    WCHAR small[2] = {};
    // "abc" with its terminator needs 4 units and the buffer holds 2. The next call passes an
    // explicit length of 2, so no terminator is added and the text fits exactly.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0); // too small, nothing written past it
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", 2, small, 2), 2);
    EXPECT_EQ(small[1], 'b');
}

} // namespace
