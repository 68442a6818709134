/*
 * Spawn draws a particle's whole future once from its template; Update then only integrates motion
 * and reads the curves, with no further random draws.
 */
#include "engine/particles/znParticle.h"

#include <cmath>

#include "engine/particles/znParticleTemplate.h"

namespace
{

znParticleCurve DrawCurve(bool hasMid, const znParticleRange& start, const znParticleRange& mid,
                          const znParticleRange& end)
{
    // The mid value is drawn only when it is used, so a template with a mid takes one more number
    // from the shared generator.
    znParticleCurve curve;
    curve.mHasMid = hasMid;
    curve.mStart = start.Draw();
    if (hasMid)
    {
        curve.mMid = mid.Draw();
    }
    curve.mEnd = end.Draw();
    return curve;
}

} // namespace

void znParticle::Spawn(const znParticleTemplate& from, float x, float y, float forceX, float forceY)
{
    const float angle = from.mAngle.Draw();
    const float speed = from.mSpeed.Draw();
    mVelocityX = speed * std::cos(angle);
    mVelocityY = speed * std::sin(angle);
    mAccelerationX = 0.0f;
    mAccelerationY = 0.0f;
    mLife = from.mLife.Draw();
    mX = x + from.mOffsetX.Draw();
    mY = y + from.mOffsetY.Draw();
    mAge = 0.0f;
    mForceFactor = FORCE_FACTOR;
    mAlphaCurve = DrawCurve(from.mAlphaHasMid, from.mAlphaStart, from.mAlphaMid, from.mAlphaEnd);
    mSizeCurve = DrawCurve(from.mSizeHasMid, from.mSizeStart, from.mSizeMid, from.mSizeEnd);
    mAlpha = mAlphaCurve.mStart;
    mSize = mSizeCurve.mStart;
    mRotation = from.mRotation.Draw();
    mRotationSpeed = from.mRotationSpeed.Draw();
    mForceX = forceX;
    mForceY = forceY;
}

bool znParticle::Update(float dt)
{
    mAge += dt;
    // Checked before the division below: a live particle has an age less than its life, so a zero
    // life never reaches it.
    if (!IsAlive())
    {
        return false;
    }
    // Each step uses the value left by the previous frame, so the order matters. The force sets
    // the acceleration in frame 1, changes the velocity in frame 2 and moves the particle in frame
    // 3.
    mX += dt * mVelocityX;
    mY += dt * mVelocityY;
    mVelocityX += dt * mAccelerationX;
    mVelocityY += dt * mAccelerationY;
    mAccelerationX = dt * mForceX * mForceFactor;
    mAccelerationY = dt * mForceY * mForceFactor;
    const float t = mAge / mLife;
    mAlpha = mAlphaCurve.Value(t);
    mSize = mSizeCurve.Value(t);
    mRotation += dt * mRotationSpeed;
    return true;
}
