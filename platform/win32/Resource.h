#pragma once
// Resources of the program's own module: data built into the executable,
// found by type and number. The executable registers its table at start;
// tests register their own.

#include <cstddef>

#include "platform/win32/Win32Types.h"

struct HRSRC__;
typedef HRSRC__* HRSRC;
typedef HANDLE HGLOBAL;

constexpr LONG ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr LONG ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr LONG ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

namespace Platform
{

struct ResourceEntry
{
    // Compared without case.
    const char* type;
    int id;
    const void* bytes;
    DWORD size;
};

// The table must outlive every handle found in it; a second table replaces
// the first, and null (or count 0) leaves none.
void RegisterResources(const ResourceEntry* table, size_t count);

} // namespace Platform

// The module must be null or the program's own. The name is a number
// (MAKEINTRESOURCEA, or a text "#107"); the type a text. Null when nothing
// matches, with the last error saying why.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// The resource's bytes as a handle for LockResource; null for a null handle.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// 0 for a null handle.
DWORD SizeofResource(HMODULE module, HRSRC resource);
// The bytes, read-only, for as long as the table is registered.
LPVOID LockResource(HGLOBAL data);
