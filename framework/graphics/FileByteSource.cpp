#include "framework/graphics/FileByteSource.h"

namespace Tern
{

FileByteSource::FileByteSource(FILE* file) : mFile(file) {}

FileByteSource::~FileByteSource()
{
    if (mFile != nullptr)
    {
        fclose(mFile);
    }
}

size_t FileByteSource::Read(void* buffer, size_t size)
{
    if (mFile == nullptr || size == 0)
    {
        return 0;
    }
    return fread(buffer, 1, size, mFile);
}

// Measured by seeking to the end and back; a pipe cannot seek, so it
// promises nothing.
size_t FileByteSource::Remaining() const
{
    if (mFile == nullptr)
    {
        return 0;
    }
    const long position = ftell(mFile);
    if (position < 0 || fseek(mFile, 0, SEEK_END) != 0)
    {
        return 0;
    }
    const long end = ftell(mFile);
    if (fseek(mFile, position, SEEK_SET) != 0 || end < position)
    {
        return 0;
    }
    return size_t(end - position);
}

} // namespace Tern
