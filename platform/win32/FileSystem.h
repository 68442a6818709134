#pragma once
// The Windows file calls the framework and the game make: listing a folder
// with wildcards, deleting files and folders, making folders, attributes.
// Names may use '\' and any letter case (see PathLookup.h). Failures set the
// calling thread's last error.

#include "platform/win32/Win32Types.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_DIRECTORY = 267;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

// The pattern is a folder and a name that may hold '*' and '?' ("data\*.tga").
// Names compare without letter case; "*.*" matches every name, dotted or not,
// and "." and ".." are listed first. The listing is taken when the search
// starts, so deleting what it lists while walking it is safe. A symbolic link
// is reported as FILE_ATTRIBUTE_REPARSE_POINT, plus FILE_ATTRIBUTE_DIRECTORY
// when it leads to a folder. Names holding '\' cannot be named through these
// calls and are left out.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE search);

// A symbolic link is removed itself, never what it leads to.
BOOL DeleteFileA(LPCSTR name);
// A symbolic link to a folder is removed itself; the folder stays.
BOOL RemoveDirectoryA(LPCSTR name);
// The security argument is ignored.
BOOL CreateDirectoryA(LPCSTR name, void* security);
// The attributes of the entry itself (a symbolic link is not followed).
DWORD GetFileAttributesA(LPCSTR name);
