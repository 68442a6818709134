#pragma once
// The one SDL audio device (44,100 Hz, 16-bit stereo); its callback runs the
// platform's mixer. Opened by its first user, closed when the last one goes
// and, whatever is left open, at exit before static objects are destroyed.

#include <cstdint>
#include <mutex>

#include "platform/audio/AudioMixer.h"

namespace Platform
{

class SDLAudioOutput
{
public:
    // Never destroyed: sounds may still be released during static destruction.
    static SDLAudioOutput& Get();

    // Opens the device for its first user; false when SDL's audio is not up
    // or has no device.
    bool Acquire();
    void Release();
    bool IsOpen();

    AudioMixer& GetMixer() { return mMixer; }

private:
    SDLAudioOutput() = default;

    bool Open();
    void Close();
    static void Fill(void* self, uint8_t* stream, int bytes);
    static void CloseAtExit();

    std::mutex mLock;
    int mUsers = 0;
    uint32_t mDevice = 0;
    // The process that opened the device, whose thread runs it.
    long mOpenerPid = 0;
    bool mExitHookSet = false;
    bool mExited = false;
    AudioMixer mMixer;
};

} // namespace Platform
