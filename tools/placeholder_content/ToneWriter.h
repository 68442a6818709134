#pragma once
// Short synthesised sounds as PCM WAV files.

#include <cstdint>
#include <vector>

class ToneWriter
{
public:
    // A sine that starts at startHz and glides to endHz, with a quick attack
    // and a linear fade out; 16-bit or 8-bit mono.
    static std::vector<uint8_t> Glide(int sampleRate, int bits, double seconds, double startHz, double endHz,
                                      double volume);
    // Wraps mono samples (already in the file's byte form) in a RIFF header.
    static std::vector<uint8_t> Wav(int sampleRate, int bits, const std::vector<uint8_t>& samples);
};
