#pragma once
// Writing a file piece by piece so that it appears whole or not at all: the
// bytes go to "<path>.part", which is renamed over path only once all of them
// are written. A process killed on the way leaves at most the part file, and
// the next write of the same path starts it afresh.

#include <cstddef>
#include <cstdio>
#include <string>

class znTempFileWriter
{
public:
    explicit znTempFileWriter(const std::string& path);
    // Removes the part file unless it was committed.
    ~znTempFileWriter();

    znTempFileWriter(const znTempFileWriter&) = delete;
    znTempFileWriter& operator=(const znTempFileWriter&) = delete;

    bool IsOpen() const { return mStream != nullptr; }
    bool Write(const void* data, size_t size);
    // Closes the part file and renames it over path; false when anything
    // failed on the way, and then path is as it was.
    bool Commit();

private:
    void Discard();

    const std::string mPath;
    const std::string mPartPath;
    FILE* mStream;
    bool mGood;
};
