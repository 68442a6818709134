/*
 * Walks back from the last offset where a whole page header fits, so the first match is the last
 * page, and takes the granule position there.
 */
#include "tools/content_check/OggLength.h"

bool OggLength::LastGranule(const std::string& bytes, int64_t& frames)
{
    if (bytes.size() < PAGE_HEADER_SIZE)
    {
        return false;
    }
    for (size_t at = bytes.size() - PAGE_HEADER_SIZE + 1; at-- > 0;)
    {
        if (bytes.compare(at, 5, std::string("OggS\0", 5)) != 0)
        {
            continue;
        }
        uint64_t granule = 0;
        // The low byte is stored first: 0x44, 0xAC and six zeros give 44100.
        for (int i = 7; i >= 0; --i)
        {
            granule = granule << 8 | static_cast<unsigned char>(bytes[at + GRANULE_AT + size_t(i)]);
        }
        frames = static_cast<int64_t>(granule);
        return true;
    }
    return false;
}
