#pragma once
// One particle of an effect: its motion, its age and the curves its alpha
// and size follow.

#include <cstdint>

#include "engine/particles/znParticleCurve.h"

class znParticleTemplate;

class znParticle
{
public:
    static constexpr float FORCE_FACTOR = 500.0f;

    // Draws motion, life and curves from the template; the colour is the
    // effect's to give.
    void Spawn(const znParticleTemplate& from, float x, float y, float forceX, float forceY);
    // Ages the particle by dt; false when it is dead afterwards (it is then
    // not moved).
    bool Update(float dt);
    // A NaN life counts as dead.
    bool IsAlive() const { return mAge < mLife; }

    float mX = 0.0f;
    float mY = 0.0f;
    float mVelocityX = 0.0f;
    float mVelocityY = 0.0f;
    float mAccelerationX = 0.0f;
    float mAccelerationY = 0.0f;
    // 0xAARRGGBB.
    uint32_t mColor = 0xFFFFFFFF;
    float mForceX = 0.0f;
    float mForceY = 0.0f;
    float mForceFactor = FORCE_FACTOR;
    // Seconds; a new particle is dead.
    float mAge = 0.0f;
    float mLife = 0.0f;
    float mAlpha = 1.0f;
    float mSize = 1.0f;
    float mRotation = 0.0f;
    float mRotationSpeed = 0.0f;
    znParticleCurve mAlphaCurve;
    znParticleCurve mSizeCurve;
};
