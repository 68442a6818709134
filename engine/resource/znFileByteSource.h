#pragma once
// Bytes of a file opened through znFile, for the decoders that read a byte
// source.

#include <cstddef>

#include "framework/graphics/ByteSource.h"

class znFileHandle;

class znFileByteSource : public Tern::ByteSource
{
public:
    // The handle must be open and stay open while the source is read.
    explicit znFileByteSource(znFileHandle& handle);

    size_t Read(void* buffer, size_t size) override;
    size_t Remaining() const override { return mSize - mConsumed; }

private:
    znFileHandle& mHandle;
    size_t mSize;
    size_t mConsumed;
};
