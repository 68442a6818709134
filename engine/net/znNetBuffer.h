#pragma once
// The reply text as the transfer delivers it, in chunks that are neither
// terminated nor bounded; what does not fit is dropped.

#include <cstddef>
#include <vector>

struct znNetReply;

class znNetBuffer
{
public:
    // Empty, with room for capacity characters (a negative one holds none).
    void Reset(int capacity);
    // Appends up to the room left, stopping at a NUL in the data; returns
    // n so the transfer goes on.
    size_t Append(const char* data, size_t n);
    // Truncated to the record's own capacity.
    void CopyTo(znNetReply* reply) const;

    const char* GetText() const { return mText.data(); }
    int GetLength() const { return mLength; }

    // libcurl's write callback; buffer is a znNetBuffer.
    static size_t WriteCallback(char* data, size_t size, size_t count, void* buffer);

private:
    std::vector<char> mText = std::vector<char>(1, '\0');
    int mCapacity = 0;
    int mLength = 0;
};
