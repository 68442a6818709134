#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

#include "engine/kernel/znModuleManager.h"
#include "game/ProfileStore.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace
{

// Saves the store as the game does.
class SaveKernel : public znModuleManager
{
public:
    explicit SaveKernel(ProfileStore& store) { EnableSaving(store.GetBlock(), ProfileStore::SIZE); }
    znGameMode* CreateMode(int) override { return nullptr; }
};

struct DumpRun
{
    int status;
    std::string out;
    std::string err;
};

class SaveDumpTest : public ::testing::Test
{
protected:
    // savedump with its arguments, run by the shell in the scratch folder.
    DumpRun Run(const std::string& arguments) const
    {
        RunTool(ShellQuoted(SAVEDUMP_PROGRAM) + " " + arguments + " >out 2>err; echo $? >status");
        return {std::stoi(ReadWholeFile(dir.File("status"))), ReadWholeFile(dir.File("out")),
                ReadWholeFile(dir.File("err"))};
    }

    // The kernel's save.dat of the store, unscrambled again by savedump.
    DumpRun DumpOf(ProfileStore& store) const
    {
        EXPECT_TRUE(SaveKernel(store).WriteSave());
        return Run("save.dat");
    }

    TempDir dir{TempDir::Enter::Yes};
};

TEST_F(SaveDumpTest, PrintsWhatTheGameSaved)
{
    ProfileStore store;
    PlayerProfile kim = store.GetProfile(0);
    kim.SetName("Kim Lee");
    kim.SetBestQuickScore(1234);
    kim.SetUnendingTime(90.25f);
    kim.GetProgress().RecordResult(0, 0, 10);
    kim.GetProgress().RecordResult(0, 1, 20);
    kim.GetProgress().RecordResult(0, 1, 30);
    // Sixteen bytes fill the field with no end; control bytes come out
    // escaped, other bytes as they are.
    PlayerProfile odd = store.GetProfile(2);
    odd.SetName("Tab\tand\x1b[2J end!");
    odd.SetBestQuickScore(-5);
    for (int i = 0; i < 100; ++i)
    {
        odd.GetProgress().RecordResult(i / 10, i % 10, i);
    }
    store.SetCurrentProfileIndex(2);
    store.SetPlayTime(125.9f);
    store.GetLocalScores().Insert("Kim Lee", 1234, 0);
    store.GetLocalScores().Insert("\xe9t\xe9", 2000, 2);
    store.GetOnlineScores().Set(0, "Ann", 9000, 7);
    store.GetOnlineScores().Set(1, "Bo b", 8000, 0);
    store.SetOption(ProfileStore::MUSIC, false);
    store.SetOption(ProfileStore::FULL_SCREEN, true);

    std::string everyLevel = "levels 2";
    for (int i = 0; i < 100; ++i)
    {
        everyLevel +=
            " " + std::to_string(i / 10 + 1) + "-" + std::to_string(i % 10 + 1) + ":" + std::to_string(i);
    }

    const DumpRun run = DumpOf(store);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "profile 0 Kim Lee\n"
                       "best 0 1234\n"
                       "unending 0 90.25\n"
                       "done 0 2\n"
                       "levels 0 1-1:10 1-2:30\n"
                       "completed 0 3\n"
                       "profile 2 Tab\\x09and\\x1b[2J end!\n"
                       "best 2 -5\n"
                       "unending 2 0\n"
                       "done 2 100\n" +
                           everyLevel +
                           "\n"
                           "completed 2 100\n"
                           "current 2\n"
                           "playtime 125.9\n"
                           "local 0 \xe9t\xe9 2000 2\n"
                           "local 1 Kim Lee 1234 0\n"
                           "local 2  0 0\n"
                           "local 3  0 0\n"
                           "local 4  0 0\n"
                           "local 5  0 0\n"
                           "local 6  0 0\n"
                           "local 7  0 0\n"
                           "local 8  0 0\n"
                           "local 9  0 0\n"
                           "online 0 Ann 9000\n"
                           "online 1 Bo b 8000\n"
                           "online 2  0\n"
                           "online 3  0\n"
                           "online 4  0\n"
                           "online 5  0\n"
                           "online 6  0\n"
                           "online 7  0\n"
                           "online 8  0\n"
                           "online 9  0\n"
                           "options music 0 sound 1 hints 1 fullscreen 1\n");
}

TEST_F(SaveDumpTest, RefusesWhatTheGameWouldNotRead)
{
    ProfileStore store;
    ASSERT_TRUE(SaveKernel(store).WriteSave());
    const std::string save = ReadWholeFile(dir.File("save.dat"));
    WriteWholeFile(dir.File("empty.dat"), "");
    WriteWholeFile(dir.File("short.dat"), save.substr(0, save.size() - 1));
    WriteWholeFile(dir.File("long.dat"), save + "x");
    std::filesystem::create_directory(dir.File("folder"));

    const struct
    {
        std::string arguments;
        int status;
        std::string err;
    } cases[] = {
        {"missing.dat", 1, "savedump: missing.dat: No such file or directory\n"},
        {"empty.dat", 1, "savedump: empty.dat: only 0 bytes, a save is 4332: the game does not read it\n"},
        {"short.dat", 1, "savedump: short.dat: only 4331 bytes, a save is 4332: the game does not read it\n"},
        {"long.dat", 1,
         "savedump: long.dat: more than 4332 bytes, a save is 4332: the game does not read it\n"},
        {"folder", 1, "savedump: folder: Is a directory\n"},
        {"", 2, ""},
        {"save.dat save.dat", 2, ""},
        {"--write-all-done missing/save.dat", 1, "savedump: missing/save.dat: No such file or directory\n"},
        {"--write-all-done", 2, ""},
        {"--write-all-done save.dat ''", 2, ""},
        {"--write-all-done save.dat Ann Lee", 2, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const DumpRun run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        if (c.status == 1)
        {
            EXPECT_EQ(run.err, c.err);
        }
        else
        {
            EXPECT_NE(run.err.find("usage: savedump <save.dat>"), std::string::npos) << run.err;
        }
    }
}

// Read back by the game's kernel and by savedump itself: one profile, the
// current one, with every level done.
TEST_F(SaveDumpTest, WritesASaveWithEveryLevelDone)
{
    const struct
    {
        std::string arguments;
        std::string name;
    } cases[] = {
        {"'Ann Lee'", "Ann Lee"},
        {"", "Player"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DumpRun written = Run("--write-all-done save.dat " + c.arguments);
        EXPECT_EQ(written.status, 0);
        EXPECT_EQ(written.out + written.err, "");

        ProfileStore store;
        store.GetProfile(1).SetName("Stale");
        SaveKernel(store).ReadSave();
        PlayerProfile player = store.GetCurrentProfile();
        char name[SaveBytes::NAME_SIZE + 1];
        player.GetName(name);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(store.GetCurrentProfileIndex(), 0);
        EXPECT_TRUE(player.GetProgress().AllDone());
        EXPECT_FALSE(store.GetProfile(1).IsUsed());
        EXPECT_FALSE(store.GetProfile(2).IsUsed());

        const DumpRun run = Run("save.dat");
        EXPECT_EQ(run.status, 0);
        const std::string head =
            "profile 0 " + c.name + "\nbest 0 0\nunending 0 0\ndone 0 100\nlevels 0 1-1:1000 ";
        EXPECT_EQ(run.out.substr(0, head.size()), head);
        EXPECT_NE(run.out.find(" 10-10:1000\ncompleted 0 100\ncurrent 0\nplaytime 0\n"), std::string::npos);
        EXPECT_NE(run.out.find("options music 1 sound 1 hints 1 fullscreen 0\n"), std::string::npos);
    }
}

// Any bytes of a save's size are read as the game reads them: every line is
// there, in range, and nothing reaches the terminal raw.
TEST_F(SaveDumpTest, NoiseOfTheRightSizePrintsEveryLine)
{
    std::mt19937 random(17);
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE(round);
        std::string noise(ProfileStore::SIZE, '\0');
        for (char& c : noise)
        {
            c = char(random());
        }
        WriteWholeFile(dir.File("noise.dat"), noise);
        const DumpRun run = Run("noise.dat");
        ASSERT_EQ(run.status, 0) << run.err;

        std::istringstream lines(run.out);
        std::string line;
        std::string last;
        int count = 0;
        int profiles = 0;
        while (std::getline(lines, line))
        {
            ++count;
            last = line;
            profiles += line.rfind("profile ", 0) == 0 ? 1 : 0;
            for (const char c : line)
            {
                EXPECT_FALSE((unsigned char)c < 0x20 || c == 0x7F) << line;
            }
            if (line.rfind("current ", 0) == 0)
            {
                EXPECT_TRUE(line == "current 0" || line == "current 1" || line == "current 2") << line;
            }
            if (line.rfind("playtime ", 0) == 0 || line.rfind("unending ", 0) == 0)
            {
                const std::string seconds = line.substr(line.rfind(' ') + 1);
                EXPECT_EQ(seconds.find_first_not_of("0123456789."), std::string::npos) << line;
            }
        }
        EXPECT_EQ(count, 6 * profiles + 23) << run.out;
        EXPECT_EQ(last.rfind("options music ", 0), 0u) << last;
    }
}

} // namespace
