/*
 * Hands out one uniquely named folder per process, made on the first call of Get and removed with
 * the static object at normal exit. Files keep fixed names inside it, so each run overwrites the
 * last.
 */
#include "fuzz/FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "fuzz/FuzzCheck.h"

namespace
{

std::string ScratchBase()
{
    struct stat info;
    if (stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode))
    {
        return "/dev/shm";
    }
    const char* const temp = getenv("TMPDIR");
    return temp != nullptr && temp[0] == '/' ? temp : "/tmp";
}

} // namespace

FuzzScratch& FuzzScratch::Get()
{
    static FuzzScratch scratch;
    return scratch;
}

FuzzScratch::FuzzScratch()
{
    // mkdtemp rewrites the six X's in place, so pattern holds the real path only after the call.
    std::string pattern = ScratchBase() + "/kestrova-fuzz-XXXXXX";
    FuzzCheck(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
    mFolder = pattern;
}

FuzzScratch::~FuzzScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
}

std::string FuzzScratch::PathOf(const char* name) const
{
    return mFolder + "/" + name;
}

bool FuzzScratch::WriteFile(const char* name, const void* data, size_t size) const
{
    FILE* const file = fopen(PathOf(name).c_str(), "wb");
    if (file == nullptr)
    {
        return false;
    }
    const bool written = size == 0 || fwrite(data, 1, size, file) == size;
    // fclose runs first so the file is closed even after a short write, and a failed final flush
    // counts too.
    return fclose(file) == 0 && written;
}
