#pragma once
// What a combo gathered since it began: the blocks of all its groups and the
// number of groups.

#include <cstdint>

struct ComboRecord
{
    int32_t blocks = 0;
    int32_t matches = 0;
};
