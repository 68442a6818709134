#pragma once
// White noise and dice from a fixed seed: the same numbers on every run.

#include <cstdint>

class Noise
{
public:
    explicit Noise(uint32_t seed) : mState(seed == 0 ? 0x9E3779B9u : seed) {}

    uint32_t NextBits();
    // Uniform in [-1, 1).
    float Sample();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [0, count).
    int Below(int count);

private:
    uint32_t mState;
};
