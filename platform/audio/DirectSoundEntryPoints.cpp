/*
 * Holds the one replaceable DirectSoundCreate pointer; it is atomic, so a lookup on one thread may
 * meet a replacement on another.
 */
#include "platform/audio/DirectSoundEntryPoints.h"

#include <atomic>
#include <cstring>

namespace Platform
{

namespace
{

std::atomic<LPDIRECTSOUNDCREATE> gDirectSoundCreate{DirectSoundCreate};

} // namespace

DirectSoundProc GetDirectSoundProc(const char* name)
{
    // The match is exact, including case.
    if (name == nullptr || strcmp(name, "DirectSoundCreate") != 0)
    {
        return nullptr;
    }
    return reinterpret_cast<DirectSoundProc>(gDirectSoundCreate.load());
}

void SetDirectSoundCreate(LPDIRECTSOUNDCREATE create)
{
    gDirectSoundCreate.store(create);
}

void ResetDirectSoundCreate()
{
    gDirectSoundCreate.store(DirectSoundCreate);
}

} // namespace Platform
