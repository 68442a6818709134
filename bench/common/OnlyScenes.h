#pragma once
// `--only WORD`, which every bench takes: only the scenes whose name holds
// WORD are run.

#include <cstring>

namespace BenchScenes
{

// The word; all scenes run when it is empty.
inline const char*& OnlyScenes()
{
    static const char* only = "";
    return only;
}

inline bool Wanted(const char* name)
{
    return std::strstr(name, OnlyScenes()) != nullptr;
}

} // namespace BenchScenes
