#pragma once
// The update server's query: the base address, then minutes of play, version
// text, version number, the player's name and the platform, in that order.

#include <cstdint>
#include <string>

struct UpdateQueryFields
{
    // Empty or null is sent as "noname".
    const char* name = nullptr;
    // The store's total play time.
    float playSeconds = 0.0f;
    const char* versionText = nullptr;
    int32_t version = 0;
};

class UpdateQuery
{
public:
    // A null base counts as empty.
    static std::string Build(const char* base, const UpdateQueryFields& fields);
};
