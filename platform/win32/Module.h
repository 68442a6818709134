#pragma once
// The program's own file name, the working directory and the system folder.

#include <string>

#include "platform/win32/Win32Types.h"

constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_MOD_NOT_FOUND = 126;

// Null gives the program's own handle, which is never null. Other modules are
// not known here: null and ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleA(LPCSTR moduleName);

// The program's full path (module null or the program's handle). When the
// buffer is too small it holds as much as fits, NUL-terminated, the result is
// size and the last error ERROR_INSUFFICIENT_BUFFER. 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// The length of the working directory's path, without the NUL. When it does
// not fit, nothing is written and the result is the size needed, NUL included.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);

// Accepts '\' as well as '/' between folders.
BOOL SetCurrentDirectoryA(LPCSTR path);

// The folder of the system's shared libraries ("/usr/lib"), answered as
// GetCurrentDirectoryA answers.
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);

namespace Platform
{

// What GetSystemDirectoryA answers; empty goes back to the default.
void SetSystemDirectory(const std::string& path);

} // namespace Platform
