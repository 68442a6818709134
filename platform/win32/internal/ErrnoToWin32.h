#pragma once
// The system error code a failed POSIX call stands for. One table serves every
// caller; a caller whose failures Windows reports more coarsely passes a few
// rows of its own, which win.

#include <span>

#include "platform/win32/Win32Types.h"

namespace Platform
{

struct ErrnoRow
{
    int error;
    DWORD code;
};

// Of what mkdir, open and flock report for the single-instance lock, a path
// that is missing or not a folder is a path error, memory is memory, and the
// rest is denied access.
extern const std::span<const ErrnoRow> kLockFileErrnoRows;
// Of what readlink, getcwd and chdir report, a name too long is a bad
// parameter and a link loop is denied access.
extern const std::span<const ErrnoRow> kModuleErrnoRows;

// A missing entry reads as ERROR_PATH_NOT_FOUND when a folder on the way to
// path is missing too, else ERROR_FILE_NOT_FOUND; path may be null.
DWORD Win32ErrorFromErrno(int error, const char* path, std::span<const ErrnoRow> overrides = {});

} // namespace Platform
