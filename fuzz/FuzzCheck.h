#pragma once
// A broken invariant is a finding: libFuzzer keeps the input that caused it.

#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool holds, const char* what)
{
    if (!holds)
    {
        fprintf(stderr, "fuzz invariant broken: %s\n", what);
        abort();
    }
}
