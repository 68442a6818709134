#pragma once
// The framework's sound service: up to 256 loaded sounds by id, played on up
// to 32 channels at once.

#include <string>

#include "platform/win32/Win32Types.h"

namespace Tern
{

class SoundInstance;

class SoundManager
{
public:
    virtual ~SoundManager() {}
    virtual bool IsInitialised() = 0;
    // The highest free id, from 255 down; -1 when none is free or loading fails.
    virtual int LoadSoundAnyId(const std::string& name) = 0;
    // name without its extension.
    virtual bool LoadSound(int id, const std::string& name) = 0;
    virtual void ReleaseSound(int id) = 0;
    virtual void SetSfxVolume(double volume) = 0;
    virtual void SetBaseVolume(int id, double volume) = 0;
    virtual void SetBasePan(int id, int pan) = 0;
    // Null when the id has no sound or every channel is busy.
    virtual SoundInstance* CreateInstance(int id) = 0;
    virtual void ReleaseAllSounds() = 0;
    virtual void ReleaseAllChannels() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void SetCooperativeWindow(HWND window, bool windowed) = 0;
    virtual void StopAllChannels() = 0;
};

} // namespace Tern
