/*
 * Keeps two registry trees in two files of one folder and answers the Reg calls from them. No tree
 * is cached: each query loads the file again, so it sees what other processes wrote. A handle
 * holds only a tree, a path and the rights it was opened with, and the set of open handles is
 * shared by all threads under one mutex. Calls on a key go through OnKey, which takes that mutex
 * and checks the handle; changes then go through ChangeStore, which adds a lock file between
 * processes, loads, changes and writes back. The order is therefore the process mutex first, then
 * the file lock.
 */
#include "platform/win32/Registry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/AtomicFile.h"
#include "platform/win32/RegistryStore.h"

// An open key: which tree, the path in it, and what it was opened for.
struct HKEY__
{
    // Index into kRootFiles: kCurrentUser or kLocalMachine.
    int root;
    // The rights asked for when the key was opened; OnKey tests them on later calls.
    REGSAM access;
    std::string path;
};

namespace
{

using Platform::RegistryStore;

// These two index both sRootKeys and kRootFiles, so the order of the entries there must match.
constexpr int kCurrentUser = 0;
constexpr int kLocalMachine = 1;

struct RootFile
{
    const char* fileName;
    const char* title;
};

const RootFile kRootFiles[] = {
    {"current_user.reg", "HKEY_CURRENT_USER"},
    {"local_machine.reg", "HKEY_LOCAL_MACHINE"},
};

// Settings are a few bytes each; the limit keeps one runaway value from
// bloating a file that is rewritten on every change.
constexpr DWORD kMaxValueBytes = 1024 * 1024;

// Only the addresses count, as the two predefined handles. Resolve recognises them by address and
// fills in root and rights itself, so the fields here stay unused.
HKEY__ sRootKeys[2];

// Leaked on purpose: a registry call from another static object's destructor
// must still find the lock.
struct RegistryState
{
    std::mutex mutex;
    // Handles given out by NewHandle and not yet closed. Being in this set is what makes a handle
    // valid; RegCloseKey takes it out before deleting it.
    std::set<HKEY> openKeys;
};

RegistryState& State()
{
    // Made on first use, so registry calls from the constructors of static objects work too.
    static RegistryState* const state = new RegistryState;
    return *state;
}

// What a handle stands for, copied out so that the work on a key treats predefined and opened keys
// alike.
struct KeyRef
{
    int root = 0;
    REGSAM access = 0;
    std::string path;
};

// Never dereferences a handle it did not hand out.
bool Resolve(HKEY key, KeyRef& ref)
{
    if (key == &sRootKeys[kCurrentUser] || key == &sRootKeys[kLocalMachine])
    {
        ref.root = key == &sRootKeys[kCurrentUser] ? kCurrentUser : kLocalMachine;
        ref.access = KEY_ALL_ACCESS;
        ref.path.clear();
        return true;
    }
    // The set is searched by pointer value, so a closed or made-up handle is refused without
    // reading through it.
    if (key == nullptr || State().openKeys.count(key) == 0)
    {
        return false;
    }
    ref.root = key->root;
    ref.access = key->access;
    ref.path = key->path;
    return true;
}

// The caller must hold the state mutex, as work run by OnKey does. The handle lives until
// RegCloseKey.
HKEY NewHandle(int root, const std::string& path, REGSAM access)
{
    HKEY const key = new HKEY__{root, access, path};
    State().openKeys.insert(key);
    return key;
}

// Picks the folder from the environment at each call: KESTROVA_REGISTRY as it stands, else
// "kestrova" under XDG_CONFIG_HOME, else ".config/kestrova" under HOME. With only HOME=/home/user
// set, that is /home/user/.config/kestrova. An empty result means there is no place to store:
// reads then find an empty tree and changes fail with ERROR_WRITE_FAULT.
std::string StoreFolder()
{
    const char* const own = getenv("KESTROVA_REGISTRY");
    if (own != nullptr && own[0] != '\0')
    {
        return own;
    }
    // A relative XDG_CONFIG_HOME is to be ignored.
    const char* const config = getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
    {
        return std::string(config) + "/kestrova";
    }
    const char* const home = getenv("HOME");
    if (home != nullptr && home[0] != '\0')
    {
        return std::string(home) + "/.config/kestrova";
    }
    return std::string();
}

std::string StorePath(const std::string& folder, int root)
{
    // An empty folder must stay empty here; adding the slash would point at a file in the root
    // directory.
    return folder.empty() ? std::string() : folder + "/" + kRootFiles[root].fileName;
}

bool MakeFolders(const std::string& folder)
{
    // The search starts at 1 to skip a leading slash: "/a/b/c" makes "/a" and "/a/b" here and the
    // full path after the loop. Results of mkdir are ignored because folders usually exist
    // already; the stat at the end decides.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    {
        mkdir(folder.substr(0, slash).c_str(), 0700);
    }
    mkdir(folder.c_str(), 0700);
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// How a load went, which decides whether ChangeStore may overwrite the file. Missing counts as an
// empty tree. Damaged means Parse refused part of the text, so the raw bytes are worth keeping.
// Unreadable means the content is unknown, so it must not be replaced.
enum class Loaded
{
    Read,
    Missing,
    Damaged,
    Unreadable,
};

// Reads the whole file before parsing. raw receives the exact bytes, which ChangeStore needs for
// the ".bad" copy; store is left untouched when the file is missing or unreadable.
Loaded LoadStore(const std::string& path, RegistryStore& store, std::string& raw)
{
    raw.clear();
    if (path.empty())
    {
        return Loaded::Missing;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return errno == ENOENT ? Loaded::Missing : Loaded::Unreadable;
    }
    char buffer[16384];
    for (;;)
    {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got == 0)
        {
            break;
        }
        if (got < 0)
        {
            // A signal interrupted the read before it got data; what was gathered so far stays
            // valid.
            if (errno == EINTR)
            {
                continue;
            }
            close(fd);
            raw.clear();
            return Loaded::Unreadable;
        }
        raw.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return store.Parse(raw) ? Loaded::Read : Loaded::Damaged;
}

// What every reader sees: whatever the file holds that can be read.
void ReadStore(int root, RegistryStore& store)
{
    // The load result is dropped on purpose of the rule above: with no readable file the store
    // stays as the caller made it, so keys and values are simply not found. No file lock is taken
    // for reading.
    std::string raw;
    LoadStore(StorePath(StoreFolder(), root), store, raw);
}

// Holds an exclusive flock on the lock file while alive.
class StoreLock
{
public:
    explicit StoreLock(const std::string& path) : mFd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        // flock waits until the other holder lets go. A signal only restarts the wait; any other
        // error closes the file and leaves -1, which Held reports.
        while (mFd >= 0 && flock(mFd, LOCK_EX) != 0)
        {
            if (errno != EINTR)
            {
                close(mFd);
                mFd = -1;
            }
        }
    }
    ~StoreLock()
    {
        if (mFd >= 0)
        {
            // Closing the descriptor also releases the flock. The lock file itself stays on disk
            // for the next user.
            close(mFd);
        }
    }
    // A copy would close the same descriptor twice and drop the lock early.
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool Held() const { return mFd >= 0; }

private:
    int mFd;
};

// Reads the tree's file under the lock, applies change (which returns its
// result and tells whether it changed anything) and writes the file back. A
// file that could not be fully read is kept as "<file>.bad" before it is
// overwritten; one that cannot be read at all is never overwritten.
template <typename Change> LONG ChangeStore(int root, Change change)
{
    const std::string folder = StoreFolder();
    if (folder.empty() || !MakeFolders(folder))
    {
        return ERROR_WRITE_FAULT;
    }
    const std::string path = StorePath(folder, root);
    // Taken before loading and held until return, so that load, change and write form one step.
    // Loading first would let another process write in between, and its change would be lost. The
    // lock is on a separate file because the data file is rewritten.
    const StoreLock lock(path + ".lock");
    if (!lock.Held())
    {
        return ERROR_WRITE_FAULT;
    }
    RegistryStore store;
    std::string raw;
    const Loaded loaded = LoadStore(path, store, raw);
    if (loaded == Loaded::Unreadable)
    {
        return ERROR_WRITE_FAULT;
    }
    bool changed = false;
    const LONG result = change(store, changed);
    // A failed change, or one that altered nothing, leaves the file on disk as it is.
    if (result != ERROR_SUCCESS || !changed)
    {
        return result;
    }
    const std::string badPath = path + ".bad";
    // The copy must succeed before the main file is touched; if it fails, the damaged original
    // stays the only copy and the change is given up.
    if (loaded == Loaded::Damaged && !Platform::WriteFileAtomically(badPath, raw.data(), raw.size()))
    {
        return ERROR_WRITE_FAULT;
    }
    const std::string text = store.Format(kRootFiles[root].title);
    if (!Platform::WriteFileAtomically(path, text.data(), text.size()))
    {
        return ERROR_WRITE_FAULT;
    }
    // Under the lock no other writer of these files can be half-way.
    Platform::RemoveStaleTempFiles(path);
    Platform::RemoveStaleTempFiles(badPath);
    return ERROR_SUCCESS;
}

// Looks at the file as it is now, without the file lock, so the answer may be outdated by the time
// it is used.
bool KeyExists(int root, const std::string& path)
{
    RegistryStore store;
    ReadStore(root, store);
    return store.FindKey(path) != nullptr;
}

// Every call on an open key runs under the process lock on a live handle;
// running out of memory is an answer, not a crash.
template <typename Work> LONG OnKey(HKEY key, REGSAM needed, Work work)
{
    // The mutex is not recursive and is held while work runs, so work must not call a public Reg
    // function. Holding it throughout also keeps RegCloseKey from deleting the handle in the
    // middle of a call.
    const std::lock_guard<std::mutex> guard(State().mutex);
    try
    {
        KeyRef ref;
        if (!Resolve(key, ref))
        {
            return ERROR_INVALID_HANDLE;
        }
        // A needed of 0 skips the test, which the create and open calls use. Otherwise one shared
        // bit is enough.
        if (needed != 0 && (ref.access & needed) == 0)
        {
            return ERROR_ACCESS_DENIED;
        }
        return work(ref);
    }
    catch (const std::bad_alloc&)
    {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

} // namespace

HKEY const HKEY_CURRENT_USER = &sRootKeys[kCurrentUser];
HKEY const HKEY_LOCAL_MACHINE = &sRootKeys[kLocalMachine];

// Opens the key, making it first when it is not there. The unnamed parameters are ignored.
// KEY_CREATE_SUB_KEY on the parent is required only when the key has to be made, and the new
// handle carries the access asked for here, not the parent's.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*, PHKEY result,
                     LPDWORD disposition)
{
    if (result == nullptr)
    {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    if (subKey == nullptr)
    {
        return ERROR_INVALID_PARAMETER;
    }
    return OnKey(key, 0,
                 [&](const KeyRef& parent) -> LONG
                 {
                     const std::string path = RegistryStore::JoinPath(parent.path, subKey);
                     DWORD outcome = REG_OPENED_EXISTING_KEY;
                     if (!KeyExists(parent.root, path))
                     {
                         if ((parent.access & KEY_CREATE_SUB_KEY) == 0)
                         {
                             return ERROR_ACCESS_DENIED;
                         }
                         // Another process may have made it meanwhile: then it was opened.
                         bool made = false;
                         const LONG written = ChangeStore(parent.root,
                                                          [&](RegistryStore& locked, bool& changed)
                                                          {
                                                              locked.CreateKey(path, &made);
                                                              // If two processes both found the key missing, the
                                                              // second one loads the first one's file under the
                                                              // lock, gets made as false and so writes nothing.
                                                              changed = made;
                                                              return ERROR_SUCCESS;
                                                          });
                         if (written != ERROR_SUCCESS)
                         {
                             return written;
                         }
                         outcome = made ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
                     }
                     *result = NewHandle(parent.root, path, access);
                     if (disposition != nullptr)
                     {
                         *disposition = outcome;
                     }
                     return ERROR_SUCCESS;
                 });
}

// Unlike RegCreateKeyExA this makes nothing: a key not in the file gives ERROR_FILE_NOT_FOUND, and
// result stays null on each failure.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (result == nullptr)
    {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    return OnKey(key, 0,
                 [&](const KeyRef& parent) -> LONG
                 {
                     const std::string path = RegistryStore::JoinPath(parent.path, subKey);
                     if (!KeyExists(parent.root, path))
                     {
                         return ERROR_FILE_NOT_FOUND;
                     }
                     *result = NewHandle(parent.root, path, access);
                     return ERROR_SUCCESS;
                 });
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    // Data without a size is refused, since the room in the buffer would be unknown.
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr))
    {
        return ERROR_INVALID_PARAMETER;
    }
    return OnKey(key, KEY_QUERY_VALUE,
                 [&](const KeyRef& ref) -> LONG
                 {
                     RegistryStore store;
                     ReadStore(ref.root, store);
                     const RegistryStore::Key* const found = store.FindKey(ref.path);
                     const RegistryStore::Value* const value =
                         found == nullptr ? nullptr : RegistryStore::FindValue(*found, name);
                     if (value == nullptr)
                     {
                         return ERROR_FILE_NOT_FOUND;
                     }

                     // Callers size their text buffers for the zero, and a hand-edited
                     // or foreign file may not hold one: hand it back exactly once.
                     const size_t stored = value->data.size();
                     // Text "ab" stored as 2 bytes needs 3, stored with its zero it needs 3 as
                     // well, and an empty REG_SZ needs 1. Other types are returned byte for byte.
                     const bool addZero = value->type == REG_SZ && (stored == 0 || value->data.back() != 0);
                     const size_t needed = stored + (addZero ? 1 : 0);
                     // Sizes are reported as a 32-bit DWORD; a larger one would wrap in the casts
                     // below.
                     if (needed > 0xFFFFFFFFu)
                     {
                         return ERROR_NOT_ENOUGH_MEMORY;
                     }
                     if (type != nullptr)
                     {
                         *type = value->type;
                     }
                     if (dataSize == nullptr)
                     {
                         return ERROR_SUCCESS;
                     }
                     // With no buffer the call is a size query: it skips the copy, reports the
                     // bytes needed and succeeds.
                     if (data != nullptr)
                     {
                         // A short buffer is left untouched and the size needed is reported, so
                         // the caller can enlarge it and ask again. The type has been set by then.
                         if (needed > *dataSize)
                         {
                             *dataSize = static_cast<DWORD>(needed);
                             return ERROR_MORE_DATA;
                         }
                         if (stored > 0)
                         {
                             memcpy(data, value->data.data(), stored);
                         }
                         if (addZero)
                         {
                             data[stored] = 0;
                         }
                     }
                     *dataSize = static_cast<DWORD>(needed);
                     return ERROR_SUCCESS;
                 });
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    // Null data is accepted with size 0, which stores an empty value. A REG_DWORD must have
    // exactly 4 bytes, and no value may exceed kMaxValueBytes.
    if ((data == nullptr && size > 0) || size > kMaxValueBytes || (type == REG_DWORD && size != 4))
    {
        return ERROR_INVALID_PARAMETER;
    }
    return OnKey(key, KEY_SET_VALUE,
                 [&](const KeyRef& ref) -> LONG
                 {
                     return ChangeStore(ref.root,
                                        [&](RegistryStore& store, bool& changed)
                                        {
                                            // A key whose file was replaced under it is made again rather
                                            // than losing the setting.
                                            RegistryStore::Key* const target =
                                                store.CreateKey(ref.path, nullptr);
                                            RegistryStore::SetValue(*target, name, type, data, size);
                                            // Set without comparing, so storing the same value
                                            // again still rewrites the file.
                                            changed = true;
                                            return ERROR_SUCCESS;
                                        });
                 });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name)
{
    return OnKey(key, KEY_SET_VALUE,
                 [&](const KeyRef& ref) -> LONG
                 {
                     // Nothing to delete needs no lock and no folder.
                     RegistryStore store;
                     ReadStore(ref.root, store);
                     const RegistryStore::Key* const found = store.FindKey(ref.path);
                     if (found == nullptr || RegistryStore::FindValue(*found, name) == nullptr)
                     {
                         return ERROR_FILE_NOT_FOUND;
                     }
                     return ChangeStore(ref.root,
                                        [&](RegistryStore& locked, bool& changed)
                                        {
                                            // Looked up anew, because the first search ran on an
                                            // earlier load and another process may have removed
                                            // the key or value since.
                                            RegistryStore::Key* const target = locked.FindKey(ref.path);
                                            changed = target != nullptr &&
                                                      RegistryStore::DeleteValue(*target, name);
                                            // ERROR_FILE_NOT_FOUND makes ChangeStore return before
                                            // it writes anything.
                                            return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
                                        });
                 });
}

LONG RegCloseKey(HKEY key)
{
    // The predefined keys are not in openKeys and were not allocated, so closing them succeeds,
    // does nothing and leaves them usable.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
    {
        return ERROR_SUCCESS;
    }
    const std::lock_guard<std::mutex> guard(State().mutex);
    // Only a handle found in the set is deleted, so closing the same one twice gives
    // ERROR_INVALID_HANDLE instead of a second delete.
    if (key == nullptr || State().openKeys.erase(key) == 0)
    {
        return ERROR_INVALID_HANDLE;
    }
    delete key;
    return ERROR_SUCCESS;
}
