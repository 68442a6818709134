#pragma once
// The hi-score server's query: the base address, then name, score, check
// code, minutes of play, version text, version number and platform, each
// value percent-escaped, in that order.

#include <cstdint>
#include <string>

struct ScoreQueryFields
{
    const char* name = nullptr;
    int32_t score = 0;
    // The store's total play time.
    float playSeconds = 0.0f;
    const char* versionText = nullptr;
    int32_t version = 0;
};

class ScoreQuery
{
public:
    static constexpr int CHECK_SIZE = 16;
    // The escaped name's room: three characters for each of 16 bytes.
    static constexpr int ESCAPED_NAME_SIZE = 49;

    // 16 characters of 0-9 and A-Z from the score's digits mixed with the
    // name's first 16 bytes; name may be a 16-byte field without its end.
    static void MakeScoreCheck(const char* name, int32_t score, char (&out)[CHECK_SIZE + 1]);
    // False, with out empty, when the name escapes to nothing: there is
    // nothing to send. A null base or text counts as empty.
    static bool Build(const char* base, const ScoreQueryFields& fields, std::string& out);
    // Whole minutes, truncated; what is not a time of at least 0 gives 0.
    static int32_t MinutesOf(float seconds);
};
