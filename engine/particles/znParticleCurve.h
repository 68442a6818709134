#pragma once
// A value over a particle's life: start to end, or start to mid over the
// first half and mid to end over the second.

struct znParticleCurve
{
    float mStart = 1.0f;
    float mMid = 0.0f;
    float mEnd = 1.0f;
    bool mHasMid = false;

    // t = age / life.
    float Value(float t) const;
};
