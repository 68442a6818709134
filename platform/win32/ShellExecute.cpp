#include "platform/win32/ShellExecute.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

#include "platform/win32/internal/DriverTable.h"
#include "platform/win32/internal/UrlOpener.h"

extern char** environ;

namespace
{

// Windows reports success as any value above 32.
constexpr intptr_t kStarted = 42;

HINSTANCE ShellResult(intptr_t code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix)
    {
        char c = *text;
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != *prefix)
        {
            return false;
        }
    }
    return true;
}

bool IsOpenOperation(const char* operation)
{
    return operation == nullptr || (StartsWithNoCase(operation, "open") && operation[4] == '\0');
}

// Checks an address and returns it with its scheme in lower case, or returns
// a failure code. Only printable ASCII without blanks passes: the browser gets
// the address as one argument and nothing in it may be read as something else.
INT CheckAddress(const char* file, std::string& url)
{
    if (file == nullptr || file[0] == '\0')
    {
        return SE_ERR_FNF;
    }
    const size_t length = strnlen(file, kMaxUrlLength + 1);
    if (length > kMaxUrlLength)
    {
        return SE_ERR_ACCESSDENIED;
    }

    size_t schemeLength = 0;
    if (StartsWithNoCase(file, "http://"))
    {
        schemeLength = 7;
    }
    else if (StartsWithNoCase(file, "https://"))
    {
        schemeLength = 8;
    }
    else
    {
        return SE_ERR_ACCESSDENIED;
    }
    // An address needs a host.
    const char first = file[schemeLength];
    if (first == '\0' || first == '/' || first == '?' || first == '#')
    {
        return SE_ERR_ACCESSDENIED;
    }
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(file[i]);
        if (c <= 0x20 || c >= 0x7F)
        {
            return SE_ERR_ACCESSDENIED;
        }
    }

    url.assign(file, length);
    for (size_t i = 0; i < schemeLength; ++i)
    {
        if (url[i] >= 'A' && url[i] <= 'Z')
        {
            url[i] = static_cast<char>(url[i] - 'A' + 'a');
        }
    }
    return 0;
}

class SpawnSetup
{
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&mActions);
        posix_spawnattr_init(&mAttributes);
    }
    ~SpawnSetup()
    {
        posix_spawnattr_destroy(&mAttributes);
        posix_spawn_file_actions_destroy(&mActions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t mActions;
    posix_spawnattr_t mAttributes;
};

class XdgUrlOpener : public Platform::UrlOpener
{
public:
    bool Open(const std::string& url) override
    {
        SpawnSetup setup;
        // The browser must not read our input, and must not inherit a blocked
        // signal mask or an ignored SIGPIPE from us.
        posix_spawn_file_actions_addopen(&setup.mActions, 0, "/dev/null", O_RDONLY, 0);
        sigset_t noSignals;
        sigemptyset(&noSignals);
        posix_spawnattr_setsigmask(&setup.mAttributes, &noSignals);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&setup.mAttributes, &defaults);
        posix_spawnattr_setflags(&setup.mAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        char program[] = "xdg-open";
        std::string address = url;
        char* argv[] = {program, address.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, program, &setup.mActions, &setup.mAttributes, argv, environ) != 0)
        {
            return false;
        }

        // The opener may run as long as the browser does; reap it off to the
        // side so it never lingers as a zombie.
        try
        {
            std::thread(
                [pid]()
                {
                    int status = 0;
                    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
                    {
                    }
                })
                .detach();
        }
        catch (const std::system_error&)
        {
            // Without a thread it is reaped when we exit; the address still opened.
        }
        return true;
    }
};

class HeadlessUrlOpener : public Platform::UrlOpener
{
public:
    bool Open(const std::string& url) override
    {
        const std::string line = "Open in a browser: " + url + "\n";
        fwrite(line.data(), 1, line.size(), stderr);
        fflush(stderr);
        return true;
    }
};

XdgUrlOpener gXdgOpener;
HeadlessUrlOpener gHeadlessOpener;

const Platform::DriverTable<Platform::UrlOpener>::Driver kDrivers[] = {
    {"xdg-open", Platform::StaticDriver<Platform::UrlOpener, gXdgOpener>},
    {"stderr", Platform::StaticDriver<Platform::UrlOpener, gHeadlessOpener>},
};

Platform::DriverTable<Platform::UrlOpener> gOpeners("KESTROVA_URLOPENER", kDrivers);

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, INT)
{
    if (!IsOpenOperation(operation))
    {
        return ShellResult(SE_ERR_NOASSOC);
    }
    std::string url;
    const INT refused = CheckAddress(file, url);
    if (refused != 0)
    {
        return ShellResult(refused);
    }
    if (!gOpeners.Get().Open(url))
    {
        return ShellResult(ERROR_FILE_NOT_FOUND);
    }
    return ShellResult(kStarted);
}

namespace Platform
{

void SetUrlOpener(UrlOpener* opener)
{
    gOpeners.Install(opener);
}

} // namespace Platform
