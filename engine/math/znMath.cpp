/*
 * Holds one global generator state that every draw advances, and a linear map on which the cosine
 * eases are built. RandFloat and RandInt take exactly one Rand per call, so the number and order
 * of calls decide what a seeded run gets.
 */
#include "engine/math/znMath.h"

#include <cmath>
#include <cstdint>

namespace
{

uint32_t gRandState = 1;

constexpr float kPi = 3.1415927f;

} // namespace

namespace znMath
{

void Seed(unsigned int seed)
{
    gRandState = uint32_t(seed);
}

int Rand()
{
    // Unsigned arithmetic wraps at 2^32, which the sequence relies on. The result is bits 16 to 30
    // of the new state: state 1 becomes 2745024 and gives 41.
    gRandState = gRandState * 214013u + 2531011u;
    return int((gRandState >> 16) & 0x7FFFu);
}

float RandFloat(float a, float b)
{
    const float value = a + float(Rand()) * (1.0f / float(RAND_LIMIT)) * (b - a);
    // Float rounding can step one unit past an end; callers rely on a..b.
    const float low = a < b ? a : b;
    const float high = a < b ? b : a;
    if (value < low)
    {
        return low;
    }
    if (value > high)
    {
        return high;
    }
    return value;
}

int RandInt(int a, int b)
{
    const int draw = Rand();
    if (b <= a)
    {
        return a;
    }
    // In 64 bits: b - a + 1 overflows int for the widest ranges.
    const int64_t span = int64_t(b) - int64_t(a) + 1;
    return int(int64_t(a) + int64_t(draw) % span);
}

float Remap(float v, float a, float b, float c, float d)
{
    if (a == b)
    {
        return v < b ? c : d;
    }
    return c + (v - a) * (d - c) / (b - a);
}

float CosRemap(float angle, float c, float d)
{
    return Remap(std::cos(angle), -1.0f, 1.0f, c, d);
}

float CosEase(float t, float a, float b, float c, float d)
{
    // The angle runs from 0 to pi, so its cosine falls from 1 to -1 and the second Remap has its
    // source ends reversed. A quarter of the way through t, the value has covered about 15% of
    // c..d.
    const float angle = Remap(t, a, b, 0.0f, kPi);
    return Remap(std::cos(angle), 1.0f, -1.0f, c, d);
}

void CosEasePoint(float t, float a, float b, const znPoint& point1, const znPoint& point2, znPoint& out)
{
    out.x = CosEase(t, a, b, point1.x, point2.x);
    out.y = CosEase(t, a, b, point1.y, point2.y);
}

} // namespace znMath
