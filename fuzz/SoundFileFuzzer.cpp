// The sound manager's WAV (with the cache's "dep " chunk) and AU readers on
// any bytes: what they read has whole frames, and a sound written as a cache
// file reads back the same.

#include <cstddef>
#include <cstdint>

#include "framework/app/PcmSound.h"
#include "framework/app/SoundCacheFile.h"
#include "framework/app/SoundFileReader.h"
#include "fuzz/FuzzCheck.h"

namespace
{

void CheckRoundTrip(const Tern::PcmSound& sound)
{
    const int frameBytes = sound.channels * sound.bits / 8;
    FuzzCheck(frameBytes > 0 && sound.bytes.size() % size_t(frameBytes) == 0, "whole frames");
    const FILETIME time = {0x01234567, 0x89ABCDEF};
    const std::vector<uint8_t> cache = Tern::SoundCacheFile::Build(sound, "data\\odd.au", time);
    Tern::PcmSound back;
    FuzzCheck(Tern::SoundFileReader::ReadWav(cache.data(), cache.size(), &back), "the cache file reads");
    FuzzCheck(back.channels == sound.channels && back.rate == sound.rate && back.bits == sound.bits,
              "the cache keeps the format");
    FuzzCheck(back.bytes == sound.bytes, "the cache keeps the samples");
    FuzzCheck(back.hasSource && back.sourcePath == "data\\odd.au", "the cache names its source");
    FuzzCheck(back.sourceTime.dwLowDateTime == time.dwLowDateTime &&
                  back.sourceTime.dwHighDateTime == time.dwHighDateTime,
              "the cache keeps the source time");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tern::PcmSound sound;
    if (Tern::SoundFileReader::ReadWav(data, size, &sound))
    {
        FuzzCheck(sound.sourcePath.size() < size, "the source name is in the file");
        CheckRoundTrip(sound);
    }
    if (Tern::SoundFileReader::ReadAu(data, size, &sound))
    {
        CheckRoundTrip(sound);
    }
    return 0;
}
