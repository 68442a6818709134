#pragma once
// A whole sound file kept in memory, from which sounds are opened.

class znSound;

namespace adr
{
class File;
}

class znSoundFile
{
public:
    // A one-shot sound: it frees its slot at the first Refresh after it ends.
    // Null when no sound can be made.
    znSound* Play(bool streaming, float volume);

    // Null = free slot; one reference held.
    adr::File* mFile = nullptr;
};
