/*
 * Feeds complete reply texts to the parser and checks the result, body and completeness it reports
 * once the input ends. The two helpers pass the same text in one piece and byte by byte, and both
 * must agree with the table, so no outcome may depend on where a network read happens to split. A
 * second test covers when the parser wants no more input, which is separate from whether the reply
 * was good.
 */
#include "framework/app/HTTPReplyParser.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/app/HTTPTransfer.h"

namespace
{

using Tern::HTTPReplyParser;
using Tern::HTTPTransfer;

// What the parser reports after the last byte. The result is the one that holds if the connection
// closes at that point; complete means that further bytes are not wanted.
struct Outcome
{
    int32_t result;
    std::string body;
    bool complete;
};

Outcome ParseWhole(const std::string& reply)
{
    HTTPReplyParser parser;
    parser.Feed(reply.data(), reply.size());
    return {parser.GetResult(), parser.GetBody(), parser.IsComplete()};
}

// A byte at a time: every state must carry over between reads.
Outcome ParseBytewise(const std::string& reply)
{
    // One parser takes all the bytes, so a status line, chunk size or line end is split at every
    // possible place.
    HTTPReplyParser parser;
    for (const char c : reply)
    {
        parser.Feed(&c, 1);
    }
    return {parser.GetResult(), parser.GetBody(), parser.IsComplete()};
}

// Each reply as it stands when the connection closes.
TEST(HTTPReplyParser, ReadsWellFormedAndMalformedReplies)
{
    struct Case
    {
        const char* name;
        std::string reply;
        int32_t result;
        const char* body;
    };
    const int32_t kDone = HTTPTransfer::RESULT_DONE;
    const int32_t kBad = HTTPTransfer::RESULT_BAD_REPLY;
    // "HTTP/1.0 200" has 12 characters, the least a status line may have. With a length, bytes
    // beyond it are dropped: "abcdef" with length 3 gives "abc". A chunk size is hexadecimal and
    // may have a space or an extension after it, so "A " means 10 bytes. Size 7fffffff is accepted
    // and its data kept, while 80000000 is refused before any data. A failed reply keeps the body
    // read so far.
    const Case cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", kDone, "abc"},
        {"shortest status line", "HTTP/1.0 200\r\ncontent-length:2\r\n\r\nab", kDone, "ab"},
        {"chunks",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n2;x=1\r\nef\r\n0\r\n\r\n", kDone,
         "abcdef"},
        {"chunked wins",
         "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: Chunked\r\n\r\nA "
         "\r\n0123456789\r\n0\r\n",
         kDone, "0123456789"},
        {"identity to the close", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\nall\r\nof it", kDone,
         "all\r\nof it"},
        {"404", "HTTP/1.1 404 Nope\r\n\r\ngone", HTTPTransfer::RESULT_NOT_FOUND, "gone"},
        {"500", "HTTP/1.1 500 Oops\r\n\r\n", kBad, ""},
        {"nothing", "", kBad, ""},
        {"no HTTP/1.", "HTTP/2.0 200 OK\r\n\r\nx", kBad, ""},
        {"status line of 11", "HTTP/1.1 20\r\n\r\nx", kBad, ""},
        {"head never ends", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n", kBad, ""},
        {"short of its length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", kBad, "abc"},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\nabc", kBad, ""},
        {"no last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n", kBad, "abcd"},
        {"chunk size not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\nzz\r\n", kBad,
         "ab"},
        {"empty chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n;x\r\n", kBad, ""},
        {"chunk of 2^31", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n80000000\r\nab", kBad, ""},
        {"chunk short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffff\r\nab", kBad, "ab"},
        {"chunk without its line end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n0\r\n\r\n", kBad, "ab"},
    };
    for (const Case& c : cases)
    {
        // Both ways of feeding have to meet the same expectations, including the partial bodies of
        // failed replies.
        for (const Outcome& outcome : {ParseWhole(c.reply), ParseBytewise(c.reply)})
        {
            EXPECT_EQ(outcome.result, c.result) << c.name;
            EXPECT_EQ(outcome.body, c.body) << c.name;
        }
    }
}

TEST(HTTPReplyParser, AWholeBodyOrAMalformedReplyWantsNoMore)
{
    EXPECT_TRUE(ParseWhole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nab").complete);
    // With length 0 the end of the head is also the end of the reply; no body byte has to arrive
    // first.
    EXPECT_TRUE(ParseWhole("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n").complete);
    // A bad first line settles the outcome, so complete is true although the result is a failure.
    EXPECT_TRUE(ParseWhole("garbage\r\n").complete);
    // Without a length or chunks only the close ends the body, so the parser keeps asking for more
    // however much it has.
    EXPECT_FALSE(ParseWhole("HTTP/1.1 200 OK\r\n\r\nuntil the close").complete);
    EXPECT_FALSE(ParseWhole("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nab").complete);
    // A line that never ends is not kept without bound.
    EXPECT_TRUE(ParseWhole("HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'a')).complete);
}

} // namespace
