#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "tests/engine/file/PackFixture.h"
#include "tests/tools/ToolRun.h"

namespace
{

class KrvpakTest : public PackFixture
{
protected:
    // krvpak with its arguments, stdout and stderr kept in files of the
    // scratch folder.
    std::string Krvpak(const std::string& arguments) const
    {
        return ShellQuoted(KRVPAK_PROGRAM) + " " + arguments + " >" + ShellQuoted(PathOf("stdout")) + " 2>" +
               ShellQuoted(PathOf("stderr"));
    }

    std::string Extract(const std::string& pak) const
    {
        return Krvpak("extract " + ShellQuoted(PathOf(pak)) + " " + ShellQuoted(PathOf("out")));
    }

    std::set<std::string> FilesInOut() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(PathOf("out")))
        {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(KrvpakTest, ListAndMessagesEscapeControlBytes)
{
    WritePack("names.pak", {{"plain.txt", "1"},
                            {"title\x1b]0;owned\x07.txt", "22"},
                            {"clear\x1b[2J", ""},
                            {"c1\x9b"
                             "31m\x7f",
                             "4444"},
                            {"CLEAR\x1b[2j", "hidden"}});
    ASSERT_TRUE(RunTool(Krvpak("list " + ShellQuoted(PathOf("names.pak")))));
    EXPECT_EQ(ReadBytes(PathOf("stdout")), "         1        548 plain.txt\n"
                                           "         2        549 title\\x1b]0;owned\\x07.txt\n"
                                           "         0        551 clear\\x1b[2J\n"
                                           "         4        551 c1\\x9b31m\\x7f\n"
                                           "         6        555 CLEAR\\x1b[2j\n");

    // The note on the hidden duplicate names it too.
    ASSERT_TRUE(RunTool(Extract("names.pak")));
    const std::string notes = ReadBytes(PathOf("stderr"));
    EXPECT_NE(notes.find("\"CLEAR\\x1b[2j\""), std::string::npos) << notes;
    EXPECT_EQ(notes.find('\x1b'), std::string::npos) << notes;
}

TEST_F(KrvpakTest, InterruptedExtractLeavesNoHalfFile)
{
    const std::string big(1 << 20, 'b');
    WritePack("big.pak", {{"small.txt", "small"}, {"big.bin", big}});
    WriteBytes("out/big.bin", "the old file");

    // Refused: the work fails and nothing of the new file is left.
    EXPECT_FALSE(RunToolOnAFullDisk(Extract("big.pak"), OverCap::Refused));
    EXPECT_EQ(ReadBytes(PathOf("out/big.bin")), "the old file");
    EXPECT_EQ(FilesInOut(), (std::set<std::string>{"small.txt", "big.bin"}));

    // Killed: the old file stands; the temporary file left behind is
    // cleared by the next extract, which leaves none.
    EXPECT_FALSE(RunToolOnAFullDisk(Extract("big.pak"), OverCap::Killed));
    EXPECT_EQ(ReadBytes(PathOf("out/big.bin")), "the old file");
    ASSERT_TRUE(RunTool(Extract("big.pak")));
    EXPECT_EQ(ReadBytes(PathOf("out/big.bin")), big);
    EXPECT_EQ(FilesInOut(), (std::set<std::string>{"small.txt", "big.bin"}));
}

} // namespace
