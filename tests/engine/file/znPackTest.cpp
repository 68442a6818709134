/*
 * Pins down the pack format at the level of single records, names and whole directories. The
 * scramble tests encode a record, compare stored bytes with hand-worked ones and decode it again
 * under the same index. The directory tests take a good pack as bytes, spoil one thing in it,
 * write it to disk and pass the stream to znPackReadDirectory. A refused pack must give an error
 * text and a directory count of zero, so that no half-read directory is used.
 */
#include "engine/file/znPack.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "tests/engine/file/PackFixture.h"

namespace
{

znPackEntry LevelEntry()
{
    znPackEntry entry;
    // The bytes behind the name must be zero, because the expected values for the padding are
    // worked out from NUL.
    memset(&entry, 0, sizeof(entry));
    strcpy(entry.name, "data\\level.def");
    entry.size = 6;
    // 224 is where data starts in a pack of two entries: 8 header bytes and two records of 108.
    entry.offset = 224;
    return entry;
}

// Stored bytes worked out by hand from the rule: byte j of record i is XORed
// with (j XOR i). Offsets where j + i and j XOR i differ are among them, so
// an adding scramble fails too.
TEST(znPackScrambleTest, StoredBytesMatchHandWorkedVector)
{
    struct Case
    {
        int32_t index;
        int byte;
        uint8_t stored;
    };
    const Case cases[] = {
        {0, 0, 0x64},     // 'd' ^ 0
        {0, 1, 0x60},     // 'a' ^ 1
        {1, 0, 0x65},     // 'd' ^ 1
        {1, 1, 0x61},     // 'a' ^ 0
        {0, 50, 0x32},    // padding NUL ^ 50
        {5, 20, 0x11},    // NUL ^ (20 ^ 5)
        {3, 100, 0x61},   // size low byte 6 ^ (100 ^ 3 = 0x67)
        {3, 101, 0x66},   // size byte 1 is 0; 101 ^ 3 = 0x66 (101 + 3 would be 0x68)
        {3, 104, 0x8B},   // offset low byte 0xE0 ^ (104 ^ 3 = 0x6B)
        {127, 107, 0x14}, // offset high byte 0 ^ (107 ^ 127)
    };
    // The same plain record is encoded under several indexes, which shows that the position in the
    // directory is part of the scramble.
    for (const Case& c : cases)
    {
        uint8_t record[PACK_ENTRY_SIZE];
        znPackEncodeEntry(LevelEntry(), c.index, record);
        EXPECT_EQ(record[c.byte], c.stored) << "entry " << c.index << " byte " << c.byte;

        znPackEntry back;
        // XOR with the same value twice cancels out, so decoding needs the very index used for
        // encoding.
        ASSERT_TRUE(znPackDecodeEntry(record, c.index, back));
        EXPECT_STREQ(back.name, "data\\level.def");
        EXPECT_EQ(back.size, 6);
        EXPECT_EQ(back.offset, 224);
    }
}

TEST(znPackScrambleTest, DecodeRefusesUnterminatedNameAndNegativeFields)
{
    znPackEntry bad = LevelEntry();
    // Fills the whole field, leaving no NUL in it. Encoding accepts this without complaint; the
    // check is up to the decoder.
    memset(bad.name, 'x', sizeof(bad.name));
    uint8_t record[PACK_ENTRY_SIZE];
    znPackEncodeEntry(bad, 2, record);
    znPackEntry out;
    EXPECT_FALSE(znPackDecodeEntry(record, 2, out));
    EXPECT_EQ(out.name[PACK_NAME_SIZE - 1], 0) << "a refused name is still terminated";

    // Starting again from a good entry keeps one bad field per check, so a refusal can have only
    // one cause.
    bad = LevelEntry();
    bad.size = -1;
    znPackEncodeEntry(bad, 2, record);
    EXPECT_FALSE(znPackDecodeEntry(record, 2, out));

    bad = LevelEntry();
    bad.offset = INT32_MIN;
    znPackEncodeEntry(bad, 2, record);
    EXPECT_FALSE(znPackDecodeEntry(record, 2, out));
}

TEST(znPackNamesTest, CompareIgnoresAsciiCaseOnly)
{
    EXPECT_TRUE(znPackNamesEqual("data\\level.def", "DATA\\LEVEL.DEF"));
    EXPECT_TRUE(znPackNamesEqual("", ""));
    // Both orders are tried, because a compare that stops at the end of one argument would accept
    // a prefix on one side only.
    EXPECT_FALSE(znPackNamesEqual("data\\level.def", "data\\level.de"));
    EXPECT_FALSE(znPackNamesEqual("data\\level.de", "data\\level.def"));
    EXPECT_FALSE(znPackNamesEqual("data\\level.def", "data/level.def"));
    // 0xC9 and 0xE9 differ by 0x20, just as 'I' and 'i' do, so folding that bit without checking
    // for a letter would make them equal.
    EXPECT_FALSE(znPackNamesEqual("\xC9t\xE9", "\xE9t\xE9")) << "bytes above 127 are not letters here";
}

class znPackDirectoryTest : public PackFixture
{
protected:
    // A good pack of two entries ("data\level.def" 6 bytes at 224, "b" 3
    // bytes at 230), as bytes to spoil.
    std::string GoodPack()
    {
        return ReadBytes(WritePack("good.pak", {{"data\\level.def", "a\r\nb\r\n"}, {"b", "xyz"}}));
    }

    // Rewrites field bytes of record index with the plain value, scrambled
    // the way the reader expects.
    static void PatchRecord(std::string& pack, int32_t index, size_t field, uint32_t value)
    {
        // Skips the header and the records before this one. For value 231 at field 104 of record
        // 1, the low byte 0xE7 is XORed with 104 ^ 1 = 0x69 and stored as 0x8E.
        const size_t base = PACK_HEADER_SIZE + PACK_ENTRY_SIZE * size_t(index);
        for (int b = 0; b < 4; ++b)
        {
            const size_t j = field + size_t(b);
            pack[base + j] = char(((value >> (8 * b)) & 0xFF) ^ ((j ^ size_t(index)) & 0xFF));
        }
    }

    bool Read(const std::string& bytes, std::string& error)
    {
        WriteBytes("spoilt.pak", bytes);
        FILE* const stream = fopen(PathOf("spoilt.pak").c_str(), "rb");
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function returns
        // bool.
        EXPECT_NE(stream, nullptr);
        // The member is reused from call to call, so what a refused read leaves in it can be
        // checked afterwards.
        const bool good = znPackReadDirectory(stream, directory, error);
        fclose(stream);
        return good;
    }

    znPackDirectory directory;
};

TEST_F(znPackDirectoryTest, GoodPackReadsWhole)
{
    std::string error;
    ASSERT_TRUE(Read(GoodPack(), error)) << error;
    EXPECT_EQ(directory.headerWord, 0x12345678);
    ASSERT_EQ(directory.count, 2);
    EXPECT_STREQ(directory.entries[1].name, "b");
    EXPECT_EQ(directory.entries[1].size, 3);
    // The first entry's 6 bytes start at 224, so the next data begins at 230 and the file ends at
    // 233.
    EXPECT_EQ(directory.entries[1].offset, 230);
}

TEST_F(znPackDirectoryTest, MalformedPacksAreRefusedWhole)
{
    struct Case
    {
        const char* what;
        void (*spoil)(std::string& pack);
    };
    // Fields 100 and 104 of a record are its size and offset. Moving "b" to 231 makes its 3 bytes
    // end at 234, one past the file. A count of 3 asks for a third record where only 9 data bytes
    // remain.
    const Case cases[] = {
        {"count 129", [](std::string& p) { PutLe32(p, 4, 129); }},
        {"count -1", [](std::string& p) { PutLe32(p, 4, 0xFFFFFFFFu); }},
        {"count 3, two records", [](std::string& p) { PutLe32(p, 4, 3); }},
        {"header cut short", [](std::string& p) { p.resize(6); }},
        {"directory cut short", [](std::string& p) { p.resize(PACK_HEADER_SIZE + PACK_ENTRY_SIZE + 50); }},
        {"data cut short", [](std::string& p) { p.resize(p.size() - 1); }},
        {"unterminated name",
         [](std::string& p)
         {
             for (size_t j = 0; j < size_t(PACK_NAME_SIZE); ++j)
             {
                 // Stores 'q' scrambled for record 1, so the decoded name is 100 times 'q' with no
                 // NUL.
                 p[PACK_HEADER_SIZE + PACK_ENTRY_SIZE + j] = char('q' ^ (j ^ 1));
             }
         }},
        {"negative size", [](std::string& p) { PatchRecord(p, 1, 100, 0xFFFFFFFEu); }},
        {"negative offset", [](std::string& p) { PatchRecord(p, 0, 104, 0x80000000u); }},
        {"offset beyond the file", [](std::string& p) { PatchRecord(p, 1, 104, 231); }},
        // 0x7FFFFFF0 + 0x7FFFFFF0 wraps negative in 32 bits.
        {"offset + size wraps in 32 bits",
         [](std::string& p)
         {
             PatchRecord(p, 1, 100, 0x7FFFFFF0u);
             PatchRecord(p, 1, 104, 0x7FFFFFF0u);
         }},
    };
    for (const Case& c : cases)
    {
        std::string pack = GoodPack();
        c.spoil(pack);
        std::string error;
        // A value that no read here produces, so the zero below must come from the refused read
        // itself.
        directory.count = 77;
        EXPECT_FALSE(Read(pack, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(directory.count, 0) << c.what;
    }
}

TEST_F(znPackDirectoryTest, EmptyAndFullPacksAreAccepted)
{
    std::string error;
    ASSERT_TRUE(Read(ReadBytes(WritePack("empty.pak", {})), error)) << error;
    EXPECT_EQ(directory.count, 0);

    std::vector<RawPackEntry> entries;
    for (int i = 0; i < PACK_MAX_ENTRIES; ++i)
    {
        // Sizes run 0, 1, 2 and round again, which mixes empty entries in. Entry 127 gets 127 % 3
        // = 1 byte.
        entries.push_back({"f" + std::to_string(i), std::string(size_t(i % 3), char('a' + i % 26))});
    }
    ASSERT_TRUE(Read(ReadBytes(WritePack("full.pak", entries)), error)) << error;
    ASSERT_EQ(directory.count, PACK_MAX_ENTRIES);
    EXPECT_STREQ(directory.entries[127].name, "f127");
    EXPECT_EQ(directory.entries[127].size, 1);
}

} // namespace
