#pragma once
// Random numbers and interpolation on floats. Called directly, never
// registered with the kernel.
//
// The generator is our own 15-bit one (results 0-32767 on every platform), so
// the draws and their ranges are the same everywhere and a seeded run deals
// the same boards.

#include "engine/math/znPoint.h"

namespace znMath
{

constexpr int RAND_LIMIT = 32767;

void Seed(unsigned int seed);
// 0 to RAND_LIMIT inclusive.
int Rand();

// a to b inclusive of both ends.
float RandFloat(float a, float b);
// a to b inclusive. With b <= a it is a; one draw is taken all the same so
// seeded runs stay in step.
int RandInt(int a, int b);

// v mapped from a..b onto c..d. With a == b the map is a step: c before b, d
// from b on.
float Remap(float v, float a, float b, float c, float d);
float CosRemap(float angle, float c, float d);
// A smooth move from c at t = a to d at t = b (not clamped outside).
float CosEase(float t, float a, float b, float c, float d);
void CosEasePoint(float t, float a, float b, const znPoint& point1, const znPoint& point2, znPoint& out);

} // namespace znMath
