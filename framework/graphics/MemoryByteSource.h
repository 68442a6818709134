#pragma once

#include <cstdint>

#include "framework/graphics/ByteSource.h"

namespace Tern
{

// Bytes from a buffer the caller keeps alive.
class MemoryByteSource : public ByteSource
{
public:
    MemoryByteSource(const void* data, size_t size);

    size_t Read(void* buffer, size_t size) override;
    bool Skip(size_t count) override;
    size_t Remaining() const override { return mSize - mPosition; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPosition;
};

} // namespace Tern
