#pragma once
// The 44-byte header of a PCM WAV file, shared by the tools that write sound.

#include <cstdint>
#include <string>

// The header for dataBytes of interleaved samples that follow it.
std::string WavHeader(int sampleRate, int channels, int bits, uint32_t dataBytes);
