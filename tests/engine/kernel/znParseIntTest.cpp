#include "engine/kernel/znParseInt.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace
{

struct ParseCase
{
    const char* text;
    int32_t expected;
};

// atoi's reading where atoi is defined; the ends of int32 past them, also
// for numbers too long for a 64-bit long.
const ParseCase PARSE_CASES[] = {
    {"1234", 1234},
    {"  -17 apples", -17},
    {"+8\n", 8},
    {"x12", 0},
    {"", 0},
    {"2147483647", INT32_MAX},
    {"2147483648", INT32_MAX},
    {"99999999999", INT32_MAX},
    {"-99999999999", INT32_MIN},
    {"123456789012345678901234567890", INT32_MAX},
    {"-123456789012345678901234567890", INT32_MIN},
};

TEST(znParseIntTest, ReadsLikeAtoiAndHoldsAtTheEndsOfInt32)
{
    for (const ParseCase& c : PARSE_CASES)
    {
        EXPECT_EQ(znParseInt(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(znParseInt(nullptr), 0);
}

} // namespace
