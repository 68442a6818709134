#pragma once
// The decoded copy of a sound kept under "cached\" so that later starts skip
// the decoding: a PCM WAV file with a "dep " chunk naming the source file and
// its last-write time. The RIFF size leaves the "dep " chunk out, and that
// chunk is never padded.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/PcmSound.h"

namespace Tern
{

class SoundCacheFile
{
public:
    // "cached\" + name + ".wav".
    static std::string PathFor(const std::string& name);
    // The sound's own source fields are not used: source and time are given.
    static std::vector<uint8_t> Build(const PcmSound& sound, const std::string& source, const FILETIME& time);
    // Makes the folders on the way first; false when the file was not written.
    static bool Write(const std::string& path, const std::vector<uint8_t>& bytes);
    // The file's last-write time as a listing gives it; false when it is not there.
    static bool SourceTime(const std::string& path, FILETIME* time);
};

} // namespace Tern
