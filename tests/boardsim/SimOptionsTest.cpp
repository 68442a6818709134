/*
 * Parses command lines given as word lists and checks the options that result, or the reason for
 * refusing them. Accepted lines are checked field by field, defaults included; refused ones need
 * only contain a telling part of the message, so its full wording may change. Nothing is run and
 * no file is opened by the tests themselves.
 */
#include "tools/boardsim/SimOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The command line after the program's name.
bool Parse(std::vector<const char*> words, SimOptions& options, std::string& error)
{
    // Parse expects the program's name first, as main gets it. The list is taken by value, so the
    // caller's words stay as they were.
    words.insert(words.begin(), "boardsim");
    return options.Parse(static_cast<int>(words.size()), words.data(), error);
}

TEST(SimOptionsTest, ReadsEveryOptionInAnyOrder)
{
    SimOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--seed", "4294967295", "--level", "10", "3", "--runs", "5", "--delay", "1.5",
                       "--levels", "my.def", "--picture", "board.tga"},
                      options, error))
        << error;
    // Level 10 3 is stored counting from 0, as 9 and 2.
    EXPECT_EQ(options.mCity, 9);
    EXPECT_EQ(options.mLevel, 2);
    EXPECT_EQ(options.mSeed, 4294967295u);
    EXPECT_EQ(options.mRuns, 5);
    EXPECT_EQ(options.mDelay, 1.5f);
    EXPECT_EQ(options.mLevels, "my.def");
    EXPECT_EQ(options.mPicture, "board.tga");
    EXPECT_FALSE(options.mAll);
    // Several runs or --all ask for a summary; a single run of one level does not.
    EXPECT_TRUE(options.WantsSummary());

    SimOptions plain;
    ASSERT_TRUE(Parse({"--level", "1", "1"}, plain, error)) << error;
    EXPECT_EQ(plain.mSeed, 1u);
    EXPECT_EQ(plain.mRuns, 1);
    EXPECT_EQ(plain.mDelay, 0.0f);
    EXPECT_FALSE(plain.WantsSummary());

    SimOptions all;
    ASSERT_TRUE(Parse({"--all"}, all, error)) << error;
    EXPECT_TRUE(all.mAll);
    EXPECT_TRUE(all.WantsSummary());
}

TEST(SimOptionsTest, RefusesWhatAsksForNothingSensible)
{
    struct Case
    {
        std::vector<const char*> words;
        const char* reason;
    };
    // The numbers sit just past their limits: 4294967296 is one more than 32 bits hold. "1x" and
    // "2s" start with a valid number, so the whole word has to be read, and nan needs care because
    // it compares false with any limit.
    const Case cases[] = {
        {{}, "one of"},
        {{"--seed", "3"}, "one of"},
        {{"--all", "--level", "1", "1"}, "one of"},
        {{"--level", "1"}, "wants 2 values"},
        {{"--level", "0", "1"}, "1 to 10"},
        {{"--level", "1", "11"}, "1 to 10"},
        {{"--level", "1x", "1"}, "1 to 10"},
        {{"--all", "--runs", "0"}, "--runs 0"},
        {{"--all", "--runs", "1001"}, "--runs 1001"},
        {{"--all", "--seed", "-1"}, "--seed -1"},
        {{"--all", "--seed", "4294967296"}, "--seed 4294967296"},
        {{"--all", "--seed", ""}, "--seed"},
        {{"--all", "--delay", "-0.5"}, "--delay -0.5"},
        {{"--all", "--delay", "nan"}, "--delay nan"},
        {{"--all", "--delay", "2s"}, "--delay 2s"},
        {{"--all", "--levels"}, "wants 1 value"},
        {{"--all", "--picture"}, "wants 1 value"},
        {{"--all", "--picture", ""}, "file name"},
        {{"--all", "--levels", ""}, "file name"},
        {{"--all", "all"}, "unknown argument all"},
        {{"--all", "--Seed", "1"}, "unknown argument --Seed"},
    };
    for (const Case& c : cases)
    {
        // Fresh options for each case, so nothing set by an earlier line can affect this one.
        SimOptions options;
        std::string error;
        std::string line;
        for (const char* word : c.words)
        {
            line += std::string(word) + " ";
        }
        SCOPED_TRACE(line);
        EXPECT_FALSE(Parse(c.words, options, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

} // namespace
