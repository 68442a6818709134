/*
 * Parses the command line through a table of options, each with its value count and the handler
 * that stores its values. Parse looks up each word, checks that enough values follow, runs the
 * handler and skips past them. Handlers return false with a message in error, which stops the
 * parse at once. A final check makes sure that exactly one of a single level and all levels was
 * chosen.
 */
#include "tools/boardsim/SimOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

// The whole word as a decimal number within the bounds.
bool ReadWhole(const char* word, long long low, long long high, long long& out)
{
    // The first character is checked because strtoll would skip leading spaces. The empty word
    // needs its own test, as strchr also finds the terminating zero.
    if (word == nullptr || *word == '\0' || std::strchr("+-0123456789", *word) == nullptr)
    {
        return false;
    }
    char* end = nullptr;
    // strtoll reports overflow only through errno and never clears it, so an older error would be
    // mistaken for one here.
    errno = 0;
    const long long value = std::strtoll(word, &end, 10);
    // A non-zero *end catches trailing text such as "12x" and a lone sign, where nothing was
    // converted.
    if (errno != 0 || *end != '\0' || value < low || value > high)
    {
        return false;
    }
    out = value;
    return true;
}

bool ReadNumber(const char* word, float low, float high, float& out)
{
    if (word == nullptr || *word == '\0')
    {
        return false;
    }
    char* end = nullptr;
    const double value = std::strtod(word, &end);
    // The finite test is needed for "nan", which would pass both range comparisons.
    if (*end != '\0' || !std::isfinite(value) || value < low || value > high)
    {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool TakeFileName(const char* option, const char* value, std::string& out, std::string& error)
{
    // Refused because BoardSim reads an empty path as an option that was not given.
    if (*value == '\0')
    {
        error = std::string(option) + " wants a file name";
        return false;
    }
    out = value;
    return true;
}

std::string Bad(const char* option, const char* value, const char* wanted)
{
    return std::string(option) + " " + value + ": " + wanted;
}

} // namespace

// The count is what Parse guarantees to the handler, so it must match the number of values the
// handler reads.
const SimOptions::Option SimOptions::OPTIONS[] = {
    {"--levels", 1, &SimOptions::TakeLevels},   {"--level", 2, &SimOptions::TakeLevel},
    {"--all", 0, &SimOptions::TakeAll},         {"--seed", 1, &SimOptions::TakeSeed},
    {"--runs", 1, &SimOptions::TakeRuns},       {"--delay", 1, &SimOptions::TakeDelay},
    {"--picture", 1, &SimOptions::TakePicture},
};

const SimOptions::Option* SimOptions::Find(const char* name)
{
    for (const Option& option : OPTIONS)
    {
        if (std::strcmp(option.name, name) == 0)
        {
            return &option;
        }
    }
    return nullptr;
}

bool SimOptions::Parse(int argc, const char* const* argv, std::string& error)
{
    for (int i = 1; i < argc;)
    {
        const Option* const option = Find(argv[i]);
        if (option == nullptr)
        {
            error = std::string("unknown argument ") + argv[i];
            return false;
        }
        // With only "--level 3", i is 1 and argc 3, so 1 + 2 >= 3 reports the missing value before
        // the handler can read past the end.
        if (i + option->values >= argc)
        {
            error = std::string(option->name) + " wants " + std::to_string(option->values) + " value" +
                    (option->values == 1 ? "" : "s");
            return false;
        }
        if (!(this->*option->handler)(argv + i + 1, error))
        {
            return false;
        }
        // Steps over the option and its values, which are therefore never looked up as options
        // themselves.
        i += 1 + option->values;
    }
    // Equal when both were given or neither was. This relies on mCity being negative until --level
    // sets it.
    if (mAll == (mCity >= 0))
    {
        error = "give one of --level C L and --all";
        return false;
    }
    return true;
}

bool SimOptions::TakeLevels(const char* const* values, std::string& error)
{
    return TakeFileName("--levels", values[0], mLevels, error);
}

bool SimOptions::TakeLevel(const char* const* values, std::string& error)
{
    long long city = 0;
    long long level = 0;
    if (!ReadWhole(values[0], 1, 10, city) || !ReadWhole(values[1], 1, 10, level))
    {
        error = std::string("--level ") + values[0] + " " + values[1] + ": city and level are 1 to 10";
        return false;
    }
    // Stored counted from 0, as LevelTable::IndexOf takes them: "--level 3 7" becomes city 2,
    // level 6.
    mCity = static_cast<int>(city) - 1;
    mLevel = static_cast<int>(level) - 1;
    return true;
}

bool SimOptions::TakeAll(const char* const* values, std::string& error)
{
    (void)values;
    (void)error;
    mAll = true;
    return true;
}

bool SimOptions::TakeSeed(const char* const* values, std::string& error)
{
    long long seed = 0;
    // Read as long long so that the full unsigned 32-bit range fits before the cast.
    if (!ReadWhole(values[0], 0, 4294967295LL, seed))
    {
        error = Bad("--seed", values[0], "a whole number from 0 to 4294967295");
        return false;
    }
    mSeed = static_cast<unsigned int>(seed);
    return true;
}

bool SimOptions::TakeRuns(const char* const* values, std::string& error)
{
    long long runs = 0;
    if (!ReadWhole(values[0], 1, MAX_RUNS, runs))
    {
        // The limit is spelled out in the text, so a change to MAX_RUNS has to be made here too.
        error = Bad("--runs", values[0], "a whole number from 1 to 1000");
        return false;
    }
    mRuns = static_cast<int>(runs);
    mRunsGiven = true;
    return true;
}

bool SimOptions::TakeDelay(const char* const* values, std::string& error)
{
    // Written straight into mDelay, which ReadNumber leaves alone when it fails. QueueRuns later
    // turns the seconds into updates.
    if (!ReadNumber(values[0], 0.0f, MAX_DELAY, mDelay))
    {
        error = Bad("--delay", values[0], "seconds from 0 to 3600");
        return false;
    }
    return true;
}

bool SimOptions::TakePicture(const char* const* values, std::string& error)
{
    return TakeFileName("--picture", values[0], mPicture, error);
}
