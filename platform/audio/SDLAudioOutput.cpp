#include "platform/audio/SDLAudioOutput.h"

#include <SDL.h>
#include <cstdlib>
#include <unistd.h>

#include "platform/audio/AudioVoice.h"

namespace Platform
{

namespace
{

const int kChannels = 2;
const int kBufferFrames = 1024;

} // namespace

SDLAudioOutput& SDLAudioOutput::Get()
{
    static SDLAudioOutput* const output = new SDLAudioOutput();
    return *output;
}

bool SDLAudioOutput::Acquire()
{
    const std::lock_guard<std::mutex> guard(mLock);
    if (mUsers == 0 && !Open())
    {
        return false;
    }
    ++mUsers;
    return true;
}

void SDLAudioOutput::Release()
{
    const std::lock_guard<std::mutex> guard(mLock);
    if (mUsers > 0 && --mUsers == 0)
    {
        Close();
    }
}

bool SDLAudioOutput::IsOpen()
{
    const std::lock_guard<std::mutex> guard(mLock);
    return mDevice != 0;
}

bool SDLAudioOutput::Open()
{
    if (mExited || SDL_WasInit(SDL_INIT_AUDIO) == 0)
    {
        return false;
    }
    SDL_AudioSpec wanted = {};
    wanted.freq = AudioVoice::kOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = Fill;
    wanted.userdata = this;
    // SDL converts when the hardware wants another format: the mixer's stays fixed.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (mDevice == 0)
    {
        return false;
    }
    mOpenerPid = long(getpid());
    if (!mExitHookSet)
    {
        mExitHookSet = atexit(CloseAtExit) == 0;
    }
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void SDLAudioOutput::Close()
{
    // A forked child holds the device's handle but not the thread that runs
    // it: closing would wait for that thread forever. The device stays the
    // parent's.
    if (mDevice != 0 && long(getpid()) == mOpenerPid)
    {
        SDL_CloseAudioDevice(mDevice);
    }
    mDevice = 0;
}

void SDLAudioOutput::Fill(void* self, uint8_t* stream, int bytes)
{
    const int frameBytes = kChannels * int(sizeof(int16_t));
    static_cast<SDLAudioOutput*>(self)->mMixer.Mix(reinterpret_cast<int16_t*>(stream), bytes / frameBytes);
}

// Registered after the static objects of the program were made, so it runs
// before they are destroyed, on a return from main and on exit alike.
void SDLAudioOutput::CloseAtExit()
{
    SDLAudioOutput& output = Get();
    const std::lock_guard<std::mutex> guard(output.mLock);
    output.mExited = true;
    output.Close();
}

} // namespace Platform
