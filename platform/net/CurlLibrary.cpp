#include "platform/net/CurlLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace
{

// The file to open; KESTROVA_CURL_LIBRARY names another (a different build,
// or a missing file to see requests fail without it), read on the first use.
const char* LibraryFile()
{
    const char* const named = std::getenv("KESTROVA_CURL_LIBRARY");
    return named != nullptr && named[0] != '\0' ? named : "libcurl.so.4";
}

template <class Function> bool Resolve(void* library, const char* name, Function& out)
{
    void* const found = dlsym(library, name);
    out = reinterpret_cast<Function>(found);
    return found != nullptr;
}

bool Open(CurlLibrary& curl)
{
    const char* const file = LibraryFile();
    // Local: its symbols must not stand in for another copy's.
    void* const library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        std::fprintf(stderr, "net: cannot open %s (%s); network requests will fail\n", file, dlerror());
        return false;
    }
    decltype(&curl_global_init) globalInit = nullptr;
    const char* missing = nullptr;
    const auto need = [&](const char* name, auto& function)
    {
        if (!Resolve(library, name, function) && missing == nullptr)
        {
            missing = name;
        }
    };
    need("curl_global_init", globalInit);
    need("curl_easy_init", curl.easyInit);
    need("curl_easy_cleanup", curl.easyCleanup);
    need("curl_easy_setopt", curl.easySetopt);
    need("curl_easy_perform", curl.easyPerform);
    need("curl_easy_getinfo", curl.easyGetinfo);
    need("curl_easy_send", curl.easySend);
    need("curl_easy_recv", curl.easyRecv);
    if (missing != nullptr)
    {
        std::fprintf(stderr, "net: %s has no %s; network requests will fail\n", file, missing);
        dlclose(library);
        return false;
    }
    // Once for the process and never undone: connections on other threads
    // share it, and its clean-up is not safe against them.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    {
        std::fprintf(stderr, "net: %s failed to start; network requests will fail\n", file);
        return false;
    }
    return true;
}

} // namespace

const CurlLibrary* CurlLibrary::Get()
{
    // A function-local static: its set-up runs once, and other threads wait.
    static const CurlLibrary* const loaded = []
    {
        static CurlLibrary curl{};
        return Open(curl) ? &curl : nullptr;
    }();
    return loaded;
}
