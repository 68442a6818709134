#pragma once
// 16-bit PCM WAV files, mono or stereo, from samples in -1..1 scaled so the
// loudest one reaches a chosen peak: nothing ever clips.

#include <cstdint>
#include <string>
#include <vector>

class WavWriter
{
public:
    // Interleaved samples scaled to the peak (a share of full scale) and rounded.
    static std::vector<int16_t> ToPcm(const std::vector<float>& samples, double peak);
    static std::string Bytes(int sampleRate, int channels, const std::vector<int16_t>& samples);
    // False, with a message on stderr, when the file cannot be written.
    static bool Write(const std::string& path, const std::string& bytes);
};
