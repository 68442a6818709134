// The Ogg Vorbis reader on any bytes. A packet of one byte can stand for half
// of the longest block, 4,096 frames.

#include <cstddef>
#include <cstdint>

#include "fuzz/SoundFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SoundFuzz::Check(data, size, adr::FF_OGG, 4096);
    return 0;
}
