/*
 * Clamps t before easing, so out receives a point on the path even when the result is false.
 */
#include "engine/particles/znParticleMover.h"

#include "engine/math/znMath.h"

bool znParticleMover::Evaluate(float t, znPoint& out) const
{
    bool within = true;
    if (t < 0.0f)
    {
        t = 0.0f;
        within = false;
    }
    if (t > mDuration)
    {
        t = mDuration;
        within = false;
    }
    znMath::CosEasePoint(t, 0.0f, mDuration, mStart, mEnd, out);
    return within;
}
