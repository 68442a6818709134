// The entry: the program's folder as working directory before anything reads
// a file, and a command line that outlives the arguments it came from.

#include "engine/app/znEntry.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "engine/sys/znSys.h"
#include "tests/support/TempDir.h"

TEST(EntryTest, TheProgramsFolderIsCurrentAndTheCommandLineIsItsOwn)
{
    TempDir elsewhere(TempDir::Enter::Yes);
    {
        std::string program = "kestrova";
        std::string option = "slowload=5";
        const char* const argv[] = {program.c_str(), option.c_str()};
        znEntry entry(2, argv);
        option.assign(40, 'x');
    }
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical("/proc/self/exe").parent_path());
    ASSERT_NE(gSys.GetCmdLine(), nullptr);
    EXPECT_STREQ(gSys.GetCmdLine(), "kestrova slowload=5");
    EXPECT_TRUE(gSys.HasOption("slowload=5"));
    gSys.SetCmdLine(nullptr);
}
