/*
 * Checks the text helpers for formatting, number reading, digit grouping, upper case, trimming and
 * searching. Most tests walk a table of inputs and expected results and put the input into the
 * failure message, so a broken row can be told from the others. The number readers get an output
 * variable already holding a value that no row expects, which shows whether they wrote to it.
 */
#include "framework/app/StringUtils.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace
{

TEST(StringUtilsTest, FormatStringReturnsTextsOfAnyLengthWhole)
{
    // Around the first buffer's size, where a text was cut by one character.
    const size_t lengths[] = {0, 1, 159, 160, 161, 320, 321, 5000};
    for (const size_t length : lengths)
    {
        std::string expected(length, 'a');
        if (length > 0)
        {
            // A different last character shows that the very end of the text arrived.
            expected.back() = 'Z';
        }
        EXPECT_EQ(Tern::FormatString("%s", expected.c_str()), expected) << length;
        // The arguments are read again for the longer buffer: each read must
        // see them from the start.
        if (length >= 4)
        {
            // The fixed parts "7", "x" and "42" take four characters, so the result is exactly as
            // long as the tested length. Below four the unsigned subtraction would wrap around to
            // a huge size.
            const std::string filler(length - 4, '.');
            EXPECT_EQ(Tern::FormatString("%d%s%c%d", 7, filler.c_str(), 'x', 42), "7" + filler + "x42")
                << length;
        }
    }
    EXPECT_EQ(Tern::FormatString("%s=%d, %.2f", "w", -3, 1.5), "w=-3, 1.50");
    EXPECT_EQ(Tern::FormatString("%5s|%-3d|", "ab", 7), "   ab|7  |");
}

TEST(StringUtilsTest, FormatStringCutsOnlyPastTheSafetyLimit)
{
    // Five characters past the limit of 1000000: the result keeps the first million and drops the
    // rest without failing.
    const std::string huge(1000005, 'q');
    const std::string result = Tern::FormatString("%s", huge.c_str());
    EXPECT_EQ(result.size(), 1000000u);
    EXPECT_EQ(result, huge.substr(0, 1000000));
    // A null format gives an empty text.
    EXPECT_EQ(Tern::FormatString(nullptr), "");
}

TEST(StringUtilsTest, StringToIntReadsDecimalAndHex)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value;
    };
    // The limits depend on the sign: 0x80000000 is 2147483648, one more than INT_MAX, so it is
    // read only with a minus in front. An x is taken after a single leading 0 or directly after
    // the minus, but not as the first character, so "-x1F" is read while "x1" and "00x1" are
    // refused.
    const Case cases[] = {
        {"0", true, 0},
        {"12", true, 12},
        {"-12", true, -12},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"0xff", true, 255},
        {"-0x1F", true, -31}, // negative hex, as descriptor files write it
        {"-x1F", true, -31},
        {"007", true, 7},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"0x7FFFFFFF", true, INT_MAX},
        {"-0x80000000", true, INT_MIN},
        // Accepted by the reader from the start; the font parser relies on it.
        {"-", true, 0},
        {"0x", true, 0},
        {"", false, 0},
        {"1x2", false, 0},
        {"12a", false, 0},
        {"0x1G", false, 0},
        {"00x1", false, 0},
        {"0x0x1", false, 0},
        {"x1", false, 0},
        {"+5", false, 0},
        {" 5", false, 0},
        {"--5", false, 0},
        {"1.0", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"0x80000000", false, 0},
        {"99999999999999999999999999", false, 0},
        {"0xFFFFFFFFFFFFFFFFFFFF", false, 0},
    };
    for (const Case& c : cases)
    {
        // A refused text must set the output to 0, so 12345 left in place fails the check.
        int value = 12345;
        EXPECT_EQ(Tern::StringToInt(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(StringUtilsTest, StringToDoubleReadsPlainDecimals)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // A digit may be missing on one side of the point, as in "1." and "-.5". Exponents, a plus
    // sign, hex, a decimal comma and surrounding spaces are all refused, with 0.0 as the output.
    const Case cases[] = {
        {"3.25", true, 3.25}, {"-.5", true, -0.5},    {"0.125", true, 0.125}, {"42", true, 42.0},
        {"1.", true, 1.0},    {"-7.75", true, -7.75}, {"1e5", false, 0.0},    {"1.2.3", false, 0.0},
        {"", false, 0.0},     {"+1", false, 0.0},     {"1,5", false, 0.0},    {"0x10", false, 0.0},
        {" 1", false, 0.0},   {"1 ", false, 0.0},
    };
    for (const Case& c : cases)
    {
        double value = 99.0;
        EXPECT_EQ(Tern::StringToDouble(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(StringUtilsTest, FormatDigitGroupsPutsCommasBetweenThousands)
{
    struct Case
    {
        int value;
        const char* text;
    };
    // Groups are counted from the right and the sign does not count as a digit, so -999 gets no
    // comma. INT_MIN has no positive counterpart in an int, so simply negating the value would
    // overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-1234567, "-1,234,567"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Tern::FormatDigitGroups(c.value), c.text) << c.value;
    }
}

TEST(StringUtilsTest, CaseAndWhitespaceHandleEveryByte)
{
    // Bytes above 0x7F must reach <cctype> as unsigned values and stay as they are.
    EXPECT_EQ(Tern::StringToUpper("abc xyz 09_\xE9\xFF"), "ABC XYZ 09_\xE9\xFF");
    EXPECT_EQ(Tern::StringToUpper(""), "");

    struct Case
    {
        std::string text;
        std::string trimmed;
    };
    // Whitespace inside the text stays, and the byte 0xA0 does not count as whitespace. The last
    // row gives its length explicitly, because a string built from the literal alone would end
    // before the zero byte.
    const Case cases[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"  word  ", "word"},
        {"\tTwo words\r\n", "Two words"},
        {"\xA0x\xA0", "\xA0x\xA0"},
        {std::string("a\0", 2), std::string("a\0", 2)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Tern::TrimWhitespace(c.text), c.trimmed) << c.text;
    }
}

TEST(StringUtilsTest, FindNoCaseFindsTheFirstMatchInsideTheText)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        int index;
    };
    // In "aaab" the search for "AAB" matches two characters at index 0 and then fails; it has to
    // resume at index 1, where the match is, and not after the characters already compared. A
    // match must start inside the text, so an empty pattern is found at 0 in "abc" but not in an
    // empty text. Null on either side gives -1.
    const Case cases[] = {
        {"Radeon 9200 SE", "radeon", 0},
        {"Radeon 9200 SE", "9200 se", 7},
        {"GeForce2 MX", "FORCE", 2},
        {"abab", "BAB", 1},
        {"aaab", "AAB", 1},
        {"abc", "abc", 0},
        {"abc", "c", 2},
        {"abc", "abcd", -1},
        {"ab", "a long pattern past the end of the text", -1},
        {"", "a", -1},
        {"abc", "", 0},
        {"", "", -1},
        {"x\xC9y", "\xC9Y", 1},
        {nullptr, "a", -1},
        {"a", nullptr, -1},
    };
    for (const Case& c : cases)
    {
        // Streaming a null char pointer is undefined, so the message puts "(null)" in its place.
        EXPECT_EQ(Tern::FindNoCase(c.text, c.pattern), c.index)
            << (c.text ? c.text : "(null)") << " / " << (c.pattern ? c.pattern : "(null)");
    }
}

} // namespace
