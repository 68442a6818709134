// The WAV reader on any bytes: every sample takes at least one byte.

#include <cstddef>
#include <cstdint>

#include "fuzz/SoundFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SoundFuzz::Check(data, size, adr::FF_WAV, 1);
    return 0;
}
