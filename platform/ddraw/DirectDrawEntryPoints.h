#pragma once
// The DirectDraw library's exports as the program finds them by name.
// Tests take an entry away (null) or put their own in, to see the program
// cope with a system that lacks DirectDrawCreateEx or fails DirectDrawCreate.

#include "platform/ddraw/DDraw.h"

namespace Platform
{

struct DirectDrawEntryPoints
{
    LPDIRECTDRAWCREATE directDrawCreate;
    LPDIRECTDRAWCREATEEX directDrawCreateEx;
};

typedef void (*DirectDrawProc)();

// "DirectDrawCreate" or "DirectDrawCreateEx" from the table, for
// GetProcAddress on the DirectDraw library; null for other names and for
// entries taken away.
DirectDrawProc GetDirectDrawProc(const char* name);

DirectDrawEntryPoints GetDirectDrawEntryPoints();
void SetDirectDrawEntryPoints(const DirectDrawEntryPoints& entryPoints);
// Both entries back to the library's own functions.
void ResetDirectDrawEntryPoints();

// A table installed for the life of the object; the library's own functions
// come back afterwards.
class ScopedDirectDrawEntryPoints
{
public:
    explicit ScopedDirectDrawEntryPoints(const DirectDrawEntryPoints& entryPoints);
    ~ScopedDirectDrawEntryPoints();

    ScopedDirectDrawEntryPoints(const ScopedDirectDrawEntryPoints&) = delete;
    ScopedDirectDrawEntryPoints& operator=(const ScopedDirectDrawEntryPoints&) = delete;
};

} // namespace Platform
