#include "engine/kernel/znParseInt.h"

#include <cstdint>
#include <cstdlib>

int32_t znParseInt(const char* text)
{
    if (text == nullptr)
    {
        return 0;
    }
    // strtoll already stops at its own ends; the rest is the clamp to int32.
    const long long value = strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
    {
        return INT32_MAX;
    }
    if (value < INT32_MIN)
    {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}
