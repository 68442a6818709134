/*
 * Answers Win32 path questions from Linux sources: the program's own file through the
 * /proc/self/exe link, the working directory through getcwd, and a system folder held in a string
 * that SetSystemDirectory can replace. The two reading helpers first collect a path of unknown
 * length in a std::string, and the public calls then fit it to the caller's buffer.
 * GetModuleFileNameA cuts a path that is too long, while the two directory calls share
 * CopyPathOut, which writes nothing in that case.
 */
#include "platform/win32/Module.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

#include "platform/win32/internal/ErrnoToWin32.h"

namespace
{

// Stands for the program; only its address matters.
char gProgramModule;

HMODULE ProgramHandle()
{
    return reinterpret_cast<HMODULE>(&gProgramModule);
}

// Paths have no fixed limit here, so grow the buffer until the answer fits.
bool ReadProgramPath(std::string& path)
{
    std::string buffer(256, '\0');
    for (;;)
    {
        // readlink adds no NUL and cuts a long target without an error, so a result that fills the
        // buffer may be incomplete: 256 bytes in a buffer of 256 lead to another try with 512.
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
        {
            SetLastError(Platform::Win32ErrorFromErrno(errno, nullptr, Platform::kModuleErrnoRows));
            return false;
        }
        if (static_cast<size_t>(length) < buffer.size())
        {
            path.assign(buffer.data(), static_cast<size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Where the system's shared libraries live; tests point it elsewhere.
const char kSystemDirectory[] = "/usr/lib";
std::mutex gSystemDirectoryMutex;
std::string gSystemDirectory = kSystemDirectory;

// Copies path with its NUL when it fits: its length. Else nothing is written
// and the result is the size needed, NUL included.
DWORD CopyPathOut(const std::string& path, LPSTR buffer, DWORD size)
{
    // A size equal to the length leaves no room for the NUL. "/usr/lib" has 8 characters, so size
    // 8 returns 9 and size 9 copies it and returns 8.
    if (buffer == nullptr || path.size() >= size)
    {
        return static_cast<DWORD>(path.size() + 1);
    }
    memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

bool ReadWorkingDirectory(std::string& path)
{
    std::string buffer(256, '\0');
    for (;;)
    {
        if (getcwd(buffer.data(), buffer.size()) != nullptr)
        {
            path.assign(buffer.c_str());
            return true;
        }
        // ERANGE means the path and its NUL did not fit; only that is cured by a larger buffer.
        if (errno != ERANGE)
        {
            SetLastError(Platform::Win32ErrorFromErrno(errno, nullptr, Platform::kModuleErrnoRows));
            return false;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    if (moduleName == nullptr)
    {
        return ProgramHandle();
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size)
{
    if (module != nullptr && module != ProgramHandle())
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (buffer == nullptr && size != 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path;
    if (!ReadProgramPath(path))
    {
        return 0;
    }
    if (size == 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A path of 10 characters with size 10 gives 9 characters and a NUL and returns 10. With size
    // 11 it fits whole and also returns 10, so a caller must compare the result with size or look
    // at the last error.
    if (path.size() >= size)
    {
        memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    std::string path;
    if (!ReadWorkingDirectory(path))
    {
        return 0;
    }
    return CopyPathOut(path, buffer, size);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size)
{
    std::string path;
    {
        // Copied under the lock, so a SetSystemDirectory on another thread cannot change the
        // string while it is read.
        const std::lock_guard<std::mutex> guard(gSystemDirectoryMutex);
        path = gSystemDirectory;
    }
    return CopyPathOut(path, buffer, size);
}

namespace Platform
{

void SetSystemDirectory(const std::string& path)
{
    const std::lock_guard<std::mutex> guard(gSystemDirectoryMutex);
    gSystemDirectory = path.empty() ? kSystemDirectory : path;
}

} // namespace Platform

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    if (path == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string converted = path;
    for (char& c : converted)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    if (chdir(converted.c_str()) != 0)
    {
        SetLastError(Platform::Win32ErrorFromErrno(errno, nullptr, Platform::kModuleErrnoRows));
        return FALSE;
    }
    return TRUE;
}
