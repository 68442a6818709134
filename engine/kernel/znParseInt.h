#pragma once
// Decimal text as atoi reads it (leading blanks, a sign, digits up to the
// first other character; 0 for none or for null), held at the ends of int32
// where atoi's result would be undefined.

#include <cstdint>

int32_t znParseInt(const char* text);
