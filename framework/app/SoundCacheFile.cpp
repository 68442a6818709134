/*
 * Builds the bytes of a cached WAV file, writes them to disk and reads the last-write time of a
 * source file. Build only fills memory; Write makes the folders and stores the result.
 */
#include "framework/app/SoundCacheFile.h"

#include "platform/win32/AtomicFile.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/PathLookup.h"

namespace Tern
{

namespace
{

const uint32_t kFormatChunkSize = 16;
// "WAVE", the "fmt " chunk, the "data" chunk's header.
const uint32_t kCountedHeader = 4 + 8 + kFormatChunkSize + 8;

// Writes the lowest byte first: 0x1234 in two bytes becomes 34 12. Bits above the given width are
// dropped.
void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out->push_back(uint8_t(value >> (8 * i)));
    }
}

void PutId(std::vector<uint8_t>* out, const char* id)
{
    for (int i = 0; i < 4; ++i)
    {
        out->push_back(uint8_t(id[i]));
    }
}

} // namespace

std::string SoundCacheFile::PathFor(const std::string& name)
{
    return "cached\\" + name + ".wav";
}

std::vector<uint8_t> SoundCacheFile::Build(const PcmSound& sound, const std::string& source,
                                           const FILETIME& time)
{
    // Bytes per sample frame: 2 channels of 16 bits give 4, and at a rate of 44100 that is 176400
    // bytes per second.
    const uint32_t blockAlign = uint32_t(sound.channels * sound.bits / 8);
    const uint32_t dataSize = uint32_t(sound.bytes.size());
    std::vector<uint8_t> out;
    PutId(&out, "RIFF");
    PutLe(&out, dataSize + kCountedHeader, 4);
    PutId(&out, "WAVE");
    PutId(&out, "fmt ");
    PutLe(&out, kFormatChunkSize, 4);
    // Format tag 1 is uncompressed PCM.
    PutLe(&out, 1, 2);
    PutLe(&out, uint32_t(sound.channels), 2);
    PutLe(&out, uint32_t(sound.rate), 4);
    PutLe(&out, blockAlign * uint32_t(sound.rate), 4);
    PutLe(&out, blockAlign, 2);
    PutLe(&out, uint32_t(sound.bits), 2);
    PutId(&out, "dep ");
    // The 10 extra bytes are the 2-byte name length and the 8-byte file time.
    PutLe(&out, uint32_t(source.size() + 10), 4);
    PutLe(&out, uint32_t(source.size()), 2);
    out.insert(out.end(), source.begin(), source.end());
    PutLe(&out, time.dwLowDateTime, 4);
    PutLe(&out, time.dwHighDateTime, 4);
    PutId(&out, "data");
    PutLe(&out, dataSize, 4);
    out.insert(out.end(), sound.bytes.begin(), sound.bytes.end());
    return out;
}

bool SoundCacheFile::Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    for (size_t slash = path.find_first_of("\\/"); slash != std::string::npos;
         slash = path.find_first_of("\\/", slash + 1))
    {
        // For "a\b\c.wav" this makes "a", then "a\b". The result is ignored because a folder may
        // already exist; the write below decides success.
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
    }
    return Platform::WriteFileAtomically(Platform::ResolvePath(path), bytes.data(), bytes.size());
}

// On failure the caller's time is left untouched.
bool SoundCacheFile::SourceTime(const std::string& path, FILETIME* time)
{
    WIN32_FIND_DATAA found;
    HANDLE const search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
    {
        return false;
    }
    FindClose(search);
    *time = found.ftLastWriteTime;
    return true;
}

} // namespace Tern
