/*
 * Loads sounds into one source buffer per id and plays them through duplicates held in a fixed
 * table of channels. LoadSound tries the possible files in turn, and whichever reader succeeds
 * hands its samples to MakeBuffer, which fills the id. CreateInstance takes a free channel,
 * duplicates the source buffer and applies the id's base volume and pan. The manager owns the
 * instances: callers release them, and they are deleted when a later CreateInstance looks for a
 * channel. A null mDirectSound stands for having no device.
 */
#include "framework/app/DSoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "framework/app/DSoundInstance.h"
#include "framework/app/PcmSound.h"
#include "framework/app/SoundCacheFile.h"
#include "framework/app/SoundFileReader.h"
#include "framework/app/TernAppBase.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Library.h"
#include "platform/win32/MessageBox.h"

namespace Tern
{

namespace
{

const uint32_t kSweepPeriodMs = 1000;
// The control flags are what let instances set volume, pan and frequency on duplicates of these
// buffers.
const DWORD kBufferFlags =
    DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;

struct ErrorName
{
    HRESULT result;
    const char* name;
};
const ErrorName kDuplicateErrors[] = {
    {DSERR_OUTOFMEMORY, "DSERR_OUTOFMEMORY"},     {DSERR_INVALIDPARAM, "DSERR_INVALIDPARAM"},
    {DSERR_ALLOCATED, "DSERR_ALLOCATED"},         {DSERR_INVALIDCALL, "DSERR_INVALIDCALL"},
    {DSERR_UNINITIALIZED, "DSERR_UNINITIALIZED"},
};

WAVEFORMATEX PcmFormat(int channels, int rate, int bits)
{
    // Bytes per sample frame: 2 channels of 16 bits make 4, and at 44100 frames that is 176400
    // bytes a second.
    const WORD blockAlign = WORD(channels * bits / 8);
    return {
        WAVE_FORMAT_PCM, WORD(channels), DWORD(rate), blockAlign * DWORD(rate), blockAlign, WORD(bits), 0};
}

// Does not return, so the code after a failed duplication can rely on having a buffer. A result
// that is not in the table shows an empty text.
[[noreturn]] void DuplicateFailed(HRESULT result)
{
    const char* name = "";
    for (const ErrorName& entry : kDuplicateErrors)
    {
        name = entry.result == result ? entry.name : name;
    }
    MessageBoxA(nullptr, name, "Hey", MB_OK);
    std::exit(1);
}

LPDIRECTSOUNDCREATE FindDirectSoundCreate()
{
    // Uses the library the application already holds when there is one, and loads it otherwise.
    // Null from here leaves the manager without a device.
    HMODULE const library = gAppBase != nullptr ? gAppBase->mDSoundDLL : LoadLibraryA("dsound.dll");
    return library != nullptr
               ? reinterpret_cast<LPDIRECTSOUNDCREATE>(GetProcAddress(library, "DirectSoundCreate"))
               : nullptr;
}

} // namespace

DSoundManager::DSoundManager(HWND window, bool)
{
    // The class gives this array no initial values, unlike the other tables, and a zero would make
    // the sound silent.
    for (double& volume : mBaseVolumes)
    {
        volume = 1.0;
    }
    const LPDIRECTSOUNDCREATE create = FindDirectSoundCreate();
    if (create == nullptr || create(nullptr, &mDirectSound, nullptr) != DS_OK)
    {
        mDirectSound = nullptr;
        return;
    }
    // Setting the primary buffer's format needs the priority level. At the normal level that step
    // is skipped, but the manager still counts as initialised and can load sounds.
    if (mDirectSound->SetCooperativeLevel(window, DSSCL_PRIORITY) != DS_OK)
    {
        mDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
        return;
    }
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    if (mDirectSound->CreateSoundBuffer(&desc, &mPrimaryBuffer, nullptr) == DS_OK)
    {
        const WAVEFORMATEX format = PcmFormat(2, 44100, 16);
        mPrimaryBuffer->SetFormat(&format);
    }
}

DSoundManager::~DSoundManager()
{
    // Instances and buffers go before the DirectSound object that made them.
    ReleaseAllChannels();
    ReleaseAllSounds();
    if (mPrimaryBuffer != nullptr)
    {
        mPrimaryBuffer->Release();
    }
    if (mDirectSound != nullptr)
    {
        mDirectSound->Release();
    }
}

bool DSoundManager::IsInitialised()
{
    return mDirectSound != nullptr;
}

int DSoundManager::LoadSoundAnyId(const std::string& name)
{
    // Searches from 255 down, so the low ids stay free longest for callers that pick their own.
    // Without a device no slot is filled, so each call returns 255.
    for (int id = kMaxSounds - 1; id >= 0; --id)
    {
        if (mSourceSounds[id] == nullptr)
        {
            return LoadSound(id, name) ? id : -1;
        }
    }
    return -1;
}

bool DSoundManager::LoadSound(int id, const std::string& name)
{
    if (!IsValidId(id))
    {
        return false;
    }
    // The old sound goes first, so a failed load leaves the id empty.
    ReleaseSound(id);
    if (mDirectSound == nullptr)
    {
        return true;
    }
    // The cached copy comes first because it spares the decoding; then the name is tried with
    // .wav, .ogg and .au. Names are therefore given without an extension.
    if (IsRelativeName(name) && LoadWav(id, SoundCacheFile::PathFor(name)))
    {
        return true;
    }
    return LoadWav(id, name + ".wav") || LoadDecoded(id, name, ".ogg", SoundFileReader::ReadOgg) ||
           LoadDecoded(id, name, ".au", SoundFileReader::ReadAu);
}

// A cached copy whose source is gone or has changed is refused.
bool DSoundManager::LoadWav(int id, const std::string& path)
{
    std::vector<uint8_t> bytes;
    PcmSound sound;
    if (!SoundFileReader::ReadFile(path, &bytes) ||
        !SoundFileReader::ReadWav(bytes.data(), bytes.size(), &sound))
    {
        return false;
    }
    FILETIME now = {0, 0};
    // A WAV that records no source skips this check. Otherwise both halves of the file time must
    // match; a refusal sends LoadSound on to the other files, and decoding then writes the cached
    // copy anew.
    if (sound.hasSource && (!SoundCacheFile::SourceTime(sound.sourcePath, &now) ||
                            now.dwLowDateTime != sound.sourceTime.dwLowDateTime ||
                            now.dwHighDateTime != sound.sourceTime.dwHighDateTime))
    {
        return false;
    }
    return MakeBuffer(id, sound);
}

bool DSoundManager::LoadDecoded(int id, const std::string& name, const char* extension,
                                bool (*read)(const uint8_t*, size_t, PcmSound*))
{
    const std::string path = name + extension;
    std::vector<uint8_t> bytes;
    PcmSound sound;
    if (!SoundFileReader::ReadFile(path, &bytes) || !read(bytes.data(), bytes.size(), &sound) ||
        !MakeBuffer(id, sound))
    {
        return false;
    }
    FILETIME time = {0, 0};
    // The copy is written only after the buffer exists, and the load succeeds whether or not the
    // writing does.
    if (IsRelativeName(name) && SoundCacheFile::SourceTime(path, &time))
    {
        SoundCacheFile::Write(SoundCacheFile::PathFor(name), SoundCacheFile::Build(sound, path, time));
    }
    return true;
}

bool DSoundManager::MakeBuffer(int id, const PcmSound& sound)
{
    WAVEFORMATEX format = PcmFormat(sound.channels, sound.rate, sound.bits);
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), kBufferFlags, DWORD(sound.bytes.size()), 0, &format};
    IDirectSoundBuffer* buffer = nullptr;
    if (mDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK)
    {
        return false;
    }
    void* data = nullptr;
    DWORD size = 0;
    // Locking the whole buffer from offset 0 cannot wrap round its end, so no second range is
    // asked for.
    if (buffer->Lock(0, desc.dwBufferBytes, &data, &size, nullptr, nullptr, 0) != DS_OK)
    {
        buffer->Release();
        return false;
    }
    std::copy(sound.bytes.begin(), sound.bytes.begin() + size, static_cast<uint8_t*>(data));
    buffer->Unlock(data, size, nullptr, 0);
    // Overwrites the slot without releasing what was there; LoadSound has already emptied it. On a
    // failure above, the slot stays untouched.
    mSourceSounds[id] = buffer;
    mSourceDataSizes[id] = uint32_t(sound.bytes.size());
    return true;
}

void DSoundManager::ReleaseSound(int id)
{
    if (IsValidId(id) && mSourceSounds[id] != nullptr)
    {
        mSourceSounds[id]->Release();
        mSourceSounds[id] = nullptr;
        mSourceDataSizes[id] = 0;
    }
}

void DSoundManager::SetSfxVolume(double volume)
{
    // Must be stored before the loop: setting a channel's own volume to its present value makes it
    // multiply in the new effects volume.
    mSfxVolume = volume;
    for (DSoundInstance* const channel : mChannels)
    {
        if (channel != nullptr)
        {
            channel->SetVolume(channel->GetVolume());
        }
    }
}

void DSoundManager::SetBaseVolume(int id, double volume)
{
    if (IsValidId(id))
    {
        // Read when an instance is created, so instances that already exist keep their earlier
        // base volume.
        mBaseVolumes[id] = volume;
    }
}

void DSoundManager::SetBasePan(int id, int pan)
{
    if (IsValidId(id))
    {
        mBasePans[id] = pan;
    }
}

SoundInstance* DSoundManager::CreateInstance(int id)
{
    if (!IsValidId(id))
    {
        return nullptr;
    }
    const int slot = FindFreeChannel();
    // Without a device the source slot is null too, so this test also guards the use of
    // mDirectSound below.
    if (slot < 0 || mSourceSounds[id] == nullptr)
    {
        return nullptr;
    }
    IDirectSoundBuffer* duplicate = nullptr;
    const HRESULT result = mDirectSound->DuplicateSoundBuffer(mSourceSounds[id], &duplicate);
    if (result != DS_OK)
    {
        DuplicateFailed(result);
    }
    DSoundInstance* const instance = new DSoundInstance(this, duplicate);
    instance->SetBaseVolume(mBaseVolumes[id]);
    instance->SetBasePan(mBasePans[id]);
    mChannels[slot] = instance;
    return instance;
}

int DSoundManager::FindFreeChannel()
{
    const uint32_t now = timeGetTime();
    // Unsigned subtraction stays right when the timer wraps: from 0xFFFFFF00 to 0x00000300 gives
    // 0x400, or 1024 ms, and the sweep runs.
    if (now - mLastReleaseTick >= kSweepPeriodMs)
    {
        mLastReleaseTick = now;
        SweepReleasedChannels();
    }
    for (int slot = 0; slot < kMaxChannels; ++slot)
    {
        if (mChannels[slot] == nullptr)
        {
            return slot;
        }
        // Between sweeps a released channel is reused as soon as the search reaches it. The sweep
        // also frees those that lie beyond the first free slot.
        if (mChannels[slot]->IsReleased())
        {
            delete mChannels[slot];
            mChannels[slot] = nullptr;
            return slot;
        }
    }
    return -1;
}

void DSoundManager::SweepReleasedChannels()
{
    for (DSoundInstance*& channel : mChannels)
    {
        if (channel != nullptr && channel->IsReleased())
        {
            delete channel;
            channel = nullptr;
        }
    }
}

void DSoundManager::ReleaseAllSounds()
{
    for (int id = 0; id < kMaxSounds; ++id)
    {
        ReleaseSound(id);
    }
}

// Deletes instances whether or not they are playing or released, so pointers handed out by
// CreateInstance are invalid afterwards.
void DSoundManager::ReleaseAllChannels()
{
    for (DSoundInstance*& channel : mChannels)
    {
        delete channel;
        channel = nullptr;
    }
}

double DSoundManager::GetMasterVolume()
{
    double volume = 0.0;
    if (mDirectSound != nullptr)
    {
        mDirectSound->GetMasterVolume(&volume);
    }
    return volume;
}

void DSoundManager::SetMasterVolume(double volume)
{
    if (mDirectSound != nullptr)
    {
        mDirectSound->SetMasterVolume(volume);
    }
}

void DSoundManager::SetCooperativeWindow(HWND window, bool)
{
    if (mDirectSound != nullptr)
    {
        mDirectSound->SetCooperativeLevel(window, DSSCL_PRIORITY);
    }
}

void DSoundManager::StopAllChannels()
{
    for (DSoundInstance* const channel : mChannels)
    {
        if (channel != nullptr)
        {
            // The channel stays taken: an automatically released instance is freed at a later
            // search, others wait for their Release.
            channel->Stop();
        }
    }
}

int DSoundManager::VolumeToDecibels(double volume)
{
    // Volume 1 gives 0, 0.5 gives -605, and 0 gives -2333, which becomes full silence. The cut
    // falls at a volume of about 0.043; values above 1 are held at the maximum.
    const int decibels = int((std::log10(9.0 * std::max(volume, 0.0) + 1.0) - 1.0) * 2333.0);
    if (decibels < -2000)
    {
        return DSBVOLUME_MIN;
    }
    return std::min(decibels, int(DSBVOLUME_MAX));
}

bool DSoundManager::IsRelativeName(const std::string& name)
{
    // The length test comes first so that the characters can be indexed. It also means that a name
    // of one or two characters is never cached.
    return name.size() > 2 && name[0] != '\\' && name[0] != '/' && name[1] != ':';
}

} // namespace Tern
