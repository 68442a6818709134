/*
 * Looks up built-in data by type and number in one table shared by the whole process.
 * RegisterResources stores a pointer to the caller's table, and FindResourceA hands out the
 * address of a matching entry as the handle. LoadResource and SizeofResource look that handle up
 * again before they use it, and LockResource passes the data pointer on. A mutex guards the table
 * pointer and count, not the entries themselves.
 */
#include "platform/win32/Resource.h"

#include <cstdlib>
#include <mutex>
#include <strings.h>

#include "platform/win32/Module.h"

namespace
{

struct ResourceTable
{
    std::mutex lock;
    const Platform::ResourceEntry* entries = nullptr;
    size_t count = 0;
};

// Built on first use, so a table can be registered even while other static objects are still being
// constructed.
ResourceTable& Table()
{
    static ResourceTable table;
    return table;
}

bool IsOwnModule(HMODULE module)
{
    return module == nullptr || module == GetModuleHandleA(nullptr);
}

// A number given as MAKEINTRESOURCEA or as "#107"; -1 for a name.
long NumberOf(LPCSTR name)
{
    // Must come first: a number passed as a pointer must not be read as text.
    if (IS_INTRESOURCE(name))
    {
        return long(reinterpret_cast<uintptr_t>(name));
    }
    // strtol would also take blanks or a sign, so a digit is required right after the '#'.
    if (name[0] != '#' || name[1] < '0' || name[1] > '9')
    {
        return -1;
    }
    char* end = nullptr;
    const long number = strtol(name + 1, &end, 10);
    // "#107x" and "#70000" both give -1: the digits must reach the end and fit in 16 bits.
    return *end == 0 && number <= 0xFFFF ? number : -1;
}

// Handles are entries of the registered table and nothing else.
const Platform::ResourceEntry* EntryOf(HRSRC resource)
{
    ResourceTable& table = Table();
    const std::lock_guard<std::mutex> guard(table.lock);
    for (size_t i = 0; i < table.count; ++i)
    {
        // The handle is only compared, not followed, so one from a replaced table gives null as
        // long as the new table lies elsewhere.
        if (resource == reinterpret_cast<HRSRC>(const_cast<Platform::ResourceEntry*>(&table.entries[i])))
        {
            return &table.entries[i];
        }
    }
    return nullptr;
}

} // namespace

namespace Platform
{

void RegisterResources(const ResourceEntry* table, size_t count)
{
    ResourceTable& resources = Table();
    const std::lock_guard<std::mutex> guard(resources.lock);
    resources.entries = table;
    // A null table gets count 0, so the search loops never index it.
    resources.count = table != nullptr ? count : 0;
}

} // namespace Platform

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (!IsOwnModule(module) || name == nullptr || type == nullptr || IS_INTRESOURCE(type))
    {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const long number = NumberOf(name);
    ResourceTable& table = Table();
    const std::lock_guard<std::mutex> guard(table.lock);
    bool typeFound = false;
    for (size_t i = 0; i < table.count; ++i)
    {
        const Platform::ResourceEntry& entry = table.entries[i];
        if (strcasecmp(entry.type, type) != 0)
        {
            continue;
        }
        typeFound = true;
        // If type and number occur twice, the first entry wins.
        if (entry.id == number)
        {
            return reinterpret_cast<HRSRC>(const_cast<Platform::ResourceEntry*>(&entry));
        }
    }
    // Tells a type that is absent from a known type without this number.
    SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    const Platform::ResourceEntry* const entry = IsOwnModule(module) ? EntryOf(resource) : nullptr;
    if (entry == nullptr || entry->bytes == nullptr)
    {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // The handle is the address of the table's own bytes, so there is nothing to free.
    return const_cast<void*>(entry->bytes);
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    const Platform::ResourceEntry* const entry = IsOwnModule(module) ? EntryOf(resource) : nullptr;
    if (entry == nullptr)
    {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        // An entry may have size 0 as well, so 0 alone does not prove a failure.
        return 0;
    }
    return entry->size;
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}
