#pragma once
// Every fault a check finds, with its file and line (0 = the whole file),
// printed as it is found so a long run shows its progress.

#include <cstdio>
#include <string>
#include <vector>

class FaultLog
{
public:
    // Null keeps the faults without printing them.
    explicit FaultLog(FILE* out = stdout) : mOut(out) {}

    void Add(const std::string& file, int line, const std::string& message);
    // Adds the fault unless the condition holds; returns the condition.
    bool Expect(bool condition, const std::string& file, int line, const std::string& message);

    int Count() const { return static_cast<int>(mFaults.size()); }
    const std::vector<std::string>& Faults() const { return mFaults; }
    // True when some fault's text holds the words.
    bool Mentions(const std::string& words) const;

private:
    FILE* mOut;
    std::vector<std::string> mFaults;
};
