/*
 * Checks the translation of POSIX errno values into Win32 error codes. One test runs the same
 * errno through three row sets, the default one for file calls and those for the lock file and
 * module calls. The other passes a path along with ENOENT, which lets the translation tell a
 * missing file from a missing folder above it.
 */
#include "platform/win32/internal/ErrnoToWin32.h"

#include <cerrno>
#include <gtest/gtest.h>

#include "platform/win32/FileSystem.h"

namespace
{

// Each caller keeps the reading it has always had: the file calls tell the
// most apart, the lock file and the module calls fold most into denied access.
TEST(ErrnoToWin32, EachCallerReadsErrnoItsOwnWay)
{
    struct Case
    {
        int error;
        DWORD file;
        DWORD lockFile;
        DWORD module;
    };
    const Case cases[] = {
        {ENOENT, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
        {ENAMETOOLONG, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_INVALID_PARAMETER},
        {ELOOP, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {EACCES, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {EROFS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY, ERROR_NOT_ENOUGH_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
        {EINVAL, ERROR_INVALID_PARAMETER, ERROR_ACCESS_DENIED, ERROR_INVALID_PARAMETER},
        {ENOSPC, ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_DISK_FULL},
        {EDQUOT, ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_DISK_FULL},
        {EBADF, ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE},
        {EEXIST, ERROR_ALREADY_EXISTS, ERROR_ALREADY_EXISTS, ERROR_ALREADY_EXISTS},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY, ERROR_DIR_NOT_EMPTY, ERROR_DIR_NOT_EMPTY},
        {EIO, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        // With a null path there is no folder to look at, so ENOENT gives the plain answer of the
        // rows, here ERROR_FILE_NOT_FOUND.
        EXPECT_EQ(Platform::Win32ErrorFromErrno(c.error, nullptr), c.file);
        EXPECT_EQ(Platform::Win32ErrorFromErrno(c.error, nullptr, Platform::kLockFileErrnoRows), c.lockFile);
        EXPECT_EQ(Platform::Win32ErrorFromErrno(c.error, nullptr, Platform::kModuleErrnoRows), c.module);
    }
}

TEST(ErrnoToWin32, AMissingFolderOnTheWayIsAPathError)
{
    struct Case
    {
        const char* path;
        DWORD expected;
    };
    // The result depends on whether the parent folder exists: /tmp does, so the first name is a
    // missing file. Trailing slashes are not taken for a further level, and a bare relative name
    // has no folder part that could be missing. The paths under /tmp must not exist on the machine
    // running the test.
    const Case cases[] = {
        {"/tmp/kestrova-no-such-file", ERROR_FILE_NOT_FOUND},
        {"/tmp/kestrova-no-such-folder/file", ERROR_PATH_NOT_FOUND},
        {"/tmp/kestrova-no-such-folder/file//", ERROR_PATH_NOT_FOUND},
        {"relative-name", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Platform::Win32ErrorFromErrno(ENOENT, c.path), c.expected);
    }
}

} // namespace
