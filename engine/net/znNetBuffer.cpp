/*
 * Collects a transfer's chunks into a fixed-size text that stays NUL-terminated after every step.
 * Reset sets the bound, Append fills up to it, and CopyTo hands the result to a record that may be
 * smaller.
 */
#include "engine/net/znNetBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/net/znNetReply.h"

void znNetBuffer::Reset(int capacity)
{
    mCapacity = std::max(capacity, 0);
    mLength = 0;
    // The extra character keeps a place for the NUL even when the buffer is full.
    mText.assign(static_cast<size_t>(mCapacity) + 1, '\0');
}

size_t znNetBuffer::Append(const char* data, size_t n)
{
    const size_t room = static_cast<size_t>(mCapacity - mLength);
    // With capacity 10 and length 8, a chunk of 5 gives up 2 characters.
    const size_t take = std::min(n, room);
    const void* nul = std::memchr(data, '\0', take);
    const size_t copied = nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - data) : take;
    std::memcpy(mText.data() + mLength, data, copied);
    mLength += static_cast<int>(copied);
    mText[static_cast<size_t>(mLength)] = '\0';
    // libcurl aborts a transfer when its callback reports fewer bytes than it was given.
    return n;
}

void znNetBuffer::CopyTo(znNetReply* reply) const
{
    if (reply->mText == nullptr || reply->mCapacity < 0)
    {
        return;
    }
    const int length = std::min(mLength, reply->mCapacity);
    std::memcpy(reply->mText, mText.data(), static_cast<size_t>(length));
    reply->mText[length] = '\0';
}

size_t znNetBuffer::WriteCallback(char* data, size_t size, size_t count, void* buffer)
{
    const size_t n = size * count;
    if (n == 0)
    {
        return 0;
    }
    return static_cast<znNetBuffer*>(buffer)->Append(data, n);
}
