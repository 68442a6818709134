/*
 * Builds the hi-score request from a profile's fields. Build escapes the name once for itself, to
 * reject an empty one and to feed the check code, then formats the numbers and lets UrlQuery join
 * everything. The helpers keep no state, and the local buffers need only last until Join has
 * copied them.
 */
#include "game/ScoreQuery.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/net/znNet.h"
#include "game/UrlQuery.h"

namespace
{

constexpr float MINUTES_PER_SECOND = 0.016666668f;
constexpr int DIGITS = 36;
constexpr int NUMBER_SIZE = 16;
// 2^31, the first float past int32.
constexpr float INT32_END = 2147483648.0f;

char CheckCharacter(int b)
{
    // A negative mix would give a negative remainder, so the sign goes first.
    const int c = std::abs(b) % DIGITS;
    return static_cast<char>(c < 10 ? '0' + c : 'A' + c - 10);
}

} // namespace

// Position i mixes the score's zero-padded digit, i * i + 1 and, while the name lasts, its byte.
// Score 0 and name "A" at i = 0: 48 ^ 1 = 49, 49 ^ 65 = 112, 112 % 36 = 4, so '4'.
void ScoreQuery::MakeScoreCheck(const char* name, int32_t score, char (&out)[CHECK_SIZE + 1])
{
    char digits[CHECK_SIZE + 1];
    snprintf(digits, sizeof(digits), "%016d", score);
    const size_t length = name != nullptr ? strnlen(name, CHECK_SIZE) : 0;
    for (int i = 0; i < CHECK_SIZE; ++i)
    {
        // Both as signed chars: a name byte above 127 mixes in negative.
        int b = static_cast<signed char>(digits[i]) ^ (i * i + 1);
        if (static_cast<size_t>(i) < length)
        {
            b ^= static_cast<signed char>(name[i]);
        }
        out[i] = CheckCharacter(b);
    }
    out[CHECK_SIZE] = '\0';
}

int32_t ScoreQuery::MinutesOf(float seconds)
{
    const float minutes = seconds * MINUTES_PER_SECOND;
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(minutes >= 0.0f))
    {
        return 0;
    }
    return minutes >= INT32_END ? INT32_MAX : static_cast<int32_t>(minutes);
}

bool ScoreQuery::Build(const char* base, const ScoreQueryFields& fields, std::string& out)
{
    out.clear();
    char name[ESCAPED_NAME_SIZE];
    znNet::Escape(fields.name, name, ESCAPED_NAME_SIZE);
    if (name[0] == '\0')
    {
        return false;
    }
    char check[CHECK_SIZE + 1];
    // The check covers the escaped name, while the query gets the raw one because Join escapes it
    // itself.
    MakeScoreCheck(name, fields.score, check);
    char score[NUMBER_SIZE];
    char minutes[NUMBER_SIZE];
    char version[NUMBER_SIZE];
    snprintf(score, sizeof(score), "%d", fields.score);
    snprintf(minutes, sizeof(minutes), "%d", MinutesOf(fields.playSeconds));
    snprintf(version, sizeof(version), "%d", fields.version);
    const UrlQuery::Field query[] = {
        {"name", fields.name},
        {"score", score},
        {"crc", check},
        {"minofplay", minutes},
        {"strversion", fields.versionText},
        {"intversion", version},
        {"platform", "win"},
    };
    out = UrlQuery::Join(base, query, sizeof(query) / sizeof(query[0]));
    return true;
}
