/*
 * Builds the fault's text once, then keeps it for later searches and prints the same text; Expect
 * hands its condition back so that a caller can skip what depends on it.
 */
#include "tools/content_check/FaultLog.h"

void FaultLog::Add(const std::string& file, int line, const std::string& message)
{
    std::string fault = file;
    if (line > 0)
    {
        fault.append(":").append(std::to_string(line));
    }
    fault.append(": ").append(message);
    mFaults.push_back(fault);
    if (mOut != nullptr)
    {
        fprintf(mOut, "%s\n", fault.c_str());
    }
}

bool FaultLog::Expect(bool condition, const std::string& file, int line, const std::string& message)
{
    if (!condition)
    {
        Add(file, line, message);
    }
    return condition;
}

bool FaultLog::Mentions(const std::string& words) const
{
    for (const std::string& fault : mFaults)
    {
        if (fault.find(words) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}
