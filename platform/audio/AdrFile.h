#pragma once
// A sound file held whole in memory. Its bytes never change, so every source
// opened from it reads at a position of its own.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AdrRefCounted.h"

namespace adr
{

class File : public RefCounted
{
public:
    // Copies the bytes.
    File(const void* data, size_t size);

    const uint8_t* data() const { return mBytes.data(); }
    size_t size() const { return mBytes.size(); }

private:
    std::vector<uint8_t> mBytes;
};

} // namespace adr
