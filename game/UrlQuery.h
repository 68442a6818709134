#pragma once
// A server's GET address: the base, then key=value fields after '?' joined
// by '&', each value percent-escaped so that no blank or '&' in it breaks
// the request or makes a field of its own.

#include <cstddef>
#include <string>

class UrlQuery
{
public:
    struct Field
    {
        const char* key;
        const char* value;
    };

    // A null base or value counts as empty.
    static std::string Join(const char* base, const Field* fields, size_t count);

private:
    static void AppendField(std::string& out, const Field& field);
};
