// The event trace: one flushed line per call, whole lines from any thread,
// nothing without a file to write.

#include "engine/sys/znTrace.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/sys/TraceFile.h"

namespace
{

// The file is read through a second stream while the trace is still open, so a line held back in a
// buffer would be missing here.
TEST(znTrace, EachLineIsInTheFileAsSoonAsItIsWritten)
{
    TraceFile trace;
    ASSERT_TRUE(znTrace::IsOn());
    EXPECT_TRUE(trace.Lines().empty());
    znTrace::Line("mode %d %s", 0, "menu");
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"mode 0 menu"});
    znTrace::Line("net reply %d %s", 7, "+ok");
    znTrace::Line("save ok");
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"mode 0 menu", "net reply 7 +ok", "save ok"}));
}

TEST(znTrace, LinesFromSeveralThreadsStayWholeAndInEachThreadsOrder)
{
    TraceFile trace;
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
    {
        // Each thread needs its own copy of t, because the loop goes on changing the variable.
        writers.emplace_back(
            [t]
            {
                for (int i = 0; i < kLines; ++i)
                {
                    znTrace::Line("writer %d line %d %s", t, i, "padding-padding-padding-padding");
                }
            });
    }
    // Reading starts only after all 4 * 300 = 1200 lines have been written.
    for (std::thread& writer : writers)
    {
        writer.join();
    }
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
    // The next line number expected from each thread. Threads may mix freely in the file, but each
    // one's own numbers must rise without a gap.
    int next[kThreads] = {};
    for (const std::string& line : lines)
    {
        int t = -1;
        int i = -1;
        char tail[64] = {};
        // At most 63 characters fit the tail with its terminator. A line torn by another thread
        // fails here or in the comparison of the tail.
        ASSERT_EQ(sscanf(line.c_str(), "writer %d line %d %63s", &t, &i, tail), 3) << line;
        // Checked before t is used as an index.
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(i, next[t]++) << line;
        EXPECT_STREQ(tail, "padding-padding-padding-padding");
    }
}

TEST(znTrace, WithoutAWritableFileThereIsNoTraceAndAtMostOneWarning)
{
    TempDir dir;
    struct Case
    {
        const char* name;
        const char* value;
        bool warned;
    };
    // The cases keep plain pointers into these two strings, which must therefore outlive the loop.
    const std::string missingFolder = dir.File("missing/trace.txt");
    const std::string folder = dir.Str();
    const Case cases[] = {
        {"unset", nullptr, false},
        {"empty", "", false},
        {"folder missing", missingFolder.c_str(), true},
        {"a folder", folder.c_str(), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedEnv env("KESTROVA_TRACE", c.value);
        // The capture spans everything from Open to Close, so a warning repeated for each of the
        // two lines would be counted too.
        testing::internal::CaptureStderr();
        znTrace::Open();
        const bool on = znTrace::IsOn();
        znTrace::Line("mode %d %s", 1, "GMGame");
        znTrace::Line("save ok");
        znTrace::Close();
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(on);
        const size_t lines = size_t(std::count(warnings.begin(), warnings.end(), '\n'));
        EXPECT_EQ(lines, c.warned ? 1u : 0u) << warnings;
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "nothing is written anywhere";
    }
}

} // namespace
