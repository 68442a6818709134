#include "platform/win32/Windows1252.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

TEST(Windows1252Text, Utf8IsConvertedByteForByte)
{
    struct Case
    {
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xE2\x82\xAC", "\x80"},  // euro sign
        {"\xC5\x93", "\x9C"},      // oe ligature
        {"\xE6\x97\xA5", "?"},     // not in the code page
        {"\xF0\x9F\x98\x80", "?"}, // outside the basic plane
        {"a\x80"
         "b",
         "ab"}, // stray continuation byte
        {"\xE2\x82"
         "x",
         "x"},        // cut-off sequence
        {"\xC3", ""}, // cut off at the end
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Platform::Utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
    }
}

} // namespace
