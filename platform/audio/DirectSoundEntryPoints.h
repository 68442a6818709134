#pragma once
// The DirectSound library's export as the program finds it by name. Tests
// take it away (null), to see the program go on without sound, or put in
// their own, to play through a mixer they drive.

#include "platform/audio/DSound.h"

namespace Platform
{

typedef void (*DirectSoundProc)();

// "DirectSoundCreate" from the table, for GetProcAddress on the library;
// null for other names and when taken away.
DirectSoundProc GetDirectSoundProc(const char* name);

void SetDirectSoundCreate(LPDIRECTSOUNDCREATE create);
// Back to the library's own function.
void ResetDirectSoundCreate();

// An entry installed for the life of the object.
class ScopedDirectSoundCreate
{
public:
    explicit ScopedDirectSoundCreate(LPDIRECTSOUNDCREATE create) { SetDirectSoundCreate(create); }
    ~ScopedDirectSoundCreate() { ResetDirectSoundCreate(); }

    ScopedDirectSoundCreate(const ScopedDirectSoundCreate&) = delete;
    ScopedDirectSoundCreate& operator=(const ScopedDirectSoundCreate&) = delete;
};

} // namespace Platform
