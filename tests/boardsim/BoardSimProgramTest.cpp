// The driver as a developer runs it: a program over the build's data.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>

#include "framework/graphics/ImageLib.h"
#include "game/BoardLattice.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace
{

// Groups 1 to 4 hold the city, the level, the seed and the outcome. The pattern ends with a single
// newline and regex_match wants the whole text, so a second run or a summary line in the output
// fails the match.
const std::regex
    kRunLine("level ([0-9]+)-([0-9]+) seed ([0-9]+) (won|time|nomove|cap) seconds [0-9]+\\.[0-9]{2} "
             "moves [0-9]+ nogroup [0-9]+ score [0-9]+ clock -?[0-9]+\\.[0-9]{2} left [0-9]+ "
             "stats( [0-9]+){21}\n");

// A test gets its own folder, and mOut and mErr hold the last run only: copy mOut before running
// again to compare two runs.
class BoardSimProgramTest : public ::testing::Test
{
protected:
    // The exit status; what it printed in out and err.
    int RunProgram(const std::string& arguments)
    {
        const std::filesystem::path& folder = mFolder.Path();
        // The shell line ends with echo, so its own status says nothing of the program; the
        // program's status goes through a file instead. A further run overwrites the three files.
        RunTool(ShellQuoted(BOARDSIM_PROGRAM) + " " + arguments + " >" + ShellQuoted(folder / "out") + " 2>" +
                ShellQuoted(folder / "err") + "; echo $? >" + ShellQuoted(folder / "status"));
        mOut = ReadWholeFile(folder / "out");
        mErr = ReadWholeFile(folder / "err");
        // stoi stops at the newline echo adds, and throws if the status file is empty.
        return std::stoi(ReadWholeFile(folder / "status"));
    }

    // The file name is fixed, so a second call in one test replaces the first level file.
    std::string WriteLevels(const std::string& text)
    {
        const std::filesystem::path path = mFolder.Path() / "levels.def";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the program starts. Binary mode keeps the newlines as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    TempDir mFolder;
    std::string mOut;
    std::string mErr;
};

TEST_F(BoardSimProgramTest, TheSameArgumentsGiveTheSameBytesAndRunsStandAlone)
{
    ASSERT_EQ(RunProgram("--seed 7 --level 1 1"), 0) << mErr;
    const std::string first = mOut;
    ASSERT_EQ(RunProgram("--level 1 1 --seed 7"), 0) << mErr;
    EXPECT_EQ(mOut, first);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(first, match, kRunLine)) << first;
    EXPECT_EQ(match[1], "1");
    EXPECT_EQ(match[2], "1");
    EXPECT_EQ(match[3], "7");
    EXPECT_EQ(match[4], "won");

    // A run leaves nothing behind for the next: run 2 of seed 6 is seed 7's.
    ASSERT_EQ(RunProgram("--level 1 1 --seed 6 --runs 2"), 0) << mErr;
    // The second run's line starts after the first newline. Cutting it to the first run's length
    // leaves out the summary that several runs print after it.
    const size_t second = mOut.find('\n') + 1;
    EXPECT_EQ(mOut.substr(second, first.size()), first);
}

// A level asking for nothing is won on the first settled update, before any
// move; one with a clock shorter than the board's settling is out of time.
TEST_F(BoardSimProgramTest, RunsFollowTheLevelFileAndTheSummaryCountsThem)
{
    const std::string levels = WriteLevels("L  1 1\nTI 100\nR  0 0 0 0 0 0 0\n"
                                           "L  1 2\nTI 0.5\nR  9 9 9 9 9 9 9\n"
                                           "L  10 10\n");
    ASSERT_EQ(RunProgram("--levels " + ShellQuoted(levels) + " --level 1 1 --runs 2 --seed 3"), 0) << mErr;
    const std::regex won(
        "level 1-1 seed 3 won seconds [0-9.]+ moves 0 nogroup 0 score 0 clock [0-9.]+ left 0 "
        "stats 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
        "level 1-1 seed 4 won .*\n"
        "summary level 1-1 wins 2 of 2 mean [0-9.]+ clockused 0\\.[0-9]{3}\n");
    EXPECT_TRUE(std::regex_match(mOut, won)) << mOut;

    ASSERT_EQ(RunProgram("--levels " + ShellQuoted(levels) + " --level 1 2"), 0) << mErr;
    // The 63 left are the seven nines of the R line, none of them collected. Without --seed the
    // run takes seed 1.
    EXPECT_TRUE(std::regex_match(mOut, std::regex("level 1-2 seed 1 time .* clock 0\\.00 left 63 stats.*\n")))
        << mOut;
}

// Level 3-1 blocks the cells (10, 6) and (6, 6): stone, grey at the centre.
TEST_F(BoardSimProgramTest, APictureOfTheLastFrameChangesNothingOfThePlay)
{
    ASSERT_EQ(RunProgram("--level 3 1 --seed 2"), 0) << mErr;
    const std::string played = mOut;
    // Nothing has made the folder "shots" yet, so the program has to create it before writing the
    // picture.
    const std::filesystem::path picture = mFolder.Path() / "shots" / "board.tga";
    ASSERT_EQ(RunProgram("--level 3 1 --seed 2 --picture " + ShellQuoted(picture)), 0) << mErr;
    EXPECT_EQ(mOut, played);
    const std::unique_ptr<ImageLib::Image> image(ImageLib::ReadTGAFile(picture.string()));
    ASSERT_NE(image, nullptr);
    // The size is asserted before the pixels are read, as the index below counts 800 pixels to a
    // row.
    ASSERT_EQ(image->mWidth, 800);
    ASSERT_EQ(image->mHeight, 600);
    for (const int row : {10, 6})
    {
        SCOPED_TRACE(row);
        const int x = static_cast<int>(BoardLattice::CellX(6)) + BoardLattice::CELL_SIZE / 2;
        // Rows count upwards from ORIGIN_Y while y grows downwards, so row 10 lies four STEPs
        // above row 6. Half a cell is added to reach the centre.
        const int y = BoardLattice::ORIGIN_Y - BoardLattice::STEP * row + BoardLattice::CELL_SIZE / 2;
        const uint32_t pixel = image->mBits[y * 800 + x];
        const int red = static_cast<int>(pixel >> 16 & 0xFF);
        const int green = static_cast<int>(pixel >> 8 & 0xFF);
        const int blue = static_cast<int>(pixel & 0xFF);
        // Grey means nearly equal channels: 120, 110, 100 gives 10 + 10 = 20 and passes. Black
        // would pass as well, so the next check asks for some brightness.
        EXPECT_LT(std::abs(red - green) + std::abs(green - blue), 40) << std::hex << pixel;
        EXPECT_GT(green, 60) << std::hex << pixel;
    }

    // A plain file stands where the picture's folder should be, so the path can't be created and
    // the run must end with status 1.
    std::ofstream(mFolder.Path() / "file") << "not a folder";
    EXPECT_EQ(RunProgram("--level 3 1 --picture " + ShellQuoted(mFolder.Path() / "file" / "board.tga")), 1);
    EXPECT_NE(mErr.find("cannot write"), std::string::npos) << mErr;
}

// Status 2 is for a command line that can't be understood, 1 for a level file that can't be used.
// In both cases the reason goes to the error output and the normal output stays empty.
TEST_F(BoardSimProgramTest, BadCommandLinesAndUnreadableLevelsFailClearly)
{
    struct Case
    {
        std::string arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"", 2, "usage: boardsim"},
        {"--level 1", 2, "usage: boardsim"},
        {"--level 1 1 --runs many", 2, "--runs many"},
        {"--all --level 2 2", 2, "usage: boardsim"},
        {"--levels " + ShellQuoted(mFolder.Path() / "missing.def") + " --level 1 1", 1, "missing.def"},
        {"--levels " + ShellQuoted(WriteLevels("# no level here\n")) + " --all", 1, "levels.def"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(RunProgram(c.arguments), c.status);
        EXPECT_NE(mErr.find(c.message), std::string::npos) << mErr;
        EXPECT_EQ(mOut, "");
    }
}

} // namespace
