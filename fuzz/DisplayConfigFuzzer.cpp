// Any bytes as the stored "config" record. Only twelve bytes with both sizes
// in range are taken, and then exactly as stored: encoding them again gives
// back the sizes, and the flags as 0 or 1. Anything else leaves the defaults.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/app/znDisplayConfig.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    znDisplayConfig config;
    const int length = size > 64 ? 64 : int(size);
    const bool taken = config.Decode(data, length);
    if (!taken)
    {
        const znDisplayConfig defaults;
        FuzzCheck(config.mWidth == defaults.mWidth && config.mHeight == defaults.mHeight &&
                      config.mFullScreen == defaults.mFullScreen && config.mUse3D == defaults.mUse3D,
                  "a refused record changed the defaults");
        return 0;
    }
    FuzzCheck(size == size_t(znDisplayConfig::SIZE), "a record of another length was taken");
    FuzzCheck(config.mWidth >= znDisplayConfig::MIN_SIDE && config.mWidth <= znDisplayConfig::MAX_SIDE &&
                  config.mHeight >= znDisplayConfig::MIN_SIDE && config.mHeight <= znDisplayConfig::MAX_SIDE,
              "a size out of range was taken");
    uint8_t again[znDisplayConfig::SIZE];
    config.Encode(again);
    FuzzCheck(std::memcmp(again, data, 8) == 0, "the sizes do not encode back as stored");
    FuzzCheck(again[8] == (data[8] != 0 ? 1 : 0) && again[9] == (data[9] != 0 ? 1 : 0),
              "the flags do not encode back as 0 or 1");
    FuzzCheck(again[10] == 0 && again[11] == 0, "the unused bytes are not written as 0");
    return 0;
}
