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

} // namespace Tern
