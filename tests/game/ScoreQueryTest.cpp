/*
 * Pins down the request that submits a high score: its check code, the order and escaping of its
 * fields, and the conversion of play time to minutes. The check code is compared with fixed
 * vectors first, then as part of a complete URL. KimLee supplies the valid field set that the
 * query tests start from and alter.
 */
#include "game/ScoreQuery.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{

struct CheckCase
{
    const char* name;
    int32_t score;
    const char* expected;
};

// The server's own vectors: digits alone, a short name, a name past 16
// bytes, a byte above 127.
const CheckCase CHECK_CASES[] = {
    {"", 0, "DEHMX6L25QD2HATU"},
    {"abc", 1234, "88EMX6L25QD2G8UY"},
    {"ABCDEFGHIJKLMNOPQRST", 99, "44AIS0A2K4U6KWZV"},
    {"\xE9", 0, "4EHMX6L25QD2HATU"},
};

std::string CheckOf(const char* name, int32_t score)
{
    // One more than the code's length, for the terminator that the conversion to std::string
    // relies on.
    char out[ScoreQuery::CHECK_SIZE + 1];
    ScoreQuery::MakeScoreCheck(name, score, out);
    return out;
}

TEST(ScoreQueryTest, TheCheckCodeMatchesTheServersVectors)
{
    for (const CheckCase& c : CHECK_CASES)
    {
        EXPECT_EQ(CheckOf(c.name, c.score), c.expected) << '"' << c.name << "\" " << c.score;
    }
}

TEST(ScoreQueryTest, TheCheckCodeReadsNoMoreThanA16ByteNameField)
{
    // A name filling its save field has no terminating byte.
    struct
    {
        char name[16];
        char after[4];
    } field = {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}, "XYZ"};
    // The same code as for the 20-byte name in the table, whose first 16 bytes are these. Reading
    // on into "XYZ" would change it.
    EXPECT_EQ(CheckOf(field.name, 99), "44AIS0A2K4U6KWZV");
}

const char* const BASE = "http://127.0.0.1:9/hs.php";

ScoreQueryFields KimLee()
{
    ScoreQueryFields fields;
    fields.name = "Kim Lee";
    fields.score = 1234;
    fields.playSeconds = 125.9f;
    fields.versionText = "1.0 beta";
    fields.version = 7;
    return fields;
}

TEST(ScoreQueryTest, TheQueryHoldsItsFieldsInOrderWithTheCheckOfTheEscapedName)
{
    std::string query;
    ASSERT_TRUE(ScoreQuery::Build(BASE, KimLee(), query));
    EXPECT_EQ(query, std::string(BASE) + "?name=Kim%20Lee&score=1234&crc=EJGVJQHVKQD2G8UY&minofplay=2"
                                         "&strversion=1.0%20beta&intversion=7&platform=win");
}

TEST(ScoreQueryTest, EveryValueIsEscapedSoNoneAddsAField)
{
    ScoreQueryFields fields = KimLee();
    fields.name = "a&b=c";
    // Unescaped, the & would start a second score field and the # would cut off the rest of the
    // URL as a fragment.
    fields.versionText = "1&score=999999#x";
    std::string query;
    ASSERT_TRUE(ScoreQuery::Build(nullptr, fields, query));
    EXPECT_EQ(query.rfind("?name=a%26b%3Dc&score=1234&crc=", 0), 0u) << query;
    EXPECT_NE(query.find("&strversion=1%26score%3D999999%23x&intversion=7&platform=win"), std::string::npos)
        << query;
}

TEST(ScoreQueryTest, ANameThatEscapesToNothingSendsNothing)
{
    ScoreQueryFields fields = KimLee();
    for (const char* name : {"", static_cast<const char*>(nullptr)})
    {
        fields.name = name;
        // Filled beforehand to show that a refused build also empties the caller's string.
        std::string query = "left over";
        EXPECT_FALSE(ScoreQuery::Build(BASE, fields, query));
        EXPECT_EQ(query, "");
    }
}

TEST(ScoreQueryTest, MinutesOfPlayAreTruncatedAndHeldInRange)
{
    // The limits matter because converting a float outside the range of int32_t is undefined in
    // C++. For example, 3.0e12 / 60 is 5.0e10, far above INT32_MAX, while NaN and negative times
    // become 0.
    const struct
    {
        float seconds;
        int32_t minutes;
    } cases[] = {
        {125.9f, 2},          {59.9f, 0},         {0.0f, 0},
        {-60.0f, 0},          {std::nanf(""), 0}, {std::numeric_limits<float>::infinity(), INT32_MAX},
        {3.0e12f, INT32_MAX},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ScoreQuery::MinutesOf(c.seconds), c.minutes) << c.seconds;
    }
}

} // namespace
