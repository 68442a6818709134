// The HTTP reply buffer fed any chunk sequence, each chunk in an allocation of
// its own exact size as the transfer hands them over. The text matches a
// plain model, stays within the capacity, is terminated, and the copy into a
// smaller or larger record writes nothing past it.
//
// Byte 0 is the buffer's capacity, byte 1 the record's; then each chunk is a
// length byte and that many bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/znNetBuffer.h"
#include "engine/net/znNetReply.h"
#include "fuzz/FuzzCheck.h"

namespace
{

const char kGuard = 'G';

// What the buffer should hold after one more chunk.
void AppendToModel(std::string& model, size_t capacity, const uint8_t* data, size_t n)
{
    const size_t take = std::min(n, capacity - model.size());
    for (size_t i = 0; i < take && data[i] != 0; ++i)
    {
        model += static_cast<char>(data[i]);
    }
}

void Feed(znNetBuffer& buffer, const uint8_t* data, size_t n)
{
    std::unique_ptr<char[]> chunk(new char[std::max<size_t>(n, 1)]);
    std::memcpy(chunk.get(), data, n);
    const size_t taken = znNetBuffer::WriteCallback(chunk.get(), 1, n, &buffer);
    FuzzCheck(taken == n, "every byte is reported taken, so the transfer goes on");
}

void CheckCopy(const znNetBuffer& buffer, const std::string& model, int capacity)
{
    std::vector<char> text(static_cast<size_t>(capacity) + 2, kGuard);
    znNetReply reply{text.data(), capacity};
    buffer.CopyTo(&reply);
    const std::string expected = model.substr(0, static_cast<size_t>(capacity));
    FuzzCheck(std::string(text.data()) == expected, "the record holds the start of the text");
    FuzzCheck(text.back() == kGuard, "nothing is written past the record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
    {
        return 0;
    }
    const int capacity = data[0];
    const int recordCapacity = data[1];
    znNetBuffer buffer;
    buffer.Reset(capacity);
    std::string model;
    size_t at = 2;
    while (at < size)
    {
        const size_t n = std::min<size_t>(data[at], size - at - 1);
        Feed(buffer, data + at + 1, n);
        AppendToModel(model, static_cast<size_t>(capacity), data + at + 1, n);
        at += 1 + n;
        FuzzCheck(buffer.GetLength() <= capacity, "the text stays within the capacity");
        FuzzCheck(std::string(buffer.GetText()) == model,
                  "the text is the chunks up to the room and each NUL");
    }
    CheckCopy(buffer, model, recordCapacity);
    return 0;
}
