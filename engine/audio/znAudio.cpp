/*
 * Keeps whole sound files in memory and plays them through a fixed table of output streams; a null
 * pointer marks a free slot in both tables. LoadFile stores a file only after a trial decode, and
 * CreateSound opens a stream from such a file. Refresh, meant to run regularly, recycles sounds
 * that have gone quiet unless a pool owns them. CreateSound yields nothing until Init has obtained
 * a device.
 */
#include "engine/audio/znAudio.h"

#include <vector>

#include "engine/file/znFile.h"
#include "platform/audio/Adr.h"

znAudio gAudio;

namespace
{

// Gives back the slot's reference, then resets the whole record, so the next user inherits neither
// the old volume nor the pool mark. The stream must not be null.
void DropSound(znSound& sound)
{
    sound.mStream->unref();
    sound = znSound();
}

// Bytes that no source can be opened from are refused at loading.
bool Decodes(adr::File& file)
{
    adr::SampleSource* const source = AdrOpenSampleSourceFromFile(&file, adr::FF_AUTODETECT);
    if (source == nullptr)
    {
        return false;
    }
    // Taking and dropping one reference disposes of the trial source, which served only to show
    // that the bytes can be opened.
    source->ref();
    source->unref();
    return true;
}

// The whole file, or null when it is empty or cannot be read whole.
adr::File* ReadMemoryFile(const char* name)
{
    znFileHandle handle;
    if (!gFile.OpenRead(handle, name))
    {
        return nullptr;
    }
    const int32_t size = gFile.Size(handle);
    if (size <= 0)
    {
        return nullptr;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    // Read returns 1 only when every requested byte arrived, so a short read is refused.
    if (gFile.Read(buffer.data(), size, handle) != 1)
    {
        return nullptr;
    }
    return AdrCreateMemoryFile(buffer.data(), size);
}

} // namespace

znAudio::~znAudio()
{
    Term();
}

bool znAudio::Init()
{
    mEnabled = true;
    // A second Init keeps the device that is already open instead of opening another.
    if (mDevice == nullptr)
    {
        mDevice = AdrOpenDevice(nullptr, nullptr);
        if (mDevice != nullptr)
        {
            mDevice->ref();
        }
    }
    mEnabled = mDevice != nullptr;
    return true;
}

bool znAudio::Term()
{
    // Sounds are stopped and released first, then the files, and the device they play on last.
    for (znSound& sound : mSounds)
    {
        ReleaseSound(&sound);
    }
    for (znSoundFile& file : mFiles)
    {
        ReleaseFile(&file);
    }
    if (mDevice != nullptr)
    {
        mDevice->unref();
        mDevice = nullptr;
    }
    mEnabled = false;
    return true;
}

bool znAudio::Refresh(float dt)
{
    (void)dt;
    for (znSound& sound : mSounds)
    {
        // A sound created but not yet started also counts as ended here, so a caller outside a
        // pool must start it before the next Refresh. A pointer kept after the sound ends may name
        // a free slot or somebody else's sound.
        if (sound.mStream != nullptr && !sound.mPoolOwned && !sound.mStream->isPlaying())
        {
            DropSound(sound);
        }
    }
    return true;
}

znSoundFile* znAudio::LoadFile(const char* name)
{
    znSoundFile* slot = nullptr;
    // The slot is found before the file is read, so a full table costs no disk access.
    for (int i = 0; i < FILE_COUNT && slot == nullptr; ++i)
    {
        slot = mFiles[i].mFile == nullptr ? &mFiles[i] : nullptr;
    }
    if (slot == nullptr)
    {
        return nullptr;
    }
    adr::File* const file = ReadMemoryFile(name);
    if (file == nullptr)
    {
        return nullptr;
    }
    // Taken before the trial decode, so the file stays alive when the trial source goes away.
    file->ref();
    if (!Decodes(*file))
    {
        file->unref();
        return nullptr;
    }
    slot->mFile = file;
    return slot;
}

znSound* znAudio::CreateSound(znSoundFile* file, bool streaming)
{
    if (!mEnabled || file == nullptr || file->mFile == nullptr)
    {
        return nullptr;
    }
    znSound* slot = nullptr;
    for (int i = 0; i < SOUND_COUNT && slot == nullptr; ++i)
    {
        slot = mSounds[i].mStream == nullptr ? &mSounds[i] : nullptr;
    }
    if (slot == nullptr)
    {
        return nullptr;
    }
    adr::SampleSource* const source = AdrOpenSampleSourceFromFile(file->mFile, adr::FF_AUTODETECT);
    if (source == nullptr)
    {
        return nullptr;
    }
    source->ref();
    adr::OutputStream* const stream = AdrOpenSound(mDevice, source, streaming);
    // Dropped whether or not a stream was made, so the failure path below has nothing left to
    // release.
    source->unref();
    if (stream == nullptr)
    {
        return nullptr;
    }
    stream->ref();
    *slot = znSound();
    slot->mStream = stream;
    return slot;
}

void znAudio::ReleaseSound(znSound* sound)
{
    if (sound == nullptr || sound->mStream == nullptr)
    {
        return;
    }
    sound->mStream->stop();
    DropSound(*sound);
}

void znAudio::ReleaseFile(znSoundFile* file)
{
    if (file == nullptr || file->mFile == nullptr)
    {
        return;
    }
    // Only the slot's own reference is given up; sounds opened from the file are not stopped here.
    file->mFile->unref();
    file->mFile = nullptr;
}
