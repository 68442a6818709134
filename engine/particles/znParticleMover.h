#pragma once
// A path an effect follows: an eased move from start to end.

#include "engine/math/znPoint.h"

class znParticleMover
{
public:
    // False outside 0 to the duration, with t held at the nearer end.
    bool Evaluate(float t, znPoint& out) const;

    // Not used.
    int mKind = 0;
    znPoint mStart = {0.0f, 0.0f};
    znPoint mEnd = {0.0f, 0.0f};
    // Seconds.
    float mDuration = 0.0f;
};
