#pragma once

#include <cstdio>

#include "framework/graphics/ByteSource.h"

namespace Tern
{

// Bytes from an open stdio file, which it owns and closes.
class FileByteSource : public ByteSource
{
public:
    explicit FileByteSource(FILE* file);
    ~FileByteSource() override;

    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    bool IsOpen() const { return mFile != nullptr; }
    size_t Read(void* buffer, size_t size) override;
    size_t Remaining() const override;

private:
    FILE* mFile;
};

} // namespace Tern
