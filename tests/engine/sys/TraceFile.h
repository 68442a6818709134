#pragma once
// The event trace written to a file of the test's own while the object
// lives, read back line by line without closing it.

#include <fstream>
#include <string>
#include <vector>

#include "engine/sys/znTrace.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

class TraceFile
{
public:
    TraceFile() : mEnv("KESTROVA_TRACE", mDir.File("trace.txt").c_str()) { znTrace::Open(); }
    ~TraceFile() { znTrace::Close(); }
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // What the file holds now.
    std::vector<std::string> Lines() const
    {
        std::ifstream file(mDir.File("trace.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

private:
    TempDir mDir;
    ScopedEnv mEnv;
};
