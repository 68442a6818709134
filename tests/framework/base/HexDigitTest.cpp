/*
 * Checks hex digit values at both ends of each accepted range, and -1 for the characters beside
 * them, a space, a zero byte and a byte above 0x7F.
 */
#include "framework/base/HexDigit.h"

#include <gtest/gtest.h>

namespace
{

TEST(HexDigitTest, ReadsBothCasesAndRefusesTheNeighbours)
{
    const struct
    {
        char c;
        int value;
    } cases[] = {
        {'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},  {'/', -1},    {':', -1},
        {'@', -1}, {'G', -1}, {'`', -1}, {'g', -1}, {' ', -1}, {'\0', -1}, {'\xC1', -1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value, Tern::HexDigitValue(c.c)) << int(c.c);
    }
}

} // namespace
