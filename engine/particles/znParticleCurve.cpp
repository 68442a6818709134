/*
 * Maps linearly in one or two pieces; both halves give mMid at t = 0.5, so there is no jump.
 */
#include "engine/particles/znParticleCurve.h"

#include "engine/math/znMath.h"

float znParticleCurve::Value(float t) const
{
    if (!mHasMid)
    {
        return znMath::Remap(t, 0.0f, 1.0f, mStart, mEnd);
    }
    if (t < 0.5f)
    {
        return znMath::Remap(t, 0.0f, 0.5f, mStart, mMid);
    }
    return znMath::Remap(t, 0.5f, 1.0f, mMid, mEnd);
}
