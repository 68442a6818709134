#pragma once
// The libraries built into the program and where their exports are found.
// Library.cpp serves LoadLibraryA and GetProcAddress from this table; the
// table itself is filled in at the top of the platform, which knows every
// folder that exports something.

#include <span>

#include "platform/win32/Library.h"

namespace Platform
{

struct LibraryExports
{
    const char* name;
    // Null for a library the program loads but never asks anything of.
    FARPROC (*lookup)(const char* name);
};

std::span<const LibraryExports> GetBuiltInLibraries();

} // namespace Platform
