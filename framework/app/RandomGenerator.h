#pragma once
// The shell's random generator. Only its seeding matters to the shell: a
// demo file stores the seed, and playback must start from the same state.

#include <cstdint>

namespace Tern
{

class RandomGenerator
{
public:
    static constexpr int kStateSize = 624;

    RandomGenerator();

    // 0 is not a usable seed for this recurrence; it stands for 4357.
    void Seed(uint32_t seed);

    uint32_t mState[kStateSize];
    int mIndex;
};

extern RandomGenerator gRandom;

void SeedRandom(uint32_t seed);

} // namespace Tern
