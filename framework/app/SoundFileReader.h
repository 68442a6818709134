#pragma once
// The sound files the sound manager loads, read from their bytes: PCM WAV
// files (with the cache's note of its source), Ogg Vorbis decoded whole, and
// AU files of 8-bit mu-law or linear samples.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/PcmSound.h"

namespace Tern
{

class SoundFileReader
{
public:
    // False when the file cannot be opened or read.
    static bool ReadFile(const std::string& name, std::vector<uint8_t>* bytes);

    // Each false when the bytes are not a sound of that kind it can play.
    static bool ReadWav(const uint8_t* data, size_t size, PcmSound* sound);
    static bool ReadOgg(const uint8_t* data, size_t size, PcmSound* sound);
    static bool ReadAu(const uint8_t* data, size_t size, PcmSound* sound);

    // G.711: 0x00 is -32124, 0x80 is 32124, 0xFF is 0.
    static int16_t MuLawToLinear(uint8_t value);
};

} // namespace Tern
