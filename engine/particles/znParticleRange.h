#pragma once
// A (min, max) pair of a particle template; each use draws anew.

#include "engine/math/znMath.h"

struct znParticleRange
{
    float mMin = 0.0f;
    float mMax = 0.0f;

    float Draw() const { return znMath::RandFloat(mMin, mMax); }
    bool operator==(const znParticleRange& other) const = default;
};
