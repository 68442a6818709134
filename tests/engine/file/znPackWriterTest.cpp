/*
 * Follows packs from a folder of files through znPackBuildFile, and back to files through
 * znPackExtract. The main test closes the circle: the extracted files must build an identical
 * pack, and znFile must read the same bytes from it. The others cover what has to be refused,
 * which duplicate is written and which leftovers are cleared away. Refusals are checked on disk as
 * well as by return value, since a failed run must not leave a pack or extracted files behind.
 */
#include "engine/file/znPackWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/znFile.h"
#include "engine/file/znPackReader.h"
#include "platform/win32/PathLookup.h"
#include "tests/engine/file/PackFixture.h"

namespace
{

class znPackWriterTest : public PackFixture
{
protected:
    // name as stored, folder path below root, bytes.
    struct Source
    {
        const char* name;
        const char* path;
        std::string bytes;
    };

    // The order counts, because tests match directory index i with element i. The last path
    // differs in case from its name, so the builder has to find it regardless of case. Its bytes
    // start with NUL, hence the explicit length, and include CR, LF and 0x1A, which text-mode
    // streams may alter.
    std::vector<Source> Sources() const
    {
        return {
            {"data\\level.def", "data/level.def", "1 2 3\r\nL\r\n"},
            {"data\\itf\\Main.itf", "data/itf/Main.itf", "button\n"},
            {"empty.txt", "empty.txt", ""},
            {"img\\block.tga", "IMG/Block.TGA", std::string("\0\r\n\x1A\xFF\r", 6)},
        };
    }

    std::vector<std::string> WriteRoot(const std::string& root) const
    {
        std::vector<std::string> names;
        for (const Source& s : Sources())
        {
            WriteBytes(root + "/" + s.path, s.bytes);
            names.push_back(s.name);
        }
        return names;
    }
};

TEST_F(znPackWriterTest, BuildListExtractRoundTripIsByteExact)
{
    const std::vector<std::string> names = WriteRoot("root");
    std::string error;
    ASSERT_TRUE(znPackBuildFile(PathOf("first.pak").c_str(), PathOf("root").c_str(), names, error)) << error;

    // The directory: names as given, data back to back behind it.
    const std::unique_ptr<znPackDirectory> directory(new znPackDirectory);
    ASSERT_TRUE(znPackReadFileDirectory(PathOf("first.pak").c_str(), *directory, error)) << error;
    ASSERT_EQ(directory->count, 4);
    // Data starts at 8 + 4 * 108 = 440. With sizes 10, 7, 0 and 6 the offsets are 440, 450, 457
    // and 457: the empty file takes no room and shares its offset with the next entry.
    int32_t offset = PACK_HEADER_SIZE + 4 * PACK_ENTRY_SIZE;
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(directory->entries[i].name, names[size_t(i)].c_str());
        EXPECT_EQ(directory->entries[i].offset, offset);
        EXPECT_EQ(directory->entries[i].size, int32_t(Sources()[size_t(i)].bytes.size()));
        offset += directory->entries[i].size;
    }
    // The running offset ends at 463, which must be the file's length, so no padding or trailer
    // follows the data.
    EXPECT_EQ(int64_t(ReadBytes(PathOf("first.pak")).size()), offset);

    // Extracted files hold the bytes; building from them gives the same pack.
    std::vector<std::string> notes;
    ASSERT_TRUE(znPackExtract(PathOf("first.pak").c_str(), PathOf("out").c_str(), notes, error)) << error;
    EXPECT_TRUE(notes.empty());
    for (const Source& s : Sources())
    {
        // Stored names use '\\', so the path is resolved to the real file before reading.
        EXPECT_EQ(ReadBytes(Platform::ResolvePath(PathOf("out") + "\\" + s.name)), s.bytes) << s.name;
    }
    // Uses the same names in the same order; another order would change the directory and the data
    // offsets, and the packs would differ.
    ASSERT_TRUE(znPackBuildFile(PathOf("second.pak").c_str(), PathOf("out").c_str(), names, error)) << error;
    EXPECT_EQ(ReadBytes(PathOf("second.pak")), ReadBytes(PathOf("first.pak")));

    // And the engine reads the same bytes from it.
    znFile file;
    ASSERT_TRUE(file.OpenPack(PathOf("first.pak").c_str()));
    znFileHandle handle;
    // Upper case here against the lower-case stored name, so the engine's own lookup is part of
    // the round trip.
    ASSERT_TRUE(file.OpenRead(handle, "IMG\\BLOCK.TGA"));
    std::string bytes(size_t(file.Size(handle)), '\0');
    ASSERT_EQ(file.Read(bytes.data(), int32_t(bytes.size()), handle), 1);
    EXPECT_EQ(bytes, Sources()[3].bytes);
}

TEST_F(znPackWriterTest, BuildAndExtractClearAwayWhatAKilledRunLeft)
{
    const std::vector<std::string> names = WriteRoot("root");
    // Leftovers are known by the target's name followed by two numbers and ".tmp". The ".bak" file
    // shares the start of that name but must survive.
    WriteBytes("krv.pak.4242.7.tmp", "half a pack");
    WriteBytes("krv.pak.bak", "kept");
    // This one lies in the output folder next to empty.txt, so it is the extraction that has to
    // remove it, not the build.
    WriteBytes("out/empty.txt.4242.8.tmp", "half a file");
    std::string error;
    ASSERT_TRUE(znPackBuildFile(PathOf("krv.pak").c_str(), PathOf("root").c_str(), names, error)) << error;
    std::vector<std::string> notes;
    ASSERT_TRUE(znPackExtract(PathOf("krv.pak").c_str(), PathOf("out").c_str(), notes, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(PathOf("krv.pak.4242.7.tmp")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("out/empty.txt.4242.8.tmp")));
    EXPECT_EQ(ReadBytes(PathOf("krv.pak.bak")), "kept");
}

TEST_F(znPackWriterTest, BadNameListsAreRefusedAndLeaveNoPack)
{
    WriteRoot("root");
    // The files behind the refused names really exist, here and outside the root, so the refusal
    // must come from the name and not from a failed open.
    WriteBytes("root/save.dat", "progress");
    WriteBytes("root/data/SAVE.DAT", "progress");
    WriteBytes("outside.txt", "secret");
    std::vector<std::string> many;
    // One file more than a pack may hold; dropping the last name further down gives the largest
    // list that is accepted.
    for (int i = 0; i < 129; ++i)
    {
        const std::string name = "f" + std::to_string(i);
        WriteBytes("root/" + name, "x");
        many.push_back(name);
    }
    const std::string name99(99, 'n');
    const std::string name100(100, 'n');
    WriteBytes("root/" + name100, "x");

    struct Case
    {
        const char* what;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"129 entries", many},
        {"100 characters", {name100}},
        {"same name but for case", {"data\\level.def", "DATA\\Level.DEF"}},
        {"save.dat", {"save.dat"}},
        {"save.dat in a folder, other case", {"data\\level.def", "data\\Save.Dat"}},
        {"'/' between folders", {"data/level.def"}},
        {"leaves the root", {"..\\outside.txt"}},
        {"leading '\\'", {"\\data\\level.def"}},
        {"empty folder", {"data\\\\level.def"}},
        {"empty name", {""}},
        {"missing file", {"data\\nothere.def"}},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(znPackBuildFile(PathOf("bad.pak").c_str(), PathOf("root").c_str(), c.names, error))
            << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // A refusal must not leave even an empty or partial pack under the target name.
        EXPECT_FALSE(std::filesystem::exists(PathOf("bad.pak"))) << c.what;
    }

    // The limits themselves are fine.
    std::string error;
    many.pop_back();
    EXPECT_TRUE(znPackBuildFile(PathOf("128.pak").c_str(), PathOf("root").c_str(), many, error)) << error;
    // 99 characters and the closing NUL fill the 100-byte name field exactly, so 100 characters
    // are one too many.
    EXPECT_TRUE(znPackCheckName(name99, error)) << error;
    // The reserved name has to match the whole last part of the path; beginning with it is not
    // enough.
    EXPECT_TRUE(znPackCheckName("data\\save.dat.txt", error)) << error;
}

TEST_F(znPackWriterTest, NameListFileSkipsBlanksAndComments)
{
    WriteBytes("names.txt", "# content\r\ndata\\level.def\r\n\r\nempty.txt\n  spaced\nlast");
    // The entry already present shows that names are appended and the list is not cleared.
    std::vector<std::string> names{"given"};
    std::string error;
    ASSERT_TRUE(znPackReadNameList(PathOf("names.txt").c_str(), names, error)) << error;
    // Both line endings work and the last line needs none. Leading spaces are kept as part of the
    // name.
    EXPECT_EQ(names, (std::vector<std::string>{"given", "data\\level.def", "empty.txt", "  spaced", "last"}));
    EXPECT_FALSE(znPackReadNameList(PathOf("none.txt").c_str(), names, error));
}

TEST_F(znPackWriterTest, ExtractRefusesNamesLeavingTheFolder)
{
    const char* const names[] = {"..\\escaped.txt", "\\abs.txt", "a/../../escaped.txt", "c:x"};
    for (const char* name : names)
    {
        // The good entry comes first, so an extractor that checked names while writing would
        // already have created fine.txt before it met the bad one.
        WritePack("evil.pak", {{"fine.txt", "f"}, {name, "evil"}});
        std::vector<std::string> notes;
        std::string error;
        EXPECT_FALSE(znPackExtract(PathOf("evil.pak").c_str(), PathOf("out").c_str(), notes, error)) << name;
        EXPECT_FALSE(std::filesystem::exists(PathOf("escaped.txt"))) << name;
        EXPECT_FALSE(std::filesystem::exists(PathOf("out/fine.txt"))) << "refused before writing: " << name;
    }
}

TEST_F(znPackWriterTest, ExtractWritesTheDuplicateTheGameReads)
{
    // A lookup without regard to case finds entry 0, so that is the one to write. On a disk that
    // ignores case, writing the second as well would replace the first.
    WritePack("dup.pak", {{"a.txt", "first"}, {"A.TXT", "second"}});
    std::vector<std::string> notes;
    std::string error;
    ASSERT_TRUE(znPackExtract(PathOf("dup.pak").c_str(), PathOf("out").c_str(), notes, error)) << error;
    EXPECT_EQ(ReadBytes(PathOf("out/a.txt")), "first");
    EXPECT_FALSE(std::filesystem::exists(PathOf("out/A.TXT")));
    // The skipped duplicate is reported in a note while the extraction still succeeds.
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(znPackWriterTest, MalformedPacksFailToListAndExtract)
{
    WriteRoot("root");
    std::string error;
    ASSERT_TRUE(
        znPackBuildFile(PathOf("good.pak").c_str(), PathOf("root").c_str(), {"data\\level.def"}, error));
    const std::string good = ReadBytes(PathOf("good.pak"));
    const std::unique_ptr<znPackDirectory> directory(new znPackDirectory);
    // The cuts fall before the first byte, inside the header, inside the first record (bytes 8 to
    // 115) and one byte short of the full data.
    for (size_t length : {size_t(0), size_t(3), size_t(60), good.size() - 1})
    {
        WriteBytes("cut.pak", good.substr(0, length));
        std::vector<std::string> notes;
        EXPECT_FALSE(znPackReadFileDirectory(PathOf("cut.pak").c_str(), *directory, error)) << length;
        EXPECT_FALSE(znPackExtract(PathOf("cut.pak").c_str(), PathOf("out").c_str(), notes, error)) << length;
        // The directory has to be read and accepted before the output folder is created.
        EXPECT_FALSE(std::filesystem::exists(PathOf("out"))) << length;
    }
    EXPECT_FALSE(znPackReadFileDirectory(PathOf("none.pak").c_str(), *directory, error));
}

} // namespace
