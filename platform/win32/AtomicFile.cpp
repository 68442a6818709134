/*
 * Puts new contents in place of a file through a temporary one beside it. The two writers and the
 * copier each pack their source into a Contents and hand it to ReplaceFile, which creates the
 * temporary file, fills it, flushes it, closes it, calls the hook if one is set and renames it
 * over the target. That order matters, because the old file stays untouched up to the rename.
 * RemoveStaleTempFiles sweeps by name, so IsTempNameOf and CreateTempFile have to agree on the
 * name's shape.
 */
#include "platform/win32/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/internal/AtomicWriteHook.h"

namespace Platform
{

namespace
{

// Called between the close and the rename; null means no hook. It is atomic because writes may run
// on other threads than the one setting it.
std::atomic<AtomicWriteHook> sWriteHook{nullptr};
// Shared by all threads, so two writes of the same path at once get different temporary names.
std::atomic<unsigned> sTempCounter{0};

// Tries this many names before giving up; only names left by an earlier
// process with our pid can collide.
constexpr int kTempNameAttempts = 64;

// "save/a.dat" gives "save", "a.dat" gives "." and "/a.dat" gives "/". The temporary file sits in
// this same folder, which keeps the rename within one file system.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    if (slash == 0)
    {
        return "/";
    }
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One write call may take fewer bytes than asked, so the loop moves on by what was taken. A call
// interrupted by a signal is repeated; other errors end it with errno left set.
bool WriteAll(int fd, const unsigned char* bytes, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Everything from the source descriptor to its end.
bool CopyAll(int source, int fd)
{
    unsigned char chunk[65536];
    for (;;)
    {
        const ssize_t got = read(source, chunk, sizeof(chunk));
        if (got == 0)
        {
            return true;
        }
        if (got < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        if (!WriteAll(fd, chunk, static_cast<size_t>(got)))
        {
            return false;
        }
    }
}

// What a replacement is made of: bytes in memory, a whole open file (when fd
// is not -1) or the pieces a producer hands over.
struct Contents
{
    const unsigned char* bytes;
    size_t size;
    int fd;
    const std::function<bool(const AtomicFileSink&)>* produce;
};

// A producer wins over the other two sources, then a descriptor of 0 or more, then the bytes. The
// sink captures just the descriptor and is of use only while that stays open.
bool WriteContents(int fd, const Contents& contents)
{
    if (contents.produce != nullptr)
    {
        return (*contents.produce)([fd](const void* data, size_t size)
                                   { return WriteAll(fd, static_cast<const unsigned char*>(data), size); });
    }
    return contents.fd < 0 ? WriteAll(fd, contents.bytes, contents.size) : CopyAll(contents.fd, fd);
}

// Opens a fresh temporary file beside path; never reuses an existing one.
int CreateTempFile(const std::string& path, std::string& tempPath)
{
    const long pid = static_cast<long>(getpid());
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt)
    {
        const unsigned n = sTempCounter.fetch_add(1);
        tempPath = path + "." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
        // O_EXCL makes the open fail with EEXIST on a taken name instead of opening that file.
        // Only that error is worth another name; a missing folder, say, would fail the same way
        // each time.
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
        {
            return fd;
        }
    }
    return -1;
}

// Makes the rename itself durable. Some file systems cannot sync a folder;
// the rename has happened by then, so that is not a failure of the write.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        fsync(fd);
        close(fd);
    }
}

bool AllDigits(const std::string& text, size_t begin, size_t end)
{
    if (begin >= end)
    {
        return false;
    }
    for (size_t i = begin; i < end; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            return false;
        }
    }
    return true;
}

// "<name>.<digits>.<digits>.tmp", the shape CreateTempFile gives.
bool IsTempNameOf(const std::string& entry, const std::string& name)
{
    const std::string suffix = ".tmp";
    // The length test comes first, as it keeps the index and the suffix position below inside the
    // string.
    if (entry.size() <= name.size() + 1 + suffix.size() || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.' || entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
    {
        return false;
    }
    const size_t begin = name.size() + 1;
    const size_t end = entry.size() - suffix.size();
    // For name "a.sav" and entry "a.sav.12.3.tmp", begin is 6, dot is 8 and end is 10, so "12" and
    // "3" are checked for digits.
    const size_t dot = entry.find('.', begin);
    return dot != std::string::npos && dot < end && AllDigits(entry, begin, dot) &&
           AllDigits(entry, dot + 1, end);
}

// The temporary file, its flush, the rename and the folder's flush, as
// WriteFileAtomically tells.
bool ReplaceFile(const std::string& path, const Contents& contents)
{
    if (path.empty() || path.back() == '/')
    {
        return false;
    }

    std::string tempPath;
    const int fd = CreateTempFile(path, tempPath);
    if (fd < 0)
    {
        return false;
    }

    // A settings or save file the player made private stays private.
    struct stat old;
    bool ok = true;
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    {
        // Done before any contents go in, so private data never sits under wider permissions.
        // fchmod is not narrowed by the umask, unlike the mode given to open.
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && WriteContents(fd, contents);
    // The data must reach the disk before the rename does, or a crash could leave the new name on
    // an incomplete file.
    ok = ok && fsync(fd) == 0;
    // The close stands on the left so that it runs even after a failure.
    ok = (close(fd) == 0) && ok;

    const AtomicWriteHook hook = sWriteHook.load();
    if (ok && hook != nullptr && !hook(tempPath))
    {
        ok = false;
        errno = EIO;
    }
    ok = ok && rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok)
    {
        // unlink may overwrite errno, and the caller should see the error that stopped the write.
        const int error = errno;
        unlink(tempPath.c_str());
        errno = error;
        return false;
    }

    SyncFolder(FolderOf(path));
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size)
{
    // Null with size 0 is accepted and produces an empty file.
    if (data == nullptr && size > 0)
    {
        return false;
    }
    return ReplaceFile(path, Contents{static_cast<const unsigned char*>(data), size, -1, nullptr});
}

bool WriteFileAtomically(const std::string& path, const std::function<bool(const AtomicFileSink&)>& produce)
{
    return produce && ReplaceFile(path, Contents{nullptr, 0, -1, &produce});
}

bool CopyFileAtomically(const std::string& from, const std::string& to)
{
    const int fd = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return false;
    }
    const bool copied = ReplaceFile(to, Contents{nullptr, 0, fd, nullptr});
    const int error = errno;
    close(fd);
    errno = error;
    return copied;
}

void RemoveStaleTempFiles(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string name = NameOf(path);
    // A path that ends in a slash names no file, so there is nothing to match.
    if (name.empty())
    {
        return;
    }
    DIR* const dir = opendir(folder.c_str());
    if (dir == nullptr)
    {
        return;
    }
    while (const dirent* const entry = readdir(dir))
    {
        const std::string entryName = entry->d_name;
        if (IsTempNameOf(entryName, name))
        {
            unlink((folder + "/" + entryName).c_str());
        }
    }
    closedir(dir);
}

void SetAtomicWriteHook(AtomicWriteHook hook)
{
    sWriteHook.store(hook);
}

} // namespace Platform
