#include "platform/win32/Library.h"

#include <cstring>
#include <strings.h>

#include "platform/ddraw/DirectDrawEntryPoints.h"

namespace
{

struct BuiltInLibrary
{
    const char* name;
    char handle; // only its address is used
};

BuiltInLibrary gLibraries[] = {{"ddraw.dll", 0}, {"dsound.dll", 0}};

BuiltInLibrary* FindByName(LPCSTR name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    // A path may come before the name.
    const char* base = name;
    for (const char* p = name; *p != '\0'; ++p)
    {
        if (*p == '\\' || *p == '/')
        {
            base = p + 1;
        }
    }
    for (BuiltInLibrary& library : gLibraries)
    {
        if (strcasecmp(base, library.name) == 0)
        {
            return &library;
        }
    }
    return nullptr;
}

BuiltInLibrary* FindByHandle(HMODULE module)
{
    for (BuiltInLibrary& library : gLibraries)
    {
        if (reinterpret_cast<HMODULE>(&library.handle) == module)
        {
            return &library;
        }
    }
    return nullptr;
}

} // namespace

HMODULE LoadLibraryA(LPCSTR name)
{
    BuiltInLibrary* const library = FindByName(name);
    if (library == nullptr)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(&library->handle);
}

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
    const BuiltInLibrary* const library = FindByHandle(module);
    FARPROC proc = nullptr;
    if (library != nullptr && name != nullptr && strcmp(library->name, "ddraw.dll") == 0)
    {
        proc = Platform::GetDirectDrawProc(name);
    }
    if (proc == nullptr)
    {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    return proc;
}
