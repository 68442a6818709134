#include "framework/app/RandomGenerator.h"

namespace Tern
{

RandomGenerator gRandom;

RandomGenerator::RandomGenerator()
{
    Seed(4357);
}

void RandomGenerator::Seed(uint32_t seed)
{
    mState[0] = seed != 0 ? seed : 4357;
    for (int i = 1; i < kStateSize; i++)
    {
        // Unsigned, so the product wraps modulo 2^32 as intended.
        mState[i] = mState[i - 1] * 69069u;
    }
    mIndex = kStateSize;
}

void SeedRandom(uint32_t seed)
{
    gRandom.Seed(seed);
}

} // namespace Tern
