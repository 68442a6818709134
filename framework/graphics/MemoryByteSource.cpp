/*
 * Serves reads and skips from a memory buffer by advancing mPosition, which never passes mSize, so
 * the subtraction for what is left cannot wrap.
 */
#include "framework/graphics/MemoryByteSource.h"

#include <cstring>

namespace Tern
{

// A null buffer counts as empty, whatever size is given.
MemoryByteSource::MemoryByteSource(const void* data, size_t size)
    : mData(static_cast<const uint8_t*>(data)), mSize(data != nullptr ? size : 0), mPosition(0)
{
}

size_t MemoryByteSource::Read(void* buffer, size_t size)
{
    const size_t left = mSize - mPosition;
    const size_t count = size < left ? size : left;
    if (count != 0)
    {
        std::memcpy(buffer, mData + mPosition, count);
    }
    mPosition += count;
    return count;
}

bool MemoryByteSource::Skip(size_t count)
{
    const size_t left = mSize - mPosition;
    if (count > left)
    {
        // A skip past the end still uses up what is left.
        mPosition = mSize;
        return false;
    }
    mPosition += count;
    return true;
}

} // namespace Tern
