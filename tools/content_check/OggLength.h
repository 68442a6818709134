#pragma once
// How many sample frames an Ogg stream says it holds: the granule position
// of its last page, which the encoder sets to the length it was handed.

#include <cstdint>
#include <string>

class OggLength
{
public:
    // False when the bytes hold no whole page header.
    static bool LastGranule(const std::string& bytes, int64_t& frames);

private:
    static constexpr size_t PAGE_HEADER_SIZE = 27;
    static constexpr size_t GRANULE_AT = 6;
};
