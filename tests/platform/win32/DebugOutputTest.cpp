/*
 * Checks where OutputDebugStringA sends its text: to stderr when an environment variable turns
 * that on, and to a capture function when one is installed. The capture is global and is called in
 * the course of the output call, on the thread that made it. Its lambdas refer to locals of the
 * test, so it must be removed before later output could reach them.
 */
#include "platform/win32/DebugOutput.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/internal/DebugOutputCapture.h"
#include "tests/support/ScopedEnv.h"

namespace
{

// Drops the capture after each test.
class DebugOutputTest : public ::testing::Test
{
protected:
    void TearDown() override { Platform::SetDebugOutputCapture(nullptr); }
};

TEST_F(DebugOutputTest, StderrOnlyWhenTheVariableSaysSo)
{
    struct Case
    {
        const char* value; // null: unset
        bool written;
    };
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases)
    {
        // Set anew for each case in one process, so the value must be looked up per call and not
        // remembered from the first.
        const ScopedEnv variable("KESTROVA_DEBUG_OUTPUT", c.value);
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
    // A null text is dropped before the capture, whose push_back would otherwise build a string
    // from null.
    OutputDebugStringA(nullptr);
    OutputDebugStringA("two");
    Platform::SetDebugOutputCapture(nullptr);
    OutputDebugStringA("three");
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
}

TEST_F(DebugOutputTest, CaptureMayWriteDebugOutputItself)
{
    std::vector<std::string> seen;
    Platform::SetDebugOutputCapture(
        [&seen](const char* text)
        {
            seen.push_back(text);
            // Limits the nesting to one level: the inner call makes the size 2 and stops there.
            // The inner call comes from the same thread while the capture is still running, so a
            // lock held around it must allow re-entry or this would hang.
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
    // A plain increment is enough because the calls are serialised. Without that, some of the 4
    // times 500 could be lost and the total fall short of 2000.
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
    // Done after the joins, since removing the capture earlier would drop texts still on their
    // way.
    Platform::SetDebugOutputCapture(nullptr);
    EXPECT_EQ(count, 2000);
}

} // namespace
