/*
 * Answers library loading from a built-in table, with no file opened. A name is matched to a table
 * entry, the entry's address serves as the handle, and later calls find the entry again by
 * comparing addresses. The table's entries must therefore stay in place while handles are in use.
 */
#include "platform/win32/Library.h"

#include <strings.h>

#include "platform/win32/internal/LibraryExports.h"

namespace
{

// An entry of the table stands for its library: its address is the handle.
HMODULE HandleOf(const Platform::LibraryExports& library)
{
    return reinterpret_cast<HMODULE>(const_cast<Platform::LibraryExports*>(&library));
}

const Platform::LibraryExports* FindByName(LPCSTR name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    // A path may come before the name.
    const char* base = name;
    // Ends just past the last slash of either kind: "C:\sys/ddraw.dll" leaves "ddraw.dll".
    for (const char* p = name; *p != '\0'; ++p)
    {
        if (*p == '\\' || *p == '/')
        {
            base = p + 1;
        }
    }
    for (const Platform::LibraryExports& library : Platform::GetBuiltInLibraries())
    {
        if (strcasecmp(base, library.name) == 0)
        {
            return &library;
        }
    }
    return nullptr;
}

const Platform::LibraryExports* FindByHandle(HMODULE module)
{
    // The handle is compared but not dereferenced, so a stale or made-up one simply finds nothing.
    for (const Platform::LibraryExports& library : Platform::GetBuiltInLibraries())
    {
        if (HandleOf(library) == module)
        {
            return &library;
        }
    }
    return nullptr;
}

} // namespace

HMODULE LoadLibraryA(LPCSTR name)
{
    const Platform::LibraryExports* const library = FindByName(name);
    if (library == nullptr)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return HandleOf(*library);
}

// Nothing is counted or unloaded; the handle still works afterwards.
BOOL FreeLibrary(HMODULE module)
{
    if (FindByHandle(module) == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    const Platform::LibraryExports* const library = FindByHandle(module);
    FARPROC proc = nullptr;
    // A bad handle, a null name and an entry without a lookup all end in the same error below.
    if (library != nullptr && name != nullptr && library->lookup != nullptr)
    {
        proc = library->lookup(name);
    }
    if (proc == nullptr)
    {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    return proc;
}
