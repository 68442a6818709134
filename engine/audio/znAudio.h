#pragma once
// The engine's sound module: files in memory, a fixed table of sounds opened
// from them, one-shots dropped when they end.

#include "engine/audio/znSound.h"
#include "engine/audio/znSoundFile.h"
#include "engine/kernel/znModule.h"

namespace adr
{
class AudioDevice;
}

class znAudio : public znModule
{
public:
    static constexpr int FILE_COUNT = 16;
    static constexpr int SOUND_COUNT = 64;

    ~znAudio() override;

    // True also without a device (every sound is then skipped).
    bool Init() override;
    bool Term() override;
    // Frees the slot of every one-shot sound that has ended.
    bool Refresh(float dt) override;
    const char* GetName() override { return "znAudio"; }

    // The whole file through znFile; null when no slot is free or the file
    // cannot be read or decoded.
    znSoundFile* LoadFile(const char* name);
    // Null without a device, without a free slot or when opening fails.
    znSound* CreateSound(znSoundFile* file, bool streaming);
    // Stops the sound and frees its slot; null or a free slot does nothing.
    void ReleaseSound(znSound* sound);
    // Frees the file's slot; null or a free slot does nothing.
    void ReleaseFile(znSoundFile* file);

    bool mEnabled = false;
    // One reference held; null = no device.
    adr::AudioDevice* mDevice = nullptr;
    znSoundFile mFiles[FILE_COUNT];
    znSound mSounds[SOUND_COUNT];
};

extern znAudio gAudio;
