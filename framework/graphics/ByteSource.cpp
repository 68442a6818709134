/*
 * Skips by reading through the derived class's Read into a discarded buffer.
 */
#include "framework/graphics/ByteSource.h"

namespace Tern
{

bool ByteSource::Skip(size_t count)
{
    unsigned char scratch[512];
    while (count > 0)
    {
        const size_t chunk = count < sizeof(scratch) ? count : sizeof(scratch);
        if (Read(scratch, chunk) != chunk)
        {
            // The bytes read before the short Read stay consumed.
            return false;
        }
        count -= chunk;
    }
    return true;
}

} // namespace Tern
