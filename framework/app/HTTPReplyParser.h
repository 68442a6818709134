#pragma once
// Reads an HTTP/1.x reply as its bytes arrive: the status line, the head's
// lines up to the empty one, then the body, whole to its Content-Length, in
// chunks, or up to the close. A reply that breaks the rules stops the reading
// and keeps the body that arrived.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tern
{

class HTTPReplyParser
{
public:
    HTTPReplyParser();

    void Feed(const char* bytes, size_t length);
    // Nothing more is wanted: the body is whole or the reply is malformed.
    bool IsComplete() const { return mPhase == PHASE_DONE; }
    // Once the reading ended, by completion or the close: the transfer's
    // result, done for a whole reply with status 200, not found for 404, a
    // bad reply otherwise.
    int32_t GetResult() const;
    const std::string& GetBody() const { return mBody; }

private:
    enum Phase
    {
        PHASE_STATUS,
        PHASE_HEAD,
        PHASE_BODY,
        PHASE_CHUNK_SIZE,
        PHASE_CHUNK_DATA,
        PHASE_CHUNK_END,
        PHASE_DONE
    };

    // Each takes what it can from the pending bytes; false when it needs more.
    bool Step();
    bool TakeLine(std::string* line);
    void ReadStatusLine(const std::string& line);
    void ReadHeadLine(const std::string& line);
    void StartBody();
    void ReadBody();
    void ReadChunkSize(const std::string& line);
    void ReadChunkData();
    bool ReadChunkEnd();
    void Fail();

    Phase mPhase;
    std::string mPending;
    size_t mPendingStart;
    std::string mBody;
    std::string mStatus;
    bool mChunked;
    bool mHasLength;
    uint64_t mLength;
    uint64_t mChunkLeft;
    bool mMalformed;
};

} // namespace Tern
