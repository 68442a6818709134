// Any bytes read as an HTTP reply, as a connection hands them over: in
// pieces of a size the input chooses, and whole. Both readings agree, the
// result is one a reply can give, the body holds no more than arrived, and
// bytes after the end change nothing.
//
// Byte 0 is the piece size less one; the rest is the reply.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "framework/app/HTTPReplyParser.h"
#include "framework/app/HTTPTransfer.h"
#include "fuzz/FuzzCheck.h"

using Tern::HTTPReplyParser;
using Tern::HTTPTransfer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    const size_t piece = static_cast<size_t>(data[0]) + 1;
    const char* const reply = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    HTTPReplyParser whole;
    whole.Feed(reply, length);
    HTTPReplyParser pieces;
    for (size_t at = 0; at < length; at += piece)
    {
        pieces.Feed(reply + at, std::min(piece, length - at));
    }
    FuzzCheck(whole.GetResult() == pieces.GetResult(), "the pieces give the result of the whole");
    FuzzCheck(whole.GetBody() == pieces.GetBody(), "the pieces give the body of the whole");
    FuzzCheck(whole.IsComplete() == pieces.IsComplete(), "the pieces end where the whole does");
    const int32_t result = whole.GetResult();
    FuzzCheck(result == HTTPTransfer::RESULT_DONE || result == HTTPTransfer::RESULT_NOT_FOUND ||
                  result == HTTPTransfer::RESULT_BAD_REPLY,
              "the result is done, not found or a bad reply");
    FuzzCheck(whole.GetBody().size() <= length, "the body holds no more than arrived");
    if (whole.IsComplete())
    {
        whole.Feed(reply, length);
        FuzzCheck(whole.GetBody() == pieces.GetBody() && whole.GetResult() == result,
                  "bytes after the end change nothing");
    }
    return 0;
}
