/*
 * Turns an errno value into a Win32 error code by table lookup. The caller's override rows are
 * searched first, then ENOENT is settled by looking at the file system, then the general rows; a
 * value found nowhere becomes ERROR_ACCESS_DENIED.
 */
#include "platform/win32/internal/ErrnoToWin32.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "platform/win32/FileSystem.h"

namespace
{

// ENOENT has no row because its code depends on the path; Win32ErrorFromErrno settles it before
// searching here.
const Platform::ErrnoRow kRows[] = {
    {0, ERROR_SUCCESS},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ENAMETOOLONG, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EBUSY, ERROR_ACCESS_DENIED},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EBADF, ERROR_INVALID_HANDLE},
    {EINVAL, ERROR_INVALID_PARAMETER},
};

// The ENOENT row is found before MissingEntryError is reached, so the lock never gets
// ERROR_FILE_NOT_FOUND.
const Platform::ErrnoRow kLockFileRows[] = {
    {ENOENT, ERROR_PATH_NOT_FOUND}, {ELOOP, ERROR_ACCESS_DENIED},  {ENAMETOOLONG, ERROR_ACCESS_DENIED},
    {ENOSPC, ERROR_ACCESS_DENIED},  {EDQUOT, ERROR_ACCESS_DENIED}, {EINVAL, ERROR_ACCESS_DENIED},
    {EBADF, ERROR_ACCESS_DENIED},
};

const Platform::ErrnoRow kModuleRows[] = {
    {ENOENT, ERROR_PATH_NOT_FOUND},
    {ENAMETOOLONG, ERROR_INVALID_PARAMETER},
    {ELOOP, ERROR_ACCESS_DENIED},
};

const Platform::ErrnoRow* FindRow(std::span<const Platform::ErrnoRow> rows, int error)
{
    for (const Platform::ErrnoRow& row : rows)
    {
        if (row.error == error)
        {
            return &row;
        }
    }
    return nullptr;
}

// Windows tells a missing file from a missing folder on the way to it.
DWORD MissingEntryError(const char* path)
{
    if (path == nullptr)
    {
        return ERROR_FILE_NOT_FOUND;
    }
    std::string parent = path;
    // Trailing slashes go first, so "a/b/" is judged by its parent "a" and not by "a/b".
    while (!parent.empty() && parent.back() == '/')
    {
        parent.pop_back();
    }
    const size_t slash = parent.rfind('/');
    // "x" and "/x" name no parent worth checking and fall through to ERROR_FILE_NOT_FOUND.
    if (slash != std::string::npos && slash > 0)
    {
        parent.resize(slash);
        struct stat info;
        // Checking the nearest parent is enough, since stat also fails when a folder higher up is
        // missing.
        if (stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        {
            return ERROR_PATH_NOT_FOUND;
        }
    }
    return ERROR_FILE_NOT_FOUND;
}

} // namespace

namespace Platform
{

const std::span<const ErrnoRow> kLockFileErrnoRows = kLockFileRows;
const std::span<const ErrnoRow> kModuleErrnoRows = kModuleRows;

DWORD Win32ErrorFromErrno(int error, const char* path, std::span<const ErrnoRow> overrides)
{
    if (const ErrnoRow* const own = FindRow(overrides, error))
    {
        return own->code;
    }
    if (error == ENOENT)
    {
        return MissingEntryError(path);
    }
    const ErrnoRow* const row = FindRow(kRows, error);
    return row != nullptr ? row->code : ERROR_ACCESS_DENIED;
}

} // namespace Platform
