/*
 * Turns a mutex name into three things that separate processes can derive on their own: a lock
 * file path, a socket address and a notice token. CreateMutexA takes the lock first and only then
 * opens the socket, and CloseMutexHandle undoes this in an order that lets the next holder bind
 * the same address. SendInstanceNotice needs only the name, while TakeInstanceNotice needs the
 * holder's handle. Live handles sit in a table whose mutex also guards the use of their sockets.
 * Registered message ids have a table and mutex of their own, and the two are never locked
 * together.
 */
#include "platform/win32/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <unordered_set>

#include "platform/win32/internal/ErrnoToWin32.h"
#include "platform/win32/internal/InstanceNotice.h"

namespace
{

// One handle from CreateMutexA.
struct NamedMutex
{
    // Also empty on a handle that found the lock held elsewhere. It is filled in together with
    // lockFd, which CloseMutexHandle checks before removing the file.
    std::string lockPath;    // empty for an unnamed mutex
    std::string noticeToken; // what a notice for this mutex carries
    // Keeping this descriptor open is what keeps the flock; -1 means this handle has no lock to
    // give back.
    int lockFd = -1;
    // Stays -1 for unnamed mutexes, for handles without the lock and when the socket could not be
    // set up; TakeInstanceNotice then reports nothing.
    int noticeFd = -1;
    bool holder = false;
};

// Handles and registered messages are read from any thread and may be closed
// late in shutdown, so they live on the heap for the whole run.
struct HandleTable
{
    std::mutex lock;
    // Handles are looked up here by pointer value before they are dereferenced, so a closed or
    // foreign handle is refused without touching its memory.
    std::unordered_set<NamedMutex*> handles;
};

HandleTable& Handles()
{
    static HandleTable* const table = new HandleTable;
    return *table;
}

struct MessageTable
{
    std::mutex lock;
    // Keys are lower-cased names. Entries are not removed, which lets the map's size serve as the
    // offset of the next free id.
    std::map<std::string, UINT> ids;
};

MessageTable& Messages()
{
    static MessageTable* const table = new MessageTable;
    return *table;
}

constexpr UINT kFirstRegisteredMessage = 0xC000;
constexpr UINT kLastRegisteredMessage = 0xFFFF;
// Bounds the retries in TakeLock; an interrupted flock uses up an attempt just as a replaced file
// does.
constexpr int kLockAttempts = 8;
// Limits only the readable part: with the dash and 16 hash digits a key is at most 48 + 17 = 65
// characters.
constexpr size_t kNameInFileLength = 48;

// Owns one descriptor and closes it on scope exit, so the early returns below need no clean-up.
// Release hands the descriptor on and leaves -1, which the destructor skips.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor()
    {
        if (mFd >= 0)
        {
            close(mFd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return mFd; }
    int Release()
    {
        const int fd = mFd;
        mFd = -1;
        return fd;
    }

private:
    int mFd;
};

// 64-bit FNV-1a over the bytes of the name. Two processes must get the same value from the same
// name, since the lock path, the socket address and the token all contain it.
uint64_t HashName(const char* name)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char* p = name; *p != '\0'; ++p)
    {
        hash ^= static_cast<unsigned char>(*p);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// A readable, file-name-safe form of the name with its hash, so that names
// differing only in replaced characters still get different locks.
std::string NameKey(const char* name)
{
    std::string key;
    for (const char* p = name; *p != '\0' && key.size() < kNameInFileLength; ++p)
    {
        const char c = *p;
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.';
        // "My App" becomes "My_App", as does "My/App"; the hash added below tells them apart.
        key += safe ? c : '_';
    }
    char hash[24];
    snprintf(hash, sizeof(hash), "-%016llx", static_cast<unsigned long long>(HashName(name)));
    // The hash covers the whole name, so it also separates long names that share their first 48
    // characters.
    return key + hash;
}

// $XDG_RUNTIME_DIR when it is usable, else a folder of our own under /tmp that
// nobody else can have planted or can write to.
bool FindLockFolder(std::string& folder)
{
    const uid_t uid = geteuid();
    const char* const runtime = getenv("XDG_RUNTIME_DIR");
    struct stat info;
    // A relative path is refused because it would lead processes with different working
    // directories to different lock files.
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == uid)
    {
        folder = runtime;
        return true;
    }

    folder = "/tmp/kestrova-" + std::to_string(uid);
    // An existing folder is the normal case after the first start; whether it can be used is
    // decided by the check below.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        SetLastError(Platform::Win32ErrorFromErrno(errno, nullptr, Platform::kLockFileErrnoRows));
        return false;
    }
    // lstat does not follow links, so a symbolic link fails the directory test. Any group or other
    // permission bit is refused: 0700 & 077 is 0, while 0755 & 077 leaves 055.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid ||
        (info.st_mode & 077) != 0)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

// Device and inode together identify a file. A path that no longer exists counts as a different
// file.
bool SameFile(int fd, const std::string& path)
{
    struct stat opened;
    struct stat named;
    return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Failed comes with the last error already set; Held is an ordinary outcome and leaves it for
// CreateMutexA to set.
enum class LockResult
{
    Taken,
    Held,
    Failed
};

// The holder removes the file as it lets go, so a lock taken on a file that
// has meanwhile been removed or replaced is worthless: take it again on the
// file now under that name.
LockResult TakeLock(const std::string& path, int& lockFd)
{
    for (int attempt = 0; attempt < kLockAttempts; ++attempt)
    {
        // O_CLOEXEC matters for the lock: a started program inheriting the descriptor would keep
        // the lock alive after the holder closed its own copy. Each further attempt opens the path
        // anew, as the previous descriptor closes at the end of its pass.
        FileDescriptor fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.Get() < 0)
        {
            SetLastError(Platform::Win32ErrorFromErrno(errno, nullptr, Platform::kLockFileErrnoRows));
            return LockResult::Failed;
        }
        // flock belongs to the opened file, not the process, so a second open in this same process
        // is turned away as well.
        if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        {
            if (errno == EWOULDBLOCK)
            {
                return LockResult::Held;
            }
            if (errno == EINTR)
            {
                continue;
            }
            SetLastError(Platform::Win32ErrorFromErrno(errno, nullptr, Platform::kLockFileErrnoRows));
            return LockResult::Failed;
        }
        // Covers a holder that unlinks the file between our open and our flock: the lock succeeds,
        // but on a file without a name, while the next process would create and lock a new one.
        if (SameFile(fd.Get(), path))
        {
            lockFd = fd.Release();
            return LockResult::Taken;
        }
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return LockResult::Failed;
}

// The socket name is per user, since the abstract namespace is shared by
// everyone on the machine.
socklen_t NoticeAddress(const char* mutexName, sockaddr_un& address)
{
    memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    const std::string name = "kestrova-notice-" + std::to_string(geteuid()) + "-" + NameKey(mutexName);
    // For user 1000 the name has at most 16 + 4 + 1 + 65 = 86 characters, well within the 107 left
    // after the leading zero.
    const size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
    // sun_path[0] stays 0: an abstract name, gone when its socket closes.
    memcpy(address.sun_path + 1, name.data(), length);
    // Abstract names are compared over the exact length given, so both ends must pass the same
    // count and not the size of the whole structure.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

std::string NoticeToken(const char* mutexName)
{
    char token[40];
    snprintf(token, sizeof(token), "notify %016llx", static_cast<unsigned long long>(HashName(mutexName)));
    return token;
}

// Returns a bound, non-blocking socket owned by the caller, or -1. CreateMutexA stores either
// result, because failing here does not cost it the lock.
int ListenForNotices(const char* mutexName)
{
    FileDescriptor fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.Get() < 0)
    {
        return -1;
    }
    // Lets us check who sent a notice.
    const int on = 1;
    if (setsockopt(fd.Get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0)
    {
        return -1;
    }
    sockaddr_un address;
    const socklen_t length = NoticeAddress(mutexName, address);
    if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), length) != 0)
    {
        // Someone else has taken the name: the lock still works, notices do not.
        return -1;
    }
    return fd.Release();
}

// recvmsg installs descriptors attached to a datagram in this process even when nobody asked for
// them. Unless they are closed here, each such datagram would use up descriptors for good.
void CloseReceivedDescriptors(msghdr& message)
{
    for (cmsghdr* part = CMSG_FIRSTHDR(&message); part != nullptr; part = CMSG_NXTHDR(&message, part))
    {
        if (part->cmsg_level == SOL_SOCKET && part->cmsg_type == SCM_RIGHTS)
        {
            // cmsg_len includes the header, so that is taken off first: 8 bytes of data make two
            // descriptors.
            const size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            const unsigned char* data = CMSG_DATA(part);
            for (size_t i = 0; i < count; ++i)
            {
                int fd = -1;
                memcpy(&fd, data + i * sizeof(int), sizeof(int));
                close(fd);
            }
        }
    }
}

// Relies on SO_PASSCRED, set in ListenForNotices, which makes the kernel attach the sender's ids.
// A datagram without credentials is treated as foreign.
bool SentByUs(msghdr& message)
{
    for (cmsghdr* part = CMSG_FIRSTHDR(&message); part != nullptr; part = CMSG_NXTHDR(&message, part))
    {
        if (part->cmsg_level == SOL_SOCKET && part->cmsg_type == SCM_CREDENTIALS &&
            part->cmsg_len >= CMSG_LEN(sizeof(ucred)))
        {
            ucred sender;
            memcpy(&sender, CMSG_DATA(part), sizeof(sender));
            return sender.uid == geteuid();
        }
    }
    return false;
}

} // namespace

HANDLE CreateMutexA(void*, BOOL, LPCSTR name)
{
    NamedMutex* created = nullptr;
    bool alreadyExists = false;

    if (name == nullptr || name[0] == '\0')
    {
        created = new NamedMutex;
        created->holder = true;
    }
    else
    {
        std::string folder;
        if (!FindLockFolder(folder))
        {
            return nullptr;
        }
        const std::string path = folder + "/kestrova-" + NameKey(name) + ".lock";
        int lockFd = -1;
        const LockResult result = TakeLock(path, lockFd);
        if (result == LockResult::Failed)
        {
            return nullptr;
        }
        created = new NamedMutex;
        // Only the lock's holder opens the socket, so later starts do not compete for its address.
        if (result == LockResult::Taken)
        {
            created->lockPath = path;
            created->lockFd = lockFd;
            created->holder = true;
            created->noticeToken = NoticeToken(name);
            created->noticeFd = ListenForNotices(name);
        }
        else
        {
            alreadyExists = true;
        }
    }

    HandleTable& table = Handles();
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        table.handles.insert(created);
    }
    // Set last, because the calls above may have changed it. Callers tell a first start from a
    // second by this value, as both get a handle.
    SetLastError(alreadyExists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return created;
}

namespace Platform
{

bool CloseMutexHandle(HANDLE handle)
{
    NamedMutex* const mutex = static_cast<NamedMutex*>(handle);
    HandleTable& table = Handles();
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        // Erasing under the lock lets just one of two competing closers go on. TakeInstanceNotice
        // uses the socket under the same lock, so once the entry is gone the descriptors can be
        // closed outside it.
        if (table.handles.erase(mutex) == 0)
        {
            return false;
        }
    }
    if (mutex->noticeFd >= 0)
    {
        // Closed before the lock is released, so the address is free again by the time another
        // process can become the holder.
        close(mutex->noticeFd);
    }
    if (mutex->lockFd >= 0)
    {
        // Removed while still locked, so nobody can lock this file afterwards
        // and believe it is the live one.
        unlink(mutex->lockPath.c_str());
        close(mutex->lockFd);
    }
    delete mutex;
    return true;
}

} // namespace Platform

UINT RegisterWindowMessageA(LPCSTR name)
{
    if (name == nullptr || name[0] == '\0')
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key = name;
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }

    MessageTable& table = Messages();
    const std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.ids.find(key);
    if (found != table.ids.end())
    {
        return found->second;
    }
    // Ids follow the order of registration in this process: the first name gets 0xC000, the second
    // 0xC001. After 16384 names the result would be 0x10000, which is refused.
    const UINT id = kFirstRegisteredMessage + static_cast<UINT>(table.ids.size());
    if (id > kLastRegisteredMessage)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    table.ids.emplace(key, id);
    return id;
}

namespace Platform
{

// True means that a notice is queued at the holder, not that it has been read. Without a listening
// socket sendto fails and the result is false.
bool SendInstanceNotice(LPCSTR mutexName)
{
    if (mutexName == nullptr || mutexName[0] == '\0')
    {
        return false;
    }
    const FileDescriptor fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.Get() < 0)
    {
        return false;
    }
    sockaddr_un address;
    const socklen_t length = NoticeAddress(mutexName, address);
    const std::string token = NoticeToken(mutexName);
    for (;;)
    {
        if (sendto(fd.Get(), token.data(), token.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
                   reinterpret_cast<const sockaddr*>(&address), length) >= 0)
        {
            return true;
        }
        if (errno == EINTR)
        {
            continue;
        }
        // A full queue means notices are already waiting to be taken.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// Empties the queue without blocking, so several waiting notices give a single true. The table
// lock is held throughout, which keeps CloseMutexHandle from closing the socket during the reads.
bool TakeInstanceNotice(HANDLE mutex)
{
    NamedMutex* const named = static_cast<NamedMutex*>(mutex);
    HandleTable& table = Handles();
    const std::lock_guard<std::mutex> guard(table.lock);
    if (table.handles.count(named) == 0 || named->noticeFd < 0)
    {
        return false;
    }

    bool noticed = false;
    for (;;)
    {
        char payload[64];
        iovec part = {payload, sizeof(payload)};
        alignas(cmsghdr) unsigned char control[256];
        // Built anew for each datagram, since recvmsg overwrites the control length and the flags.
        msghdr message = {};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        const ssize_t received = recvmsg(named->noticeFd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (received < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            break;
        }
        // Done before the notice is judged, so that rejected datagrams leave no descriptors behind
        // either.
        CloseReceivedDescriptors(message);
        const std::string& token = named->noticeToken;
        if ((message.msg_flags & MSG_TRUNC) == 0 && static_cast<size_t>(received) == token.size() &&
            memcmp(payload, token.data(), token.size()) == 0 && SentByUs(message))
        {
            noticed = true;
        }
    }
    return noticed;
}

} // namespace Platform
