/*
 * Computes one filter step per input sample, giving low, band and high outputs together. Call
 * SetCorner before the first Process and again whenever the corner moves; the two state values
 * carry on through the change.
 */
#include "tools/gen_audio/SweptFilter.h"

#include <cmath>

void SweptFilter::SetCorner(double hz)
{
    // Capped at 0.49 of the sample rate, because the tangent runs to infinity at half of it.
    const double g = std::tan(M_PI * std::min(hz, mSampleRate * 0.49) / mSampleRate);
    mA1 = 1.0 / (1.0 + g * (g + mDamping));
    mA2 = g * mA1;
    mA3 = g * mA2;
}

SweptFilter::Output SweptFilter::Process(float input)
{
    const double v3 = input - mState2;
    const double v1 = mA1 * mState1 + mA2 * v3;
    const double v2 = mState2 + mA2 * mState1 + mA3 * v3;
    mState1 = 2.0 * v1 - mState1;
    mState2 = 2.0 * v2 - mState2;
    return {float(v2), float(v1), float(input - mDamping * v1 - v2)};
}
