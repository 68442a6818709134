#pragma once
// Opening a file by handle to ask for its times (the 3D test dates the
// display driver this way), and the calendar form of a file time. Names may
// use '\' and any letter case (see PathLookup.h). Failures set the calling
// thread's last error.

#include "platform/win32/FileSystem.h"
#include "platform/win32/Handle.h"
#include "platform/win32/SystemTime.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD OPEN_EXISTING = 3;

// Only reading an existing file is offered: any other access or creation
// fails with ERROR_INVALID_PARAMETER. Sharing, security, attributes and
// template are ignored. A folder fails with ERROR_ACCESS_DENIED.
// INVALID_HANDLE_VALUE on failure; CloseHandle ends the handle.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, void* security, DWORD creation, DWORD flags,
                   HANDLE templateFile);

// Any of the three may be null. The creation time is the status change time,
// the nearest the file system keeps.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);

// UTC in, UTC out. FALSE for a time beyond the signed 64-bit range.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
