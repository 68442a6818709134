/*
 * Gathers the update request's fields as text and has UrlQuery escape and join them, with the same
 * minute rounding as the score request.
 */
#include "game/UpdateQuery.h"

#include <cstdio>

#include "game/ScoreQuery.h"
#include "game/UrlQuery.h"

namespace
{

constexpr int NUMBER_SIZE = 16;
const char* const NO_NAME = "noname";

} // namespace

std::string UpdateQuery::Build(const char* base, const UpdateQueryFields& fields)
{
    char minutes[NUMBER_SIZE];
    char version[NUMBER_SIZE];
    snprintf(minutes, sizeof(minutes), "%d", ScoreQuery::MinutesOf(fields.playSeconds));
    snprintf(version, sizeof(version), "%d", fields.version);
    // The null test must come before the first character is read. Unlike the score query, a
    // missing name does not stop the request.
    const bool named = fields.name != nullptr && fields.name[0] != '\0';
    const UrlQuery::Field query[] = {
        {"minofplay", minutes},  {"strversion", fields.versionText},
        {"intversion", version}, {"name", named ? fields.name : NO_NAME},
        {"platform", "win"},
    };
    return UrlQuery::Join(base, query, sizeof(query) / sizeof(query[0]));
}
