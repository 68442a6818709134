// The reply buffer fed as the transfer feeds it: chunks of exactly their own
// size, never terminated, so a read past one shows under ASan.

#include "engine/net/znNetBuffer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/znNetReply.h"

namespace
{

// Hands the bytes over in a heap block of exactly their size and returns the count the callback
// reports.
size_t Feed(znNetBuffer& buffer, const std::string& bytes)
{
    std::unique_ptr<char[]> chunk(new char[bytes.size()]);
    std::memcpy(chunk.get(), bytes.data(), bytes.size());
    return znNetBuffer::WriteCallback(chunk.get(), 1, bytes.size(), &buffer);
}

struct ChunkCase
{
    const char* name;
    int capacity;
    std::vector<std::string> chunks;
    std::string expected;
};

TEST(znNetBufferTest, ChunksAppendUpToTheCapacityAndStopAtANul)
{
    // The NUL case gives its length of 5 so that the string keeps the bytes behind the NUL: "ab"
    // is taken, "cd" dropped, and the next chunk still appends, giving "abef".
    const std::vector<ChunkCase> cases = {
        {"one chunk under", 16, {"+ok\n"}, "+ok\n"},
        {"chunks to exactly full", 8, {"abc", "defgh"}, "abcdefgh"},
        {"chunk past the end", 8, {"abcdef", "ghijkl"}, "abcdefgh"},
        {"chunks after full", 4, {"abcd", "efgh", "ij"}, "abcd"},
        {"40 bytes at 16", 16, {std::string(40, 'x')}, std::string(16, 'x')},
        {"nul inside", 16, {std::string("ab\0cd", 5), "ef"}, "abef"},
        {"capacity 0", 0, {"abc"}, ""},
    };
    for (const ChunkCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        znNetBuffer buffer;
        buffer.Reset(c.capacity);
        for (const std::string& chunk : c.chunks)
        {
            // The callback reports the whole chunk even where it kept part or none of it, as with
            // "ghijkl", of which only "gh" fits.
            EXPECT_EQ(Feed(buffer, chunk), chunk.size());
        }
        EXPECT_EQ(std::string(buffer.GetText()), c.expected);
        EXPECT_EQ(buffer.GetLength(), static_cast<int>(c.expected.size()));
    }
}

TEST(znNetBufferTest, AnEmptyChunkReturnsZero)
{
    znNetBuffer buffer;
    buffer.Reset(4);
    char none = 'x';
    // The byte behind the pointer must not be stored, as the count says there is none.
    EXPECT_EQ(znNetBuffer::WriteCallback(&none, 1, 0, &buffer), 0u);
    EXPECT_STREQ(buffer.GetText(), "");
}

TEST(znNetBufferTest, ResetEmptiesAndCopyKeepsToTheRecord)
{
    znNetBuffer buffer;
    buffer.Reset(8);
    Feed(buffer, "abcdefgh");
    buffer.Reset(8);
    Feed(buffer, "xyz");
    // Room for two characters and the terminator, matching the capacity of 2. The dashes make sure
    // that the terminator seen is one CopyTo wrote, and "xy" that nothing of the first fill came
    // through.
    char text[3] = {'-', '-', '-'};
    znNetReply reply{text, 2};
    buffer.CopyTo(&reply);
    EXPECT_STREQ(text, "xy");
}

} // namespace
