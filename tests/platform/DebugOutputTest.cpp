/*
 * Checks debug output through its two ways out: stderr, which an environment variable turns on,
 * and a callback that receives the texts. Both are process-wide, so the fixture saves the variable
 * before each test, and afterwards removes the callback and puts the variable back. The tests
 * write with OutputDebugStringA and compare what came out, also from inside the callback and from
 * several threads.
 */
#include "platform/win32/DebugOutput.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Restores the environment variable and drops the capture after each test.
class DebugOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* const value = std::getenv("KESTROVA_DEBUG_OUTPUT");
        mHadValue = value != nullptr;
        // Copied because a later setenv may invalidate the pointer getenv returned.
        mOldValue = mHadValue ? value : "";
    }

    void TearDown() override
    {
        Platform::SetDebugOutputCapture(nullptr);
        if (mHadValue)
        {
            setenv("KESTROVA_DEBUG_OUTPUT", mOldValue.c_str(), 1);
        }
        else
        {
            unsetenv("KESTROVA_DEBUG_OUTPUT");
        }
    }

    bool mHadValue = false;
    std::string mOldValue;
};

TEST_F(DebugOutputTest, StderrOnlyWhenTheVariableSaysSo)
{
    struct Case
    {
        const char* value; // null: unset
        bool written;
    };
    // Unset, empty and "0" are off, other text is on. The rows share one process, so going from
    // "0" to "1" works only if the variable is not remembered from the first call.
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases)
    {
        if (c.value == nullptr)
        {
            unsetenv("KESTROVA_DEBUG_OUTPUT");
        }
        else
        {
            setenv("KESTROVA_DEBUG_OUTPUT", c.value, 1);
        }
        ::testing::internal::CaptureStderr();
        OutputDebugStringA("probe\n");
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, c.written ? "probe\n" : "") << (c.value ? c.value : "(unset)");
    }
}

TEST_F(DebugOutputTest, CaptureSeesEveryTextUntilCleared)
{
    std::vector<std::string> seen;
    Platform::SetDebugOutputCapture([&seen](const char* text) { seen.push_back(text); });
    OutputDebugStringA("one");
    OutputDebugStringA(nullptr);
    OutputDebugStringA("two");
    Platform::SetDebugOutputCapture(nullptr);
    OutputDebugStringA("three");
    // The null text never reaches the capture, and "three" comes after it was cleared.
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
}

TEST_F(DebugOutputTest, CaptureMayWriteDebugOutputItself)
{
    std::vector<std::string> seen;
    Platform::SetDebugOutputCapture(
        [&seen](const char* text)
        {
            seen.push_back(text);
            // Ends the recursion: the nested call finds two texts and writes no more.
            if (seen.size() == 1)
            {
                OutputDebugStringA("nested");
            }
        });
    OutputDebugStringA("outer");
    EXPECT_EQ(seen, (std::vector<std::string>{"outer", "nested"}));
}

TEST_F(DebugOutputTest, TextsFromManyThreadsAllArrive)
{
    int count = 0; // guarded by the output's own lock
    Platform::SetDebugOutputCapture([&count](const char*) { count++; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
    {
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 500; i++)
                {
                    OutputDebugStringA("x");
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    Platform::SetDebugOutputCapture(nullptr);
    // 4 threads times 500 texts; unlocked increments could get lost and give less.
    EXPECT_EQ(count, 2000);
}

} // namespace
