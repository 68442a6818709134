/*
 * Opens existing files read-only behind handles and turns file times into calendar form.
 * CreateFileA stores a descriptor in a heap object and registers its pointer in gFiles; that
 * pointer is the handle. GetFileTime looks the handle up there before using it, and
 * CloseFileHandle takes it out, so a handle works from its registration until its first close.
 * FileTimeToSystemTime needs no handle and works on the numbers alone.
 */
#include "platform/win32/FileHandle.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

#include "platform/win32/PathLookup.h"
#include "platform/win32/internal/ErrnoToWin32.h"
#include "platform/win32/internal/FileTimes.h"

namespace
{

struct OpenFileHandle
{
    int fd = -1;
};

// Handles given out and not yet closed, so a stale or made-up handle is
// refused instead of being followed.
std::mutex gFilesMutex;
std::unordered_set<OpenFileHandle*> gFiles;

// The descriptor of an open handle, or -1.
int DescriptorOf(HANDLE handle)
{
    // The search compares pointer values only; the object is read once it is known to be in the
    // set.
    const std::lock_guard<std::mutex> guard(gFilesMutex);
    const auto found = gFiles.find(static_cast<OpenFileHandle*>(handle));
    return found != gFiles.end() ? (*found)->fd : -1;
}

} // namespace

namespace Platform
{

bool CloseFileHandle(HANDLE handle)
{
    OpenFileHandle* const file = static_cast<OpenFileHandle*>(handle);
    {
        const std::lock_guard<std::mutex> guard(gFilesMutex);
        // Erasing is test and claim in one step: of two threads closing the same handle, one goes
        // on to free it and the other gets false.
        if (gFiles.erase(file) == 0)
        {
            return false;
        }
    }
    close(file->fd);
    delete file;
    return true;
}

} // namespace Platform

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, void*, DWORD creation, DWORD, HANDLE)
{
    if (name == nullptr || access != GENERIC_READ || creation != OPEN_EXISTING)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = Platform::ResolvePath(name);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        SetLastError(Platform::Win32ErrorFromErrno(errno, path.c_str()));
        return INVALID_HANDLE_VALUE;
    }
    struct stat info = {};
    // Opening a folder with O_RDONLY succeeds, so the type has to be checked on the descriptor.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))
    {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    OpenFileHandle* const file = new OpenFileHandle;
    file->fd = fd;
    const std::lock_guard<std::mutex> guard(gFilesMutex);
    gFiles.insert(file);
    return file;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite)
{
    const int fd = DescriptorOf(file);
    struct stat info = {};
    if (fd < 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (fstat(fd, &info) != 0)
    {
        SetLastError(Platform::Win32ErrorFromErrno(errno, nullptr));
        return FALSE;
    }
    if (creation != nullptr)
    {
        *creation = Platform::ToFileTime(info.st_ctim);
    }
    if (lastAccess != nullptr)
    {
        *lastAccess = Platform::ToFileTime(info.st_atim);
    }
    if (lastWrite != nullptr)
    {
        *lastWrite = Platform::ToFileTime(info.st_mtim);
    }
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime)
{
    if (fileTime == nullptr || systemTime == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t ticks = (uint64_t(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    if (ticks > uint64_t(INT64_MAX))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t epochOffset = Platform::kFileTimeEpochOffset;
    const int64_t ticksPerSecond = Platform::kFileTimeTicksPerSecond;
    // Whole seconds since 1601, less the offset, count from 1970. Earlier dates come out negative,
    // hence the signed arithmetic.
    const time_t seconds = time_t(int64_t(ticks / ticksPerSecond) - epochOffset);
    tm utc = {};
    if (gmtime_r(&seconds, &utc) == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The remainder is in 100-nanosecond units, 10000 to the millisecond: 1234567 gives 123, and
    // the rest is dropped.
    Platform::FillSystemTime(utc, WORD((ticks % uint64_t(ticksPerSecond)) / 10000u), systemTime);
    return TRUE;
}
