#pragma once
// The sound manager on DirectSound: a static buffer per loaded sound, and a
// duplicate of it for every instance played. Without the library or a device
// every operation does nothing and loading succeeds without loading.
// Sounds decoded from Ogg Vorbis or AU files are kept as WAV files under
// "cached\"; a cached copy whose source changed since is decoded again.

#include <cstdint>
#include <string>

#include "framework/app/SoundManager.h"
#include "platform/audio/DSound.h"

namespace Tern
{

class DSoundInstance;
struct PcmSound;

class DSoundManager : public SoundManager
{
public:
    static const int kMaxSounds = 256;
    static const int kMaxChannels = 32;

    // flag is the application's sound flag; nothing here depends on it.
    DSoundManager(HWND window, bool flag);
    ~DSoundManager() override;

    bool IsInitialised() override;
    int LoadSoundAnyId(const std::string& name) override;
    bool LoadSound(int id, const std::string& name) override;
    void ReleaseSound(int id) override;
    void SetSfxVolume(double volume) override;
    void SetBaseVolume(int id, double volume) override;
    void SetBasePan(int id, int pan) override;
    SoundInstance* CreateInstance(int id) override;
    void ReleaseAllSounds() override;
    void ReleaseAllChannels() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void SetCooperativeWindow(HWND window, bool windowed) override;
    void StopAllChannels() override;

    double GetSfxVolume() const { return mSfxVolume; }
    // 0..1 to hundredths of a decibel: int((log10(9 v + 1) - 1) * 2333),
    // silence below -2000. Below 0 counts as 0.
    static int VolumeToDecibels(double volume);
    // Longer than 2 characters, not starting with '\' or '/', no drive.
    static bool IsRelativeName(const std::string& name);

private:
    static bool IsValidId(int id) { return id >= 0 && id < kMaxSounds; }
    bool LoadWav(int id, const std::string& path);
    // Decodes the file with the reader; a relative name's copy is cached.
    bool LoadDecoded(int id, const std::string& name, const char* extension,
                     bool (*read)(const uint8_t*, size_t, PcmSound*));
    bool MakeBuffer(int id, const PcmSound& sound);
    int FindFreeChannel();
    void SweepReleasedChannels();

    IDirectSound* mDirectSound = nullptr;
    IDirectSoundBuffer* mPrimaryBuffer = nullptr;
    IDirectSoundBuffer* mSourceSounds[kMaxSounds] = {};
    uint32_t mSourceDataSizes[kMaxSounds] = {};
    double mBaseVolumes[kMaxSounds];
    int mBasePans[kMaxSounds] = {};
    DSoundInstance* mChannels[kMaxChannels] = {};
    uint32_t mLastReleaseTick = 0;
    double mSfxVolume = 1.0;
};

} // namespace Tern
