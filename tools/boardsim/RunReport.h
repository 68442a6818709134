#pragma once
// The driver's output: a line per run. Fixed precision, so the same runs
// give the same bytes.

#include <string>

#include "tools/boardsim/RunRecord.h"

class RunReport
{
public:
    static std::string RunLine(const RunRecord& run);
};
