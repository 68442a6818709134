/*
 * Checks that LoadLibraryA knows a fixed set of built-in libraries by file name, and that
 * GetProcAddress finds DirectDraw exports through a replaceable entry point table.
 */
#include "platform/win32/Library.h"

#include <gtest/gtest.h>

#include "platform/ddraw/DirectDrawEntryPoints.h"

TEST(Library, BuiltInLibrariesLoadByNameInAnyCaseAndPath)
{
    EXPECT_NE(LoadLibraryA("ddraw.dll"), nullptr);
    // Letter case and folder are ignored, so both spellings must give the very same handle.
    EXPECT_EQ(LoadLibraryA("DDRAW.DLL"), LoadLibraryA("C:\\Windows\\system32\\ddraw.dll"));
    EXPECT_NE(LoadLibraryA("dsound.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA("version.dll"), nullptr);
    // Read straight after the failed load, before another call can change the last error.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST(Library, DirectDrawExportsFollowTheEntryPointTable)
{
    const HMODULE ddraw = LoadLibraryA("ddraw.dll");
    EXPECT_NE(GetProcAddress(ddraw, "DirectDrawCreateEx"), nullptr);
    EXPECT_NE(GetProcAddress(ddraw, "DirectDrawCreate"), nullptr);
    EXPECT_EQ(GetProcAddress(ddraw, "Direct3DCreate"), nullptr);
    // An export belongs to its own library: the name exists, but not in dsound.
    EXPECT_EQ(GetProcAddress(LoadLibraryA("dsound.dll"), "DirectDrawCreateEx"), nullptr);
    {
        // Starts from a copy of the current table and empties one entry, so only that export
        // disappears while the others still resolve.
        Platform::DirectDrawEntryPoints none = Platform::GetDirectDrawEntryPoints();
        none.directDrawCreateEx = nullptr;
        Platform::ScopedDirectDrawEntryPoints scoped(none);
        EXPECT_EQ(GetProcAddress(ddraw, "DirectDrawCreateEx"), nullptr);
        EXPECT_NE(GetProcAddress(ddraw, "DirectDrawCreate"), nullptr);
    }
    // The handle was taken before the swap, so lookups read the table at call time and find the
    // entry again once the scope ends.
    EXPECT_NE(GetProcAddress(ddraw, "DirectDrawCreateEx"), nullptr);
    EXPECT_TRUE(FreeLibrary(ddraw));
    EXPECT_FALSE(FreeLibrary(nullptr));
}
