#pragma once

#include <cmath>
#include <cstdint>

namespace Tern
{

// Held inside int; a double goes toward zero and NaN gives 0. Font sizes
// and colours come from files and may be anything.
inline int TruncateToInt(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    if (value >= double(INT32_MAX))
    {
        return INT32_MAX;
    }
    if (value <= double(INT32_MIN))
    {
        return INT32_MIN;
    }
    return int(value);
}

inline int ClampToInt(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : int(value));
}

} // namespace Tern
