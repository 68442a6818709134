/*
 * Turns the bytes of a reply into a status, a body and a result code, however the bytes were split
 * between calls. Feed adds to one pending buffer and runs Step until the phase is done or more
 * bytes are needed; what is consumed is marked by moving mPendingStart. The phases go from status
 * line to head to body, and a chunked body circles through size, data and end until a zero size.
 * GetResult judges the phase that was reached, so it has a meaning once the caller stops feeding.
 */
#include "framework/app/HTTPReplyParser.h"

#include <cctype>

#include "framework/app/HTTPTransfer.h"

namespace Tern
{

namespace
{

// A head line or chunk size line longer than this is taken as malformed,
// so a reply without line ends cannot grow the pending bytes without end.
const size_t kMaxLineLength = 65536;
// "HTTP/1.1 200" is 12 characters: eight of version, a space, three digits. A line this long makes
// the substr at kStatusStart stay in range.
const size_t kShortestStatusLine = 12;
const size_t kStatusStart = 9;
const size_t kStatusLength = 3;
const uint64_t kChunkSizeLimit = uint64_t(1) << 31;
const uint64_t kLengthLimit = uint64_t(1) << 62;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone ends here; going on would hand npos to substr, which throws.
    if (first == std::string::npos)
    {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lowered(std::string text)
{
    for (char& c : text)
    {
        // The cast keeps bytes above 127 from reaching tolower as negative values, which is
        // undefined.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Digits of the base only, below the limit; false otherwise.
bool ParseNumber(const std::string& text, int base, uint64_t limit, uint64_t* value)
{
    // An empty text is refused, so a Content-Length without a value or an empty chunk size line
    // makes the reply malformed.
    if (text.empty())
    {
        return false;
    }
    *value = 0;
    for (const char c : text)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool valid = base == 16 ? std::isxdigit(u) != 0 : std::isdigit(u) != 0;
        if (!valid)
        {
            return false;
        }
        // Letters follow the digits: in base 16 "1A" gives 1, then 1 * 16 + 10 = 26.
        const int digit = std::isdigit(u) ? u - '0' : std::tolower(u) - 'a' + 10;
        *value = *value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // The limit itself is refused: for a chunk size 7fffffff passes and 80000000 does not.
        if (*value >= limit)
        {
            return false;
        }
    }
    return true;
}

} // namespace

HTTPReplyParser::HTTPReplyParser()
    : mPhase(PHASE_STATUS), mPendingStart(0), mChunked(false), mHasLength(false), mLength(0), mChunkLeft(0),
      mMalformed(false)
{
}

void HTTPReplyParser::Feed(const char* bytes, size_t length)
{
    // Bytes that follow the end of the reply are dropped, so a finished body no longer changes.
    if (mPhase == PHASE_DONE)
    {
        return;
    }
    // Consumed bytes are dropped once they are the larger part.
    if (mPendingStart > mPending.size() / 2)
    {
        // With 3000 of 4096 bytes consumed, the 1096 left move to the front. Waiting for more than
        // half keeps small steps from shifting the buffer each time.
        mPending.erase(0, mPendingStart);
        mPendingStart = 0;
    }
    mPending.append(bytes, length);
    while (mPhase != PHASE_DONE && Step())
    {
    }
}

bool HTTPReplyParser::Step()
{
    std::string line;
    switch (mPhase)
    {
    case PHASE_STATUS:
        if (!TakeLine(&line))
        {
            return false;
        }
        ReadStatusLine(line);
        return true;
    case PHASE_HEAD:
        if (!TakeLine(&line))
        {
            return false;
        }
        if (line.empty())
        {
            StartBody();
        }
        else
        {
            ReadHeadLine(line);
        }
        return true;
    case PHASE_BODY:
        // ReadBody takes all it can use in one go, so there is nothing to repeat before the next
        // Feed.
        ReadBody();
        return false;
    case PHASE_CHUNK_SIZE:
        if (!TakeLine(&line))
        {
            return false;
        }
        ReadChunkSize(line);
        return true;
    case PHASE_CHUNK_DATA:
        ReadChunkData();
        // True once the chunk is full, so the loop goes on to its line end; otherwise the phase is
        // unchanged and Feed waits.
        return mPhase != PHASE_CHUNK_DATA;
    case PHASE_CHUNK_END:
        return ReadChunkEnd();
    case PHASE_DONE:
        break;
    }
    return false;
}

bool HTTPReplyParser::TakeLine(std::string* line)
{
    // A line end split between two Feeds is found too: the '\r' stays pending until its '\n'
    // arrives.
    const size_t end = mPending.find("\r\n", mPendingStart);
    if (end == std::string::npos)
    {
        if (mPending.size() - mPendingStart > kMaxLineLength)
        {
            Fail();
        }
        return false;
    }
    line->assign(mPending, mPendingStart, end - mPendingStart);
    mPendingStart = end + 2;
    return true;
}

void HTTPReplyParser::ReadStatusLine(const std::string& line)
{
    if (line.size() < kShortestStatusLine || line.compare(0, 7, "HTTP/1.") != 0)
    {
        Fail();
        return;
    }
    // "HTTP/1.1 404 Not Found" gives "404"; it stays text, as GetResult compares strings.
    mStatus = line.substr(kStatusStart, kStatusLength);
    mPhase = PHASE_HEAD;
}

void HTTPReplyParser::ReadHeadLine(const std::string& line)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
    {
        // A head line without a colon is skipped and does not fail the reply.
        return;
    }
    const std::string name = Lowered(Trimmed(line.substr(0, colon)));
    const std::string value = Trimmed(line.substr(colon + 1));
    if (name == "transfer-encoding")
    {
        // "identity" and anything unknown read the body as it comes.
        mChunked = Lowered(value) == "chunked";
    }
    else if (name == "content-length")
    {
        mHasLength = true;
        if (!ParseNumber(value, 10, kLengthLimit, &mLength))
        {
            Fail();
        }
    }
}

void HTTPReplyParser::StartBody()
{
    if (mChunked)
    {
        // Chunked wins over a Content-Length, whose value is then not used.
        mPhase = PHASE_CHUNK_SIZE;
        return;
    }
    mPhase = mHasLength && mLength == 0 ? PHASE_DONE : PHASE_BODY;
}

void HTTPReplyParser::ReadBody()
{
    uint64_t take = mPending.size() - mPendingStart;
    // With 10 bytes still due and 14 pending, 10 are taken and 4 stay unread.
    if (mHasLength && take > mLength)
    {
        take = mLength;
    }
    mBody.append(mPending, mPendingStart, static_cast<size_t>(take));
    mPendingStart += static_cast<size_t>(take);
    // mLength counts down what is still due. Without a length the phase stays PHASE_BODY, and only
    // the close ends the reply.
    if (mHasLength)
    {
        mLength -= take;
        if (mLength == 0)
        {
            mPhase = PHASE_DONE;
        }
    }
}

void HTTPReplyParser::ReadChunkSize(const std::string& line)
{
    // Chunk extensions are cut off: "1A;name=x" leaves "1A", 26 bytes. Without a ';' find returns
    // npos and the whole line is kept.
    const std::string size = Trimmed(line.substr(0, line.find(';')));
    if (!ParseNumber(size, 16, kChunkSizeLimit, &mChunkLeft))
    {
        Fail();
        return;
    }
    // The last chunk ends the body; trailers are not read.
    mPhase = mChunkLeft == 0 ? PHASE_DONE : PHASE_CHUNK_DATA;
}

void HTTPReplyParser::ReadChunkData()
{
    uint64_t take = mPending.size() - mPendingStart;
    if (take > mChunkLeft)
    {
        take = mChunkLeft;
    }
    mBody.append(mPending, mPendingStart, static_cast<size_t>(take));
    mPendingStart += static_cast<size_t>(take);
    // A chunk may span Feeds: 26 bytes arriving as 20 and 6 take this from 26 to 6 to 0.
    mChunkLeft -= take;
    if (mChunkLeft == 0)
    {
        mPhase = PHASE_CHUNK_END;
    }
}

bool HTTPReplyParser::ReadChunkEnd()
{
    // A lone '\r' is not judged yet; both bytes must be there to be compared.
    if (mPending.size() - mPendingStart < 2)
    {
        return false;
    }
    if (mPending.compare(mPendingStart, 2, "\r\n") != 0)
    {
        Fail();
        return false;
    }
    mPendingStart += 2;
    mPhase = PHASE_CHUNK_SIZE;
    return true;
}

void HTTPReplyParser::Fail()
{
    mMalformed = true;
    // PHASE_DONE stops the loop in Feed and makes IsComplete true, while mMalformed keeps
    // GetResult from reporting success.
    mPhase = PHASE_DONE;
}

// A reply read up to the close without a length is whole.
int32_t HTTPReplyParser::GetResult() const
{
    if (mMalformed || mPhase == PHASE_STATUS || mPhase == PHASE_HEAD)
    {
        return HTTPTransfer::RESULT_BAD_REPLY;
    }
    // Tested before completeness, so a 404 counts as not found even when its body was cut short.
    if (mStatus == "404")
    {
        return HTTPTransfer::RESULT_NOT_FOUND;
    }
    if (mStatus != "200")
    {
        return HTTPTransfer::RESULT_BAD_REPLY;
    }
    // A close in any other phase is an early one: 60 bytes of a declared 100, or a chunked body
    // without its zero chunk, give a bad reply.
    const bool untilClose = mPhase == PHASE_BODY && !mHasLength;
    return mPhase == PHASE_DONE || untilClose ? HTTPTransfer::RESULT_DONE : HTTPTransfer::RESULT_BAD_REPLY;
}

} // namespace Tern
