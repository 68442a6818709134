#pragma once
// A private folder for the targets that must hand their input over as a file.
// One per process, so parallel workers never share files; removed at exit.
// Memory-backed when the machine has /dev/shm, as files are rewritten on
// every run.

#include <cstddef>
#include <string>

class FuzzScratch
{
public:
    static FuzzScratch& Get();

    const std::string& Folder() const { return mFolder; }
    std::string PathOf(const char* name) const;
    // Replaces the file with the bytes; false when it could not be written.
    bool WriteFile(const char* name, const void* data, size_t size) const;

    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

private:
    FuzzScratch();
    ~FuzzScratch();

    std::string mFolder;
};
