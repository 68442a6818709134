/*
 * Exercises whole-file replacement on a real temporary folder, checking after a write, copy or
 * producer run both the target's bytes and the list of names left beside it. A process-wide hook,
 * called between writing the temporary file and renaming it over the target, lets a test refuse
 * the rename or end the process at that point. The fixture clears the hook after each test, since
 * one left in place would make later writes fail or exit. The last test crashes a forked child and
 * then inspects in the parent what the child left on disk.
 */
#include "platform/win32/AtomicFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/win32/internal/AtomicWriteHook.h"
#include "tests/support/TempDir.h"

namespace
{

namespace fs = std::filesystem;

// Differs from the 1 that the child exits with if the write returns, so the exit code proves that
// the hook was reached.
constexpr int kCrashExit = 77;

// Leaves through _Exit, which runs no destructors or exit handlers, so no cleanup code can remove
// the temporary file, much as in a real crash.
bool CrashBeforeRename(const std::string&)
{
    std::_Exit(kCrashExit);
}

// A false result vetoes the rename, and the write or copy then has to report failure and remove
// its temporary file.
bool RefuseRename(const std::string&)
{
    return false;
}

class AtomicFileTest : public ::testing::Test
{
protected:
    void TearDown() override { Platform::SetAtomicWriteHook(nullptr); }

    bool Write(const std::string& path, const std::string& bytes)
    {
        return Platform::WriteFileAtomically(path, bytes.data(), bytes.size());
    }

    // Directory iteration has no defined order, so the names are sorted to let tests compare them
    // with a fixed list.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mFolder))
        {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The three members are initialised in the order of declaration and build on one another: the
    // folder's text comes from mDir and the path from mFolder. Reordering them would read an
    // unconstructed member.
    const TempDir mDir;
    const std::string mFolder = mDir.Str();
    const std::string mPath = mFolder + "/save.dat";
};

TEST_F(AtomicFileTest, EachWriteReplacesTheWholeFile)
{
    // The long text comes before the short one so that overwriting in place without truncation
    // would show. The third has its length of 12 spelled out, because without it the string would
    // end at the leading zero byte. The last one checks that a write of zero bytes still replaces
    // the file.
    const std::string versions[] = {
        "the first version, long enough to leave a tail behind",
        "short",
        std::string("\0zero\0bytes\xff", 12),
        "",
    };
    for (const std::string& bytes : versions)
    {
        ASSERT_TRUE(Write(mPath, bytes));
        EXPECT_EQ(ReadWholeFile(mPath), bytes);
        EXPECT_EQ(Entries(), std::vector<std::string>{"save.dat"});
    }
}

TEST_F(AtomicFileTest, CopyReplacesTheTargetWithTheWholeSourceOrNothing)
{
    std::string source(200000, '\0');
    for (size_t i = 0; i < source.size(); ++i)
    {
        // i * 7 alone repeats after 256 bytes; adding i / 251 shifts the pattern, so byte 0 is 0
        // but byte 256 is 1792 + 1, which is 1 in eight bits. A block that is copied twice or out
        // of place therefore shows up.
        source[i] = char(i * 7 + i / 251);
    }
    const std::string sourcePath = mFolder + "/source.dat";
    ASSERT_TRUE(Write(sourcePath, source));
    ASSERT_TRUE(Write(mPath, "old"));

    ASSERT_TRUE(Platform::CopyFileAtomically(sourcePath, mPath));
    EXPECT_EQ(ReadWholeFile(mPath), source);
    EXPECT_FALSE(Platform::CopyFileAtomically(mFolder + "/missing.dat", mPath));
    EXPECT_EQ(ReadWholeFile(mPath), source);
    Platform::SetAtomicWriteHook(RefuseRename);
    // With the rename refused, neither other.dat nor a temporary file may remain, which the
    // listing below confirms.
    EXPECT_FALSE(Platform::CopyFileAtomically(sourcePath, mFolder + "/other.dat"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save.dat", "source.dat"}));
}

TEST_F(AtomicFileTest, PiecesReplaceTheTargetOnlyWhenTheProducerFinishes)
{
    ASSERT_TRUE(Write(mPath, "old"));
    // Makes a producer that hands over two pieces and then reports the given result. With false
    // both pieces have already been accepted, so the failure comes at the last possible moment and
    // the old file must still survive.
    const auto pieces = [](bool finish)
    {
        return [finish](const Platform::AtomicFileSink& out)
        { return out("first ", 6) && out("second", 6) && finish; };
    };
    EXPECT_FALSE(Platform::WriteFileAtomically(mPath, pieces(false)));
    EXPECT_EQ(ReadWholeFile(mPath), "old");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save.dat"}));
    // An empty function counts as a failed write instead of being called, which would throw
    // std::bad_function_call.
    EXPECT_FALSE(
        Platform::WriteFileAtomically(mPath, std::function<bool(const Platform::AtomicFileSink&)>()));
    ASSERT_TRUE(Platform::WriteFileAtomically(mPath, pieces(true)));
    EXPECT_EQ(ReadWholeFile(mPath), "first second");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save.dat"}));
}

TEST_F(AtomicFileTest, KeepsThePermissionBitsOfTheFileItReplaces)
{
    ASSERT_TRUE(Write(mPath, "one"));
    // The replacement is a new file, so these bits survive only if the write copies them from the
    // old one.
    fs::permissions(mPath, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Write(mPath, "two"));
    EXPECT_EQ(fs::status(mPath).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    fs::create_directory(mFolder + "/folder");
    // The file inside lets the loop check that a refused write to the folder leaves its contents
    // alone.
    std::ofstream(mFolder + "/folder/inside") << "x";
    ASSERT_TRUE(Write(mPath, "old"));

    struct Case
    {
        const char* what;
        std::string path;
        const void* data;
        size_t size;
        Platform::AtomicWriteHook hook;
    };
    const Case cases[] = {
        {"rename refused", mPath, "new", 3, RefuseRename},
        {"target is a folder", mFolder + "/folder", "new", 3, nullptr},
        {"folder missing", mFolder + "/missing/save.dat", "new", 3, nullptr},
        {"no data", mPath, nullptr, 3, nullptr},
        {"no name", "", "new", 3, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Platform::SetAtomicWriteHook(c.hook);
        EXPECT_FALSE(Platform::WriteFileAtomically(c.path, c.data, c.size));
        // Cleared within the loop so that a refusing hook can't be the reason why a later case
        // fails.
        Platform::SetAtomicWriteHook(nullptr);
        EXPECT_EQ(ReadWholeFile(mPath), "old");
        EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "save.dat"}));
        EXPECT_EQ(ReadWholeFile(mFolder + "/folder/inside"), "x");
    }
}

// Forks a child that dies between the write and the rename; named so that it
// runs before any test starts threads.
using AtomicFileDeathTest = AtomicFileTest;

TEST_F(AtomicFileDeathTest, CrashBeforeRenameKeepsTheOldFile)
{
    ASSERT_TRUE(Write(mPath, "old"));
    // The statement runs in the child, but its file changes land in the folder that the parent
    // reads afterwards. The empty pattern accepts whatever the child prints on stderr.
    EXPECT_EXIT(
        {
            Platform::SetAtomicWriteHook(CrashBeforeRename);
            Write(mPath, "new");
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(kCrashExit), "");

    EXPECT_EQ(ReadWholeFile(mPath), "old");
    std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The temporary file's name is up to the writer, so it is found as the entry that is not the
    // target. Its full content shows that the data was written before the hook ran.
    const std::string leftover = entries[0] == "save.dat" ? entries[1] : entries[0];
    EXPECT_EQ(ReadWholeFile(mFolder + "/" + leftover), "new");

    // The next write neither trips over the leftover nor reads it.
    ASSERT_TRUE(Write(mPath, "newer"));
    EXPECT_EQ(ReadWholeFile(mPath), "newer");

    // Only temporary files of this very name are swept away.
    const std::vector<std::string> keep = {"other.dat.1.2.tmp", "save.dat", "save.dat.1.tmp", "save.dat.bak",
                                           "save.dat.x.2.tmp"};
    for (const std::string& name : keep)
    {
        // The target is listed because it must survive the sweep, but writing the marker text to
        // it would destroy the "newer" checked at the end.
        if (name != "save.dat")
        {
            std::ofstream(mFolder + "/" + name) << "keep";
        }
    }
    Platform::RemoveStaleTempFiles(mPath);
    // The comparison works because keep is already written in sorted order, as Entries returns it.
    EXPECT_EQ(Entries(), keep);
    EXPECT_EQ(ReadWholeFile(mPath), "newer");
}

} // namespace
