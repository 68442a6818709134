/*
 * Runs the console in a temporary working directory and checks what reaches Kestrova.log, a long
 * formatted print and the string table's lifetime. The log tests set the command line in the
 * shared gSys before calling Init, which reads it to decide about the log. TearDown clears it
 * again so that later tests do not inherit the option.
 */
#include "engine/console/znConsole.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "engine/sys/znSys.h"
#include "tests/support/TempDir.h"

namespace
{

class znConsoleTest : public ::testing::Test
{
protected:
    void TearDown() override { gSys.SetCmdLine(nullptr); }

    TempDir mDir{TempDir::Enter::Yes};
};

TEST_F(znConsoleTest, LogFileExistsOnlyWithTheLogOption)
{
    struct Case
    {
        const char* cmdLine;
        bool logs;
    };
    // "-fulllog" contains the word but not the option "-log", so it must not start a log.
    const Case cases[] = {
        {nullptr, false},   {"", false},    {"-fulllog", false},
        {"-window", false}, {"-log", true}, {"-x -log", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cmdLine != nullptr ? c.cmdLine : "(none)");
        // A log left by an earlier case would make the check for its absence fail.
        std::filesystem::remove("Kestrova.log");
        gSys.SetCmdLine(c.cmdLine);
        znConsole console;
        EXPECT_TRUE(console.Init());
        EXPECT_EQ(console.IsLogging(), c.logs);
        EXPECT_EQ(std::filesystem::exists("Kestrova.log"), c.logs);
        if (c.logs)
        {
            EXPECT_EQ(ReadWholeFile("Kestrova.log"), "Version Kestrova (Sep 22 2006@21:57:00)\n");
        }
    }
}

TEST_F(znConsoleTest, LogStartsAfreshEachRun)
{
    WriteWholeFile("Kestrova.log", "an old run\n");
    gSys.SetCmdLine("-log");
    znConsole console;
    console.Init();
    EXPECT_EQ(ReadWholeFile("Kestrova.log"), "Version Kestrova (Sep 22 2006@21:57:00)\n");
}

TEST_F(znConsoleTest, PrintfTakesLongTextAndTermFreesTheTable)
{
    znConsole console;
    const std::string longText(5000, 'x');
    console.Printf(10, 20, "%s %d", longText.c_str(), 7);

    auto table = std::make_unique<znStringTable>();
    table->emplace_back("key", "value");
    console.AttachStringTable(std::move(table));
    ASSERT_NE(console.GetStringTable(), nullptr);
    EXPECT_TRUE(console.Term());
    EXPECT_EQ(console.GetStringTable(), nullptr);
}

} // namespace
