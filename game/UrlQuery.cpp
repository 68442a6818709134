/*
 * Joins a base address and its fields: base "b" with k=1 and m=2 gives "b?k=1&m=2", and no fields
 * leave the base unchanged.
 */
#include "game/UrlQuery.h"

#include <cstring>
#include <vector>

#include "engine/net/znNet.h"

std::string UrlQuery::Join(const char* base, const Field* fields, size_t count)
{
    std::string out = base != nullptr ? base : "";
    for (size_t i = 0; i < count; ++i)
    {
        out += i == 0 ? '?' : '&';
        AppendField(out, fields[i]);
    }
    return out;
}

void UrlQuery::AppendField(std::string& out, const Field& field)
{
    const char* const text = field.value != nullptr ? field.value : "";
    // Each byte escapes to at most three.
    std::vector<char> escaped(strlen(text) * 3 + 1);
    // Only the value is escaped; keys go in as given, so they must already suit an address.
    znNet::Escape(text, escaped.data(), static_cast<int>(escaped.size()));
    out += field.key;
    out += '=';
    out += escaped.data();
}
