/*
 * Carries one parsed command line from main to BoardSim: main calls Parse, prints the error with
 * USAGE and returns 2 when it fails, and otherwise hands the whole object on.
 */
#pragma once
// What one boardsim run is asked to do, read from its command line.

#include <string>

class SimOptions
{
public:
    static constexpr const char* USAGE =
        "usage: boardsim [--levels F] (--level C L | --all) [--seed S] [--runs N]\n"
        "                [--delay SEC] [--picture F]\n"
        "  --levels F   the level file (default: the data's level.def)\n"
        "  --level C L  city and level, 1 to 10 each\n"
        "  --all        every level in play order\n"
        "  --seed S     the first run's seed (default 1); run i is seeded S + i\n"
        "  --runs N     runs of each level (default 1, at most 1000)\n"
        "  --delay SEC  seconds to wait on a settled board before each move (default 0)\n"
        "  --picture F  the last frame drawn into an 800 x 600 TGA\n";
    // USAGE spells this limit out as 1000 too, so the two have to change together.
    static constexpr int MAX_RUNS = 1000;
    static constexpr float MAX_DELAY = 3600.0f;

    // False with a reason for a command line that asks for nothing sensible.
    bool Parse(int argc, const char* const* argv, std::string& error);

    // A summary per level follows the runs.
    bool WantsSummary() const { return mAll || mRunsGiven; }

    std::string mLevels;
    bool mAll = false;
    // Counted from 0; -1 with --all.
    int mCity = -1;
    // Counted from 0 as well, while USAGE counts both from 1: --level 3 7 means mCity 2 and mLevel
    // 6.
    int mLevel = -1;
    unsigned int mSeed = 1;
    int mRuns = 1;
    // Kept apart from mRuns, since --runs 1 gives the same count as the default and yet asks for a
    // summary.
    bool mRunsGiven = false;
    float mDelay = 0.0f;
    std::string mPicture;

private:
    // The Take methods share this signature so that one table can hold them all; a call needs a
    // SimOptions object to act on.
    typedef bool (SimOptions::*Handler)(const char* const* values, std::string& error);
    struct Option
    {
        const char* name;
        int values;
        Handler handler;
    };
    static const Option OPTIONS[];

    bool TakeLevels(const char* const* values, std::string& error);
    bool TakeLevel(const char* const* values, std::string& error);
    bool TakeAll(const char* const* values, std::string& error);
    bool TakeSeed(const char* const* values, std::string& error);
    bool TakeRuns(const char* const* values, std::string& error);
    bool TakeDelay(const char* const* values, std::string& error);
    bool TakePicture(const char* const* values, std::string& error);
    static const Option* Find(const char* name);
};
