#include "engine/resource/znFileByteSource.h"

#include <cstdint>

#include "engine/file/znFile.h"

znFileByteSource::znFileByteSource(znFileHandle& handle) : mHandle(handle), mSize(0), mConsumed(0)
{
    // Size also rewinds a loose file, so reading starts at its first byte.
    const int32_t size = gFile.Size(handle);
    mSize = size > 0 ? size_t(size) : 0;
}

size_t znFileByteSource::Read(void* buffer, size_t size)
{
    const size_t wanted = size < Remaining() ? size : Remaining();
    if (wanted == 0)
    {
        return 0;
    }
    // A short read does not tell how much arrived: the file changed under
    // us, so nothing more of it is trusted.
    if (gFile.Read(buffer, int32_t(wanted), mHandle) != 1)
    {
        mConsumed = mSize;
        return 0;
    }
    mConsumed += wanted;
    return wanted;
}
