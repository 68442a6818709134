/*
 * Answers Windows file calls with POSIX ones. FindFirstFileA reads a whole folder, keeps the
 * entries that fit the mask, sorts them and registers the list in gSearches; FindNextFileA walks
 * that list without going back to the disk, and FindClose frees it. The calls that take a plain
 * name resolve it, act on the entry and turn a failure into the thread's last error. AttributesOf
 * serves both the listing and GetFileAttributesA, so both describe an entry by the same rules.
 */
#include "platform/win32/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "platform/win32/PathLookup.h"
#include "platform/win32/internal/ErrnoToWin32.h"
#include "platform/win32/internal/FileTimes.h"

namespace
{

struct FindSearch
{
    std::vector<WIN32_FIND_DATAA> entries;
    // Index of the entry FindNextFileA hands out next. It is 1 once the search is registered, as
    // entry 0 went out with FindFirstFileA.
    size_t next = 0;
};

// Handles given out and not yet closed, so a stale or made-up handle is
// refused instead of being followed.
std::mutex gSearchMutex;
std::unordered_set<FindSearch*> gSearches;

// Folds A to Z only; other bytes, such as accented letters in UTF-8, must match exactly.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// A star first takes nothing; on a mismatch the walk returns to just after it and lets it take one
// more character. With "*.tga" and "a.b.tga" the star takes "a", fails at 'b' against 't', then
// grows to "a.b" and the rest fits.
bool MatchFrom(const char* mask, const char* name)
{
    // Iterative, with one remembered star: linear in practice and no deep
    // recursion on long masks.
    const char* starMask = nullptr;
    const char* starName = nullptr;
    while (*name != '\0')
    {
        if (*mask == '*')
        {
            starMask = ++mask;
            starName = name;
        }
        else if (*mask == '?' || (*mask != '\0' && LowerAscii(*mask) == LowerAscii(*name)))
        {
            ++mask;
            ++name;
        }
        else if (starMask != nullptr)
        {
            mask = starMask;
            name = ++starName;
        }
        else
        {
            return false;
        }
    }
    // The name is used up, so only stars may remain: "a*" fits "a", "a?" does not.
    while (*mask == '*')
    {
        ++mask;
    }
    return *mask == '\0';
}

// Windows lets a mask ending in ".*" match names without that dot too, which
// is why "*.*" lists everything.
bool MatchesMask(const std::string& mask, const std::string& name)
{
    if (MatchFrom(mask.c_str(), name.c_str()))
    {
        return true;
    }
    const size_t size = mask.size();
    if (size >= 2 && mask[size - 2] == '.' && mask[size - 1] == '*')
    {
        // Tries again without the ending: "read.*" becomes "read", which fits "read" but not
        // "reader".
        return MatchFrom(mask.substr(0, size - 2).c_str(), name.c_str());
    }
    return false;
}

bool IsDotName(const std::string& name)
{
    return name == "." || name == "..";
}

std::string BaseName(const std::string& path)
{
    size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
    {
        --end;
    }
    // Trailing slashes are already skipped, so "/tmp/save/" gives "save". The root alone gives an
    // empty name.
    const size_t slash = path.rfind('/', end - 1);
    return slash == std::string::npos || end == 0 ? path.substr(0, end)
                                                  : path.substr(slash + 1, end - slash - 1);
}

// Expects info from lstat; with stat, a link would look like its target and lose the reparse flag.
DWORD AttributesOf(const std::string& path, const std::string& name, const struct stat& info)
{
    DWORD attributes = 0;
    if (S_ISLNK(info.st_mode))
    {
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat target;
        // Here stat follows the link. A link whose target is missing keeps the reparse flag
        // without the directory flag.
        if (stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        {
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
        }
    }
    else if (S_ISDIR(info.st_mode))
    {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    }
    else if ((info.st_mode & S_IWUSR) == 0)
    {
        // Judged by the owner's write bit alone, whoever runs the program, and not applied to
        // folders or links.
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    if (name.size() > 1 && name[0] == '.' && !IsDotName(name))
    {
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    // FILE_ATTRIBUTE_NORMAL stands for no other flag, so it is never combined with one.
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

void FillFindData(const std::string& path, const std::string& name, const struct stat& info,
                  WIN32_FIND_DATAA& data)
{
    memset(&data, 0, sizeof(data));
    data.dwFileAttributes = AttributesOf(path, name, info);
    data.ftCreationTime = Platform::ToFileTime(info.st_ctim);
    data.ftLastAccessTime = Platform::ToFileTime(info.st_atim);
    data.ftLastWriteTime = Platform::ToFileTime(info.st_mtim);
    // Only regular files report a size; the rest keep the zeros from memset. A size of 5368709120
    // splits into high 1 and low 0x40000000.
    if (S_ISREG(info.st_mode) && info.st_size > 0)
    {
        const uint64_t size = uint64_t(info.st_size);
        data.nFileSizeHigh = DWORD(size >> 32);
        data.nFileSizeLow = DWORD(size & 0xFFFFFFFFu);
    }
    // One byte is held back so that the zero left by memset ends the name, even a shortened one.
    const size_t length = std::min(name.size(), sizeof(data.cFileName) - 1);
    memcpy(data.cFileName, name.data(), length);
}

// Dot names come first, then names without letter case, a shorter name before a longer one it
// begins. Exact bytes settle what is left, so "A" precedes "a" and the result does not depend on
// readdir's order.
bool ComesBefore(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b)
{
    const std::string nameA = a.cFileName;
    const std::string nameB = b.cFileName;
    if (IsDotName(nameA) != IsDotName(nameB))
    {
        return IsDotName(nameA);
    }
    const size_t common = std::min(nameA.size(), nameB.size());
    for (size_t i = 0; i < common; ++i)
    {
        const unsigned char ca = (unsigned char)LowerAscii(nameA[i]);
        const unsigned char cb = (unsigned char)LowerAscii(nameB[i]);
        if (ca != cb)
        {
            return ca < cb;
        }
    }
    if (nameA.size() != nameB.size())
    {
        return nameA.size() < nameB.size();
    }
    return nameA < nameB;
}

void Fail(DWORD error)
{
    SetLastError(error);
}

// Call it straight after the failing call, before anything else can change errno.
void FailFromErrno(const std::string& path)
{
    SetLastError(Platform::Win32ErrorFromErrno(errno, path.c_str()));
}

} // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    if (pattern == nullptr || data == nullptr)
    {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string text = pattern;
    // The last separator of either kind divides folder from mask: "data\*.tga" gives "data" and
    // "*.tga". Without one, the whole text is the mask for the current folder.
    const size_t split = text.find_last_of("\\/");
    const std::string mask = split == std::string::npos ? text : text.substr(split + 1);
    std::string folder;
    if (split == std::string::npos)
    {
        folder = ".";
    }
    else if (split == 0)
    {
        // Cutting before a leading separator would leave an empty folder, so the root is named
        // outright.
        folder = "/";
    }
    else
    {
        folder = Platform::ResolvePath(text.substr(0, split));
    }
    if (mask.empty())
    {
        Fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    DIR* const dir = opendir(folder.c_str());
    if (dir == nullptr)
    {
        const int error = errno;
        // A missing folder gets its own error; ERROR_FILE_NOT_FOUND below means the folder was
        // read but nothing fitted.
        Fail(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                 : Platform::Win32ErrorFromErrno(error, folder.c_str()));
        return INVALID_HANDLE_VALUE;
    }
    FindSearch* const search = new FindSearch;
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    while (const dirent* const entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.find('\\') != std::string::npos || !MatchesMask(mask, name))
        {
            continue;
        }
        const std::string path = prefix + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
        {
            // Gone since it was listed.
            continue;
        }
        WIN32_FIND_DATAA found;
        FillFindData(path, name, info, found);
        search->entries.push_back(found);
    }
    closedir(dir);

    if (search->entries.empty())
    {
        delete search;
        Fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::sort(search->entries.begin(), search->entries.end(), ComesBefore);
    *data = search->entries[0];
    search->next = 1;
    // Registered last, when the list is complete, since FindNextFileA may use whatever it finds in
    // the set.
    const std::lock_guard<std::mutex> lock(gSearchMutex);
    gSearches.insert(search);
    return search;
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data)
{
    FindSearch* const search = static_cast<FindSearch*>(handle);
    // Held through the copy, so FindClose on another thread cannot free the list meanwhile.
    const std::lock_guard<std::mutex> lock(gSearchMutex);
    if (gSearches.count(search) == 0)
    {
        Fail(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (data == nullptr)
    {
        Fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (search->next >= search->entries.size())
    {
        // Reaching the end does not close the search; FindClose is still needed.
        Fail(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = search->entries[search->next];
    ++search->next;
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    FindSearch* const search = static_cast<FindSearch*>(handle);
    {
        const std::lock_guard<std::mutex> lock(gSearchMutex);
        if (gSearches.erase(search) == 0)
        {
            Fail(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    delete search;
    return TRUE;
}

BOOL DeleteFileA(LPCSTR name)
{
    if (name == nullptr)
    {
        Fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = Platform::ResolvePath(name);
    if (unlink(path.c_str()) != 0)
    {
        FailFromErrno(path);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR name)
{
    if (name == nullptr)
    {
        Fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = Platform::ResolvePath(name);
    // A trailing slash would make lstat follow a link and report the folder behind it. The length
    // test keeps "/" whole.
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
    {
        FailFromErrno(path);
        return FALSE;
    }
    if (S_ISLNK(info.st_mode))
    {
        struct stat target;
        // Only a link that leads to a folder counts as one here; a broken link or a link to a file
        // is refused.
        if (stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
        {
            Fail(ERROR_DIRECTORY);
            return FALSE;
        }
        // rmdir does not accept a symbolic link, so the link is removed with unlink.
        if (unlink(path.c_str()) != 0)
        {
            FailFromErrno(path);
            return FALSE;
        }
        return TRUE;
    }
    if (!S_ISDIR(info.st_mode))
    {
        Fail(ERROR_DIRECTORY);
        return FALSE;
    }
    if (rmdir(path.c_str()) != 0)
    {
        // POSIX allows EEXIST for a folder that is not empty.
        const int error = errno;
        Fail(error == EEXIST ? ERROR_DIR_NOT_EMPTY : Platform::Win32ErrorFromErrno(error, path.c_str()));
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR name, void* /*security*/)
{
    if (name == nullptr || name[0] == '\0')
    {
        Fail(name == nullptr ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    const std::string path = Platform::ResolvePath(name);
    // The process's umask still takes bits away from 0777.
    if (mkdir(path.c_str(), 0777) != 0)
    {
        FailFromErrno(path);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR name)
{
    if (name == nullptr)
    {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string path = Platform::ResolvePath(name);
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
    {
        FailFromErrno(path);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(path, BaseName(path), info);
}
