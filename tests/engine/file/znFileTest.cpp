/*
 * Checks how znFile finds, opens, reads and writes through znFileHandle, both for entries of a
 * pack and for loose files on disk. A test writes its packs and files into the fixture's scratch
 * folder, calls OpenPack to load a directory, then opens handles by name and reads until Eof. A
 * handle carries the kind and position of what it opened, while the directory belongs to the
 * znFile, so a later OpenPack changes what names resolve to. Loops that wait for Eof carry a cap,
 * so a reader that misses the end fails the test instead of hanging it.
 */
#include "engine/file/znFile.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "tests/engine/file/PackFixture.h"

namespace
{

// Checked while compiling, so a handle that became copyable stops the build before a test could
// run.
static_assert(!std::is_copy_constructible_v<znFileHandle>, "a copy would close the stream twice");
static_assert(!std::is_copy_assignable_v<znFileHandle>, "a copy would close the stream twice");

// gtest builds a new fixture object for each test, so file starts without a pack every time and a
// test has to call OpenPack before it looks up entries.
class znFileTest : public PackFixture
{
protected:
    // Reads the way the engine's text readers do: one buffer, ReadLine until
    // Eof. Returns every line as read, empty ones included.
    std::vector<std::string> ReadAllLines(const std::string& name, bool& opened)
    {
        std::vector<std::string> lines;
        znFileHandle handle;
        // The result goes out through opened because an empty list is also the right answer for an
        // empty entry; callers must look at opened first.
        opened = file.OpenRead(handle, name.c_str());
        if (!opened)
        {
            return lines;
        }
        char buffer[64];
        // A ReadLine that leaves the buffer alone at the end would add "stale" to the list, where
        // a loose file is expected to add an empty line.
        strcpy(buffer, "stale");
        // The longest case has three lines and a loose file may add one, so 20 turns are ample.
        for (int guard = 0; !file.Eof(handle) && guard < 20; ++guard)
        {
            file.ReadLine(buffer, sizeof(buffer), handle);
            lines.push_back(buffer);
        }
        return lines;
    }

    // Everything an open entry gives, a line or a byte at a time, until Eof;
    // a reader that never sees Eof gives up after limit reads.
    std::string ReadUntilEof(znFileHandle& handle, bool byLines, int limit)
    {
        std::string all;
        // A read that yields nothing still counts towards limit, which is what ends the loop when
        // Eof stays false.
        for (int reads = 0; !file.Eof(handle) && reads < limit; ++reads)
        {
            // Eight bytes just hold the longest line read here, "second\n", with its NUL. Zeroing
            // it on each turn keeps the append below well defined even if ReadLine wrote nothing.
            char buffer[8] = {};
            if (byLines)
            {
                file.ReadLine(buffer, sizeof(buffer), handle);
                all += buffer;
            }
            else if (file.Read(buffer, 1, handle) == 1)
            {
                all += buffer[0];
            }
        }
        return all;
    }

    znFile file;
};

TEST_F(znFileTest, LookupIgnoresCaseAndFirstDuplicateWins)
{
    // Entries 0 and 2 differ only in case. Both stay in the directory, so the count is 3, but a
    // lookup must stop at index 0.
    ASSERT_TRUE(file.OpenPack(
        WritePack("krv.pak", {{"data\\level.def", "first"}, {"other", "-"}, {"DATA\\Level.Def", "second"}})
            .c_str()));
    EXPECT_EQ(file.GetEntryCount(), 3);
    EXPECT_EQ(file.FindEntry("DATA\\LEVEL.DEF"), 0);
    EXPECT_EQ(file.FindEntry("data\\level.def"), 0);
    // Case is folded but separators are not, and a name that is merely a prefix of a stored one is
    // no match either.
    EXPECT_EQ(file.FindEntry("data/level.def"), -1);
    EXPECT_EQ(file.FindEntry("data\\level"), -1);
    EXPECT_EQ(file.FindEntry(nullptr), -1);

    znFileHandle handle;
    ASSERT_TRUE(file.OpenRead(handle, "Data\\LEVEL.def"));
    EXPECT_EQ(handle.GetKind(), znFileHandle::KIND_PACK);
    EXPECT_EQ(handle.GetEntryIndex(), 0);
    // "first" has 5 bytes and "second" has 6, so the size alone tells which duplicate was opened.
    ASSERT_EQ(file.Size(handle), 5);
    char bytes[5];
    // Read answers 1 for a block read whole, not the number of bytes.
    ASSERT_EQ(file.Read(bytes, 5, handle), 1);
    EXPECT_EQ(std::string(bytes, 5), "first");
    EXPECT_TRUE(file.Eof(handle));
}

// Each text is the entry under test; a second entry follows it in the pack,
// so a reader that runs past the entry's end picks up "NEXT".
TEST_F(znFileTest, LinesReadExactlyFromPackAndLooseFile)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    // A CR is dropped only when an LF follows it directly: "a\rb\r\n" gives "a\rb\n". In "a\r" the
    // CR is the entry's last byte, so it stays, and the byte after it belongs to the next entry.
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a\n", "b\n"}},
        {"bare LF", "a\nb\n", {"a\n", "b\n"}},
        {"no final LF", "a\nb", {"a\n", "b"}},
        {"mixed, blank line", "one\r\n\ntwo\n", {"one\n", "\n", "two\n"}},
        {"lone CR kept", "a\rb\r\n", {"a\rb\n"}},
        {"CR at the very end", "a\r", {"a\r"}},
        {"level table tail", "1 2 3\r\nL", {"1 2 3\n", "L"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
    {
        // The same znFile takes a new pack on each turn, so this also relies on OpenPack replacing
        // the directory of the turn before.
        ASSERT_TRUE(file.OpenPack(WritePack("krv.pak", {{"text", c.text}, {"next", "NEXT\r\n"}}).c_str()));
        bool opened = false;
        const std::vector<std::string> packed = ReadAllLines("TEXT", opened);
        ASSERT_TRUE(opened) << c.what;
        // A pack entry knows its size: Eof comes right after the last line.
        EXPECT_EQ(packed, c.lines) << c.what << " (packed)";

        WriteBytes("loose.txt", c.text);
        std::vector<std::string> loose = ReadAllLines(PathOf("loose.txt"), opened);
        ASSERT_TRUE(opened) << c.what;
        // A loose file learns of its end only by reading past it, which
        // gives one empty line, never the previous line again.
        if (loose.size() == c.lines.size() + 1)
        {
            // With "a\nb\n" the stream has not met its end after "b\n", so one more ReadLine runs
            // and gives "". The empty file likewise gives one "" against no expected lines.
            EXPECT_EQ(loose.back(), "") << c.what << " (loose)";
            loose.pop_back();
        }
        EXPECT_EQ(loose, c.lines) << c.what << " (loose)";
    }
}

TEST_F(znFileTest, LineLimitSplitsLongLinesWithoutLosingBytes)
{
    ASSERT_TRUE(file.OpenPack(WritePack("krv.pak", {{"long", "abcdef\r\n"}, {"next", "NEXT"}}).c_str()));
    znFileHandle handle;
    ASSERT_TRUE(file.OpenRead(handle, "long"));
    // Room for three characters and the NUL. "abcdef\r\n" comes as "abc", then "def", and the CR
    // LF left over still turns into a single "\n" on the third read.
    char buffer[4];
    std::vector<std::string> parts;
    for (int guard = 0; !file.Eof(handle) && guard < 10; ++guard)
    {
        file.ReadLine(buffer, sizeof(buffer), handle);
        parts.push_back(buffer);
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"abc", "def", "\n"}));
}

TEST_F(znFileTest, ReadStopsAtEntryEndLikeAShortRead)
{
    ASSERT_TRUE(file.OpenPack(WritePack("krv.pak", {{"hello", "hello"}, {"next", "WORLD"}}).c_str()));
    znFileHandle handle;
    ASSERT_TRUE(file.OpenRead(handle, "hello"));
    char bytes[9];
    // The filler shows how far a read wrote: a byte that is still '#' was not touched.
    memset(bytes, '#', sizeof(bytes));
    EXPECT_EQ(file.Read(bytes, 2, handle), 1);
    EXPECT_FALSE(file.Eof(handle));
    // The first read took "he", so 8 bytes are asked for and 3 remain. The result is 0 because the
    // block is incomplete, yet "llo" is delivered. The six '#' after it prove that nothing of
    // "WORLD" came along.
    EXPECT_EQ(file.Read(bytes, 8, handle), 0) << "only 3 bytes are left";
    EXPECT_EQ(std::string(bytes, 9), "llo######");
    EXPECT_TRUE(file.Eof(handle));
    EXPECT_EQ(file.Read(bytes, 1, handle), 0);
    char line[8];
    strcpy(line, "stale");
    // At the end ReadLine has to empty the buffer, otherwise a caller would take the previous line
    // for a new one.
    file.ReadLine(line, sizeof(line), handle);
    EXPECT_STREQ(line, "");
}

// The pack cut short after its directory was read (rebuilt or truncated
// meanwhile): what is left of the entry is read, and then the entry ends.
TEST_F(znFileTest, EntryCutAfterOpenPackEndsWhereItsBytesDo)
{
    struct Case
    {
        const char* what;
        // Bytes of entry data left after the cut; the header and the directory stay whole.
        size_t kept;
        bool openedBeforeCut;
        bool byLines;
    };
    const Case cases[] = {
        {"lines, cut inside, opened before", 8, true, true},
        {"lines, cut inside, opened after", 8, false, true},
        {"lines, nothing left", 0, false, true},
        {"bytes, cut inside, opened before", 8, true, false},
        {"bytes, nothing left, opened before", 0, true, false},
    };
    const std::string text = "first\nsecond\nthird\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string pack = WritePack("krv.pak", {{"text", text}});
        ASSERT_TRUE(file.OpenPack(pack.c_str()));
        znFileHandle handle;
        // Exactly one of the two asserts around the cut opens the handle, since the other stops at
        // its first operand.
        ASSERT_TRUE(!c.openedBeforeCut || file.OpenRead(handle, "text"));
        std::filesystem::resize_file(pack, PACK_HEADER_SIZE + PACK_ENTRY_SIZE + c.kept);
        // The directory in memory still gives the entry 19 bytes, so opening must succeed even
        // when none of them are left on disk.
        ASSERT_TRUE(c.openedBeforeCut || file.OpenRead(handle, "text"));

        // Keeping 8 bytes leaves "first\nse": one full line and a broken one. The limit of 100 is
        // well above the 19 bytes of the whole text, so it cannot cut a correct read short.
        EXPECT_EQ(ReadUntilEof(handle, c.byLines, 100), text.substr(0, c.kept));
        EXPECT_TRUE(file.Eof(handle)) << "a loop until Eof would never end";
    }
}

TEST_F(znFileTest, SeveralEntriesOpenAtOnceKeepTheirOwnPlace)
{
    ASSERT_TRUE(file.OpenPack(WritePack("krv.pak", {{"a", "1\n2\n"}, {"b", "x\ny\n"}}).c_str()));
    znFileHandle first;
    znFileHandle second;
    ASSERT_TRUE(file.OpenRead(first, "a"));
    ASSERT_TRUE(file.OpenRead(second, "b"));
    char line[8];
    // The reads alternate on purpose: if both handles shared one position, the third read would
    // not return "2\n".
    file.ReadLine(line, sizeof(line), first);
    EXPECT_STREQ(line, "1\n");
    file.ReadLine(line, sizeof(line), second);
    EXPECT_STREQ(line, "x\n");
    file.ReadLine(line, sizeof(line), first);
    EXPECT_STREQ(line, "2\n");
    EXPECT_TRUE(file.Eof(first));
    EXPECT_FALSE(file.Eof(second));
}

TEST_F(znFileTest, WithoutAPackEveryFileIsLoose)
{
    // A missing pack is reported but leaves the object usable, and names then go straight to the
    // disk.
    EXPECT_FALSE(file.OpenPack(PathOf("missing.pak").c_str()));
    EXPECT_EQ(file.GetEntryCount(), 0);
    WriteBytes("Data/Level.def", "x\r\n");
    znFileHandle handle;
    // Windows-style name in another case, resolved on disk.
    ASSERT_TRUE(file.OpenRead(handle, (dir + "\\DATA\\level.DEF").c_str()));
    EXPECT_EQ(handle.GetKind(), znFileHandle::KIND_LOOSE);
    EXPECT_EQ(handle.GetEntryIndex(), -1);
    // Size counts raw bytes, so the CR that ReadLine would drop is included.
    EXPECT_EQ(file.Size(handle), 3);
    // The handle still holds the file opened above. A failed open must leave it closed, not
    // attached to that earlier file.
    EXPECT_FALSE(file.OpenRead(handle, PathOf("nowhere.txt").c_str()));
    EXPECT_TRUE(handle.IsClosed());

    // A folder may open as a stream but never reads: a loop until Eof ends.
    if (file.OpenRead(handle, PathOf("Data").c_str()))
    {
        char line[8];
        file.ReadLine(line, sizeof(line), handle);
        EXPECT_STREQ(line, "");
        EXPECT_TRUE(file.Eof(handle));
    }
}

TEST_F(znFileTest, RefusedPackKeepsDirectoryAndLooseFiles)
{
    ASSERT_TRUE(file.OpenPack(WritePack("good.pak", {{"kept", "from the pack"}}).c_str()));
    std::string bad = ReadBytes(WritePack("bad.pak", {{"new", "n"}}));
    // Offset 4 is the count. 129 is one above the limit, while the record itself stays good, so
    // the count alone causes the refusal.
    PutLe32(bad, 4, 129);
    WriteBytes("bad.pak", bad);
    EXPECT_FALSE(file.OpenPack(PathOf("bad.pak").c_str()));
    // The new directory must be accepted before it replaces the old one; otherwise a refused pack
    // would also take away the entries already in use.
    EXPECT_EQ(file.GetEntryCount(), 1);
    EXPECT_EQ(file.FindEntry("kept"), 0);
    EXPECT_EQ(file.FindEntry("new"), -1);

    znFile fresh;
    EXPECT_FALSE(fresh.OpenPack(PathOf("bad.pak").c_str()));
    EXPECT_EQ(fresh.GetEntryCount(), 0);
    WriteBytes("loose.txt", "still here");
    znFileHandle handle;
    EXPECT_TRUE(fresh.OpenRead(handle, PathOf("loose.txt").c_str()));

    // An overlong path and a null one are answered with false like other failures, and callers
    // need no check of their own.
    const std::string tooLong(300, 'p');
    EXPECT_FALSE(fresh.OpenPack(tooLong.c_str()));
    EXPECT_FALSE(fresh.OpenPack(nullptr));
}

TEST_F(znFileTest, PackRemovedAfterOpeningFailsTheEntryOnly)
{
    ASSERT_TRUE(file.OpenPack(WritePack("krv.pak", {{"gone", "g"}}).c_str()));
    // The directory is in memory, so the name is still found. The failure comes from opening the
    // pack file again for the entry.
    std::remove(PathOf("krv.pak").c_str());
    znFileHandle handle;
    EXPECT_FALSE(file.OpenRead(handle, "gone"));
    EXPECT_TRUE(handle.IsClosed());
}

TEST_F(znFileTest, WritingGoesToLooseFilesOnly)
{
    znFileHandle handle;
    ASSERT_TRUE(file.OpenWrite(handle, PathOf("out.bin").c_str()));
    // The length is passed in, so the NUL in the middle is written like other bytes and "c" still
    // follows it.
    EXPECT_TRUE(file.Write("ab\0c", 4, handle));
    // Closing has to come before ReadBytes, since written bytes may still sit in the stream's
    // buffer.
    file.Close(handle);
    EXPECT_TRUE(handle.IsClosed());
    EXPECT_EQ(ReadBytes(PathOf("out.bin")), std::string("ab\0c", 4));

    ASSERT_TRUE(file.OpenPack(WritePack("krv.pak", {{"entry", "e"}}).c_str()));
    ASSERT_TRUE(file.OpenRead(handle, "entry"));
    EXPECT_FALSE(file.Write("zz", 2, handle)) << "the pack itself must never be written";
    file.Close(handle);
    EXPECT_EQ(ReadBytes(PathOf("krv.pak")).substr(PACK_HEADER_SIZE + PACK_ENTRY_SIZE), "e");

    EXPECT_FALSE(file.Write("x", 1, handle)) << "closed";
    // OpenWrite creates a file but not the folders above it.
    EXPECT_FALSE(file.OpenWrite(handle, PathOf("no/such/folder/f").c_str()));
}

TEST_F(znFileTest, HandleOpensThroughTheGlobalFile)
{
    WriteBytes("plain.txt", "p");
    {
        // The inner scope matters: the handle is destroyed at its end, before w.txt is read back
        // below.
        znFileHandle handle;
        ASSERT_TRUE(handle.Open(PathOf("w.txt").c_str(), true));
        EXPECT_TRUE(gFile.Write("w", 1, handle));
        // Reopening closes the file it had first.
        ASSERT_TRUE(handle.Open(PathOf("plain.txt").c_str(), false));
        char byte = 0;
        EXPECT_EQ(gFile.Read(&byte, 1, handle), 1);
        EXPECT_EQ(byte, 'p');
    }
    // Its destructor closed (and so flushed) the written file.
    EXPECT_EQ(ReadBytes(PathOf("w.txt")), "w");
    EXPECT_STREQ(gFile.GetName(), "znFile");
}

// The loading thread opens the pack while the main thread reads from it: an
// entry opened meanwhile comes whole from one pack or the other, never the
// name from one directory with the place from the other.
TEST_F(znFileTest, EntriesOpenedDuringOpenPackComeFromOnePack)
{
    // Old entries hold one byte and new ones two, so a name paired with the other pack's place
    // shows up in the size or in the data.
    std::vector<RawPackEntry> oldEntries;
    std::vector<RawPackEntry> newEntries;
    for (int i = 0; i < 100; ++i)
    {
        oldEntries.push_back({"old" + std::to_string(i), "o"});
        newEntries.push_back({"new" + std::to_string(i), "nn"});
    }
    const std::string oldPack = WritePack("old.pak", oldEntries);
    const std::string newPack = WritePack("new.pak", newEntries);
    ASSERT_TRUE(file.OpenPack(oldPack.c_str()));
    std::thread loader(
        [&]
        {
            // Even turns load the new pack and odd turns the old one, so turn 19 leaves the old
            // pack in place.
            for (int i = 0; i < 20; ++i)
            {
                file.OpenPack((i % 2 == 0 ? newPack : oldPack).c_str());
            }
        });
    // Mismatches are counted, not asserted, inside the loop: a failing ASSERT would return with
    // loader still joinable, and destroying such a thread ends the whole process.
    int torn = 0;
    for (int i = 0; i < 500; ++i)
    {
        const int32_t count = file.GetEntryCount();
        if (count != 0 && count != 100)
        {
            ++torn;
        }
        const std::string name = (i % 2 == 0 ? "old" : "new") + std::to_string(i % 100);
        znFileHandle handle;
        // A miss is no error here, since the name may belong to the pack that is not loaded at
        // that moment.
        if (file.OpenRead(handle, name.c_str()))
        {
            const std::string expected = i % 2 == 0 ? "o" : "nn";
            char bytes[4] = {};
            if (file.Size(handle) != int32_t(expected.size()) ||
                file.Read(bytes, int32_t(expected.size()), handle) != 1 || expected != bytes)
            {
                ++torn;
            }
        }
    }
    loader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(file.GetEntryCount(), 100);
}

} // namespace
