/*
 * Draws every number from one 32-bit state, so an added or dropped call shifts all later results.
 */
#include "tools/gen_audio/Noise.h"

uint32_t Noise::NextBits()
{
    // xorshift32: tiny, fast and the same everywhere.
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return mState;
}

float Noise::Sample()
{
    return float(Unit() * 2.0 - 1.0);
}

double Noise::Unit()
{
    // Keeps the top 24 bits, so the largest result is just below 1.
    return double(NextBits() >> 8) / double(1u << 24);
}

int Noise::Below(int count)
{
    return int(Unit() * count);
}
