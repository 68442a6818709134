/*
 * Copies the bytes by pointer range; null with size 0 gives an empty file.
 */
#include "platform/audio/AdrFile.h"

namespace adr
{

File::File(const void* data, size_t size)
    : mBytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size)
{
}

} // namespace adr
