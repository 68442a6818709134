/*
 * Runs a test kernel through start-up and shut-down in a directory of its own and checks what
 * becomes of save.dat, save.dat.bak and data/version.txt. The save tests hand the kernel a block
 * through EnableSaving before Start, since Start fills that block in place and Term or WriteSave
 * scrambles it back out to the file. Expected file contents come from Scrambled, which is checked
 * first against a fixed key stream. Failures are staged through a write hook and log text is
 * caught by an output capture, both shared state that the fixture resets after each test.
 */
#include <algorithm>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/kernel/znModuleManager.h"
#include "platform/win32/internal/AtomicWriteHook.h"
#include "platform/win32/internal/DebugOutputCapture.h"
#include "tests/engine/kernel/KernelFakes.h"
#include "tests/engine/sys/TraceFile.h"
#include "tests/support/TempDir.h"

namespace
{

typedef std::vector<uint8_t> Bytes;

// Byte i is seed + 7 * i cut to 8 bits: with seed 1 the block starts 1, 8, 15, and byte 37 is 260
// - 256 = 4. Two blocks with different seeds differ at each index, so a mix-up between an old and
// a new save can't pass unnoticed.
Bytes Pattern(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; i++)
    {
        bytes[i] = uint8_t(seed + i * 7);
    }
    return bytes;
}

// Built from a range and not from a C string, so zero bytes inside a block don't cut the text
// short.
std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Serves both ways: scrambling a scrambled block gives the plain one back. The output has the same
// size as the input, which is why a save's file size can be compared with the block size.
Bytes Scrambled(const Bytes& block)
{
    Bytes out(block.size());
    znModuleManager::ScrambleSave(block.data(), out.data(), int32_t(block.size()));
    return out;
}

TEST(znSaveScrambleTest, MatchesTheFixedKeyStreamAndUndoesItself)
{
    // A zero block shows the key stream itself. From i = 50 on, 5 x (i + 2)
    // no longer fits a byte and only its low 8 bits count.
    const Bytes expected = {
        0x37, 0x24, 0x38, 0x33, 0x29, 0x1E, 0x03, 0x01, 0x18, 0x00, 0x01, 0x6A, 0x6A, 0x61, 0x67,
        0x68, 0x71, 0x73, 0x4E, 0x5E, 0x53, 0x58, 0x54, 0x57, 0xB5, 0xBA, 0xA7, 0xBD, 0xBC, 0xAC,
        0x9D, 0x8E, 0x86, 0x85, 0x83, 0x84, 0x95, 0xEF, 0xE2, 0xFA, 0xEF, 0xFC, 0xF0, 0xCB, 0xD1,
        0xD6, 0xDB, 0xD9, 0xD0, 0xC8, 0x39, 0x22, 0x22, 0x39, 0x2F, 0x20, 0x09, 0x0B, 0x06, 0x06,
    };
    EXPECT_EQ(Scrambled(Bytes(expected.size(), 0)), expected);

    // 4332 bytes runs far past the 60 listed above, so the round trip also covers indices where
    // the arithmetic has wrapped many times.
    const Bytes block = Pattern(4332, 3);
    EXPECT_EQ(Scrambled(Scrambled(block)), block);
}

// Stand-ins for a full disk at the rename of an atomic write.
bool FailEveryWrite(const std::string&)
{
    return false;
}

// The hook sees the temporary file's path, and false makes that write fail. A path such as
// save.dat.bak.9.77.tmp contains the searched text and passes; save.dat.123.0.tmp doesn't and
// fails. The dot after bak ties the match to temporary names of the copy.
bool FailTheSaveOnly(const std::string& tempPath)
{
    return tempPath.find("save.dat.bak.") != std::string::npos;
}

// Fixture for the save tests. Each one starts in a fresh directory, so a save exists there only if
// the test or a kernel it ran has written it.
class znSaveFileTest : public ::testing::Test
{
protected:
    static constexpr size_t kSize = 120;

    void TearDown() override
    {
        // Hook and capture outlive a test body unless reset. A capture may hold a reference to a
        // local string of that body, so it must be gone before anything else logs.
        Platform::SetAtomicWriteHook(nullptr);
        Platform::SetDebugOutputCapture(nullptr);
    }

    // What a kernel with the given defaults reads at start-up.
    Bytes ReadAtStart(const Bytes& defaults)
    {
        Journal journal;
        TestKernel kernel(journal);
        Bytes block = defaults;
        kernel.EnableSaving(block.data(), int32_t(block.size()));
        // There is no Term after this, so the helper reads without writing: a test can call it and
        // still find the files as they were.
        kernel.Start();
        return block;
    }

    // Start-up and shut-down of a kernel whose game changed its block to
    // `played` in between.
    Bytes RunOnce(const Bytes& defaults, const Bytes& played)
    {
        Journal journal;
        TestKernel kernel(journal);
        Bytes block = defaults;
        kernel.EnableSaving(block.data(), int32_t(block.size()));
        kernel.Start();
        const Bytes loaded = block;
        // The kernel kept the block's address from EnableSaving, so the new contents must go into
        // the same storage. Callers pass `played` in the size of `defaults`; a larger one would
        // make the vector reallocate and leave the kernel with a stale pointer.
        block = played;
        kernel.Term();
        return loaded;
    }

    // Built before the test body runs, so relative names such as save.dat resolve inside it.
    TempDir mDir{TempDir::Enter::Yes};
};

TEST_F(znSaveFileTest, WrittenAtTermAndReadBackAtStart)
{
    const Bytes defaults(kSize, 0xEE);
    const Bytes played = Pattern(kSize, 1);
    RunOnce(defaults, played);
    EXPECT_EQ(ReadWholeFile("save.dat"), AsText(Scrambled(played)));
    EXPECT_EQ(ReadAtStart(defaults), played);
    // With no save present at the first start there was nothing unread to protect, hence no copy.
    EXPECT_FALSE(std::filesystem::exists("save.dat.bak"));
}

// A start without a file is no error and doesn't create one either; writing waits for Term or
// WriteSave.
TEST_F(znSaveFileTest, MissingSaveKeepsDefaults)
{
    const Bytes defaults = Pattern(kSize, 9);
    EXPECT_EQ(ReadAtStart(defaults), defaults);
    EXPECT_FALSE(std::filesystem::exists("save.dat"));
}

TEST_F(znSaveFileTest, SaveOfAnotherSizeIsIgnoredAndKeptAsideBeforeTheNextWrite)
{
    // An empty file, one byte short, one byte long and a whole multiple: 0, 119, 121 and 360
    // against a block of 120. Being close or divisible is not enough, the size must match exactly.
    const size_t sizes[] = {0, kSize - 1, kSize + 1, 3 * kSize};
    for (const size_t size : sizes)
    {
        SCOPED_TRACE(size);
        // Drops the copy left by the previous round, so the one checked below must stem from this
        // round.
        std::filesystem::remove("save.dat.bak");
        const std::string old = AsText(Pattern(size, 5));
        WriteWholeFile("save.dat", old);

        const Bytes defaults(kSize, 0x11);
        const Bytes played = Pattern(kSize, 2);
        EXPECT_EQ(RunOnce(defaults, played), defaults);
        EXPECT_EQ(ReadWholeFile("save.dat"), AsText(Scrambled(played)));
        // The copy holds the old bytes as they were, neither unscrambled nor cut to the block
        // size.
        EXPECT_EQ(ReadWholeFile("save.dat.bak"), old);

        // A good save is not set aside again.
        RunOnce(defaults, Pattern(kSize, 4));
        // The second run could load its save, so it overwrites save.dat without touching the copy.
        // Were the copy renewed on each write, the unread save would be lost here.
        EXPECT_EQ(ReadWholeFile("save.dat.bak"), old);
        EXPECT_EQ(ReadAtStart(defaults), Pattern(kSize, 4));
    }
}

// However far the write gets, the unread save stays in place until the new
// one has replaced it, and is kept aside before the same run's next write.
TEST_F(znSaveFileTest, FailedWriteOverAnUnreadSaveKeepsItInPlace)
{
    struct Case
    {
        const char* what;
        Platform::AtomicWriteHook hook;
        bool keptAside;
    };
    const Case cases[] = {
        {"the copy aside fails too", FailEveryWrite, false},
        {"the copy aside is made", FailTheSaveOnly, true},
    };
    // 123 bytes against a block of 120, so Start ignores the file and the kernel has to remember
    // that it is unread.
    const std::string old = AsText(Pattern(kSize + 3, 5));
    const Bytes defaults(kSize, 0x11);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("save.dat.bak");
        WriteWholeFile("save.dat", old);
        Journal journal;
        TestKernel kernel(journal);
        Bytes block = defaults;
        kernel.EnableSaving(block.data(), int32_t(block.size()));
        kernel.Start();
        const Bytes played = Pattern(kSize, 2);
        // Copied element by element into the existing storage, as the kernel still points at it.
        std::copy(played.begin(), played.end(), block.begin());
        Platform::SetAtomicWriteHook(c.hook);
        // Called directly instead of through Term to see the result and to be able to try again
        // with the same kernel.
        EXPECT_FALSE(kernel.WriteSave());
        Platform::SetAtomicWriteHook(nullptr);
        EXPECT_EQ(ReadWholeFile("save.dat"), old);
        EXPECT_EQ(std::filesystem::exists("save.dat.bak"), c.keptAside);

        // The retry must succeed from either state. If the first attempt made no copy, this one
        // makes it before replacing save.dat; if it did, the copy must still hold the old bytes
        // and not be overwritten with something newer.
        EXPECT_TRUE(kernel.WriteSave());
        EXPECT_EQ(ReadWholeFile("save.dat.bak"), old);
        EXPECT_EQ(ReadAtStart(defaults), played);
    }
}

// A write killed before its rename leaves a temporary file; the next start,
// the only writer then, clears away those of the save and its copy only.
TEST_F(znSaveFileTest, StartClearsAwayTemporaryFilesOfKilledWrites)
{
    const std::vector<std::string> stale = {"save.dat.123.0.tmp", "save.dat.bak.9.77.tmp"};
    // The first belongs to another file. The second starts like a save's temporary file but has a
    // letter where the stale names have a number, so matching on prefix and suffix alone would
    // delete too much.
    const std::vector<std::string> kept = {"other.dat.1.2.tmp", "save.dat.x.2.tmp"};
    for (const std::string& name : stale)
    {
        WriteWholeFile(name, "half");
    }
    for (const std::string& name : kept)
    {
        WriteWholeFile(name, "keep");
    }
    ReadAtStart(Bytes(kSize, 0));
    for (const std::string& name : stale)
    {
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
    for (const std::string& name : kept)
    {
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
    }
}

// The two limits differ by one: a block is written below 8192 bytes but read up to and including
// 8192. At 8192 a run therefore leaves no file, yet a file of that size put there by hand is
// loaded.
TEST_F(znSaveFileTest, BlocksOf8192BytesOrMoreAreNotWrittenAndOver8192NotRead)
{
    struct Case
    {
        size_t size;
        bool written;
        bool read;
    };
    const Case cases[] = {{1, true, true}, {8191, true, true}, {8192, false, true}, {9000, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        // Without this the file of the previous round would count as written by this one.
        std::filesystem::remove("save.dat");
        const Bytes defaults(c.size, 0x22);
        const Bytes played = Pattern(c.size, 6);
        RunOnce(defaults, played);
        EXPECT_EQ(std::filesystem::exists("save.dat"), c.written);

        // A file of the right size is not read past the 8192-byte buffer.
        WriteWholeFile("save.dat", AsText(Scrambled(played)));
        EXPECT_EQ(ReadAtStart(defaults), c.read ? played : defaults);
    }
}

TEST_F(znSaveFileTest, FailedWriteLeavesTheOldSaveAndIsLogged)
{
    const Bytes defaults(kSize, 0);
    const Bytes first = Pattern(kSize, 1);
    RunOnce(defaults, first);

    std::string logged;
    // The lambda refers to the local `logged`, which stays valid for the runs below; TearDown
    // removes the capture.
    Platform::SetDebugOutputCapture([&](const char* text) { logged += text; });
    // A crash after the new file is written and before it replaces the old.
    Platform::SetAtomicWriteHook([](const std::string&) { return false; });
    RunOnce(defaults, Pattern(kSize, 8));

    EXPECT_EQ(ReadWholeFile("save.dat"), AsText(Scrambled(first)));
    EXPECT_NE(logged.find("save.dat"), std::string::npos) << logged;
    // The hook is still set, which does no harm because this helper only reads.
    EXPECT_EQ(ReadAtStart(defaults), first);
}

TEST_F(znSaveFileTest, EachWriteIsTracedAsOkOrFailed)
{
    TraceFile trace;
    const Bytes defaults(kSize, 0);
    RunOnce(defaults, Pattern(kSize, 1));
    // Swallows the message that the failed write below logs.
    Platform::SetDebugOutputCapture([](const char*) {});
    Platform::SetAtomicWriteHook([](const std::string&) { return false; });
    RunOnce(defaults, Pattern(kSize, 2));
    Platform::SetAtomicWriteHook(nullptr);
    Journal journal;
    TestKernel savingOff(journal);
    // Term with saving off must add no line, so the trace ends with the two entries of the runs
    // above.
    savingOff.Term();
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"save ok", "save failed"}));
}

TEST_F(znSaveFileTest, SavingOffTouchesNothing)
{
    WriteWholeFile("save.dat", AsText(Pattern(kSize, 3)));
    Journal journal;
    TestKernel kernel(journal);
    Bytes block(kSize, 0x33);
    kernel.Start();
    kernel.Term();
    EXPECT_EQ(block, Bytes(kSize, 0x33));
    EXPECT_EQ(ReadWholeFile("save.dat"), AsText(Pattern(kSize, 3)));
    // A null block is refused even with a valid size: saving stays off, and WriteSave reports
    // false instead of reading through the pointer.
    kernel.EnableSaving(nullptr, int32_t(kSize));
    EXPECT_FALSE(kernel.mSavingEnabled);
    EXPECT_FALSE(kernel.WriteSave());
}

class znVersionFileTest : public ::testing::Test
{
protected:
    TempDir mDir{TempDir::Enter::Yes};
};

// Number and text are read independently. A first line that is no number gives 0 but the second
// line still counts, and a number too large stops at INT_MAX. A present file without a second line
// gives an empty text, whereas a missing file leaves "none" in place.
TEST_F(znVersionFileTest, ReadsNumberAndTextOrKeepsDefaults)
{
    struct Case
    {
        const char* name;
        bool present;
        std::string content;
        int32_t version;
        std::string text;
    };
    const Case cases[] = {
        {"CR LF", true, "42\r\nBeta 3\r\n", 42, "Beta 3"},
        {"LF, no final line end", true, "7\n1.0.2", 7, "1.0.2"},
        {"number only", true, "12\n", 12, ""},
        {"not a number", true, "abc\nx\n", 0, "x"},
        {"out of int range", true, "99999999999999\nbig\n", INT_MAX, "big"},
        {"missing", false, "", 0, "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes the folder too, so the missing case really has nothing to find and the other
        // rounds don't see an earlier file.
        std::filesystem::remove_all("data");
        if (c.present)
        {
            WriteWholeFile("data/version.txt", c.content);
        }
        Journal journal;
        TestKernel kernel(journal);
        kernel.LoadResources();
        EXPECT_EQ(kernel.mVersion, c.version);
        EXPECT_EQ(std::string(kernel.mVersionText), c.text);
    }
}

// 600 characters don't fit. The result must stay below VERSION_TEXT_SIZE to leave room for the
// terminating zero, keep at least 250 characters, and hold nothing but the letters from the file.
TEST_F(znVersionFileTest, LongTextIsCutToTheBuffer)
{
    WriteWholeFile("data/version.txt", "3\n" + std::string(600, 'v') + "\n");
    Journal journal;
    TestKernel kernel(journal);
    kernel.ReadVersion();
    EXPECT_EQ(kernel.mVersion, 3);
    const std::string text = kernel.mVersionText;
    EXPECT_GE(text.size(), 250u);
    EXPECT_LT(text.size(), size_t(znModuleManager::VERSION_TEXT_SIZE));
    EXPECT_EQ(text.find_first_not_of('v'), std::string::npos);
}

} // namespace
