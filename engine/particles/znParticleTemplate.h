#pragma once
// What one kind of effect looks like, read from a ".prt": every setting a
// range each particle (or the effect) draws from.

#include "engine/particles/znParticleRange.h"
#include "engine/resource/znResourceId.h"

class znImage;

class znParticleTemplate
{
public:
    // Every number of a file is clamped into this, so draws from its ranges
    // and the motion built on them stay finite.
    static constexpr float VALUE_LIMIT = 1000000.0f;
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;
    static constexpr int RANGE_COUNT = 16;
    // Every range, in the order a file lists them.
    static znParticleRange znParticleTemplate::*const RANGES[RANGE_COUNT];

    // Fills only this object (and reads the resource table), so it runs on
    // the loading thread. A file that cannot be opened leaves the defaults
    // and id 0. True when the template got an id.
    bool Load(const char* fileName);

    bool IsBurst() const { return mCountMin != 0 || mCountMax != 0; }
    bool operator==(const znParticleTemplate& other) const = default;

    // 0 while the slot is free.
    znResourceId mId = 0;
    // Not (0, 0): a burst of that many particles.
    int mCountMin = 0;
    int mCountMax = 0;
    // Particles per second.
    znParticleRange mRate;
    // Radians.
    znParticleRange mAngle;
    znParticleRange mSpeed;
    znParticleRange mOffsetX;
    znParticleRange mOffsetY;
    bool mAlphaHasMid = false;
    znParticleRange mAlphaStart{1.0f, 1.0f};
    znParticleRange mAlphaMid;
    znParticleRange mAlphaEnd{1.0f, 1.0f};
    bool mSizeHasMid = false;
    znParticleRange mSizeStart{1.0f, 1.0f};
    znParticleRange mSizeMid;
    znParticleRange mSizeEnd{1.0f, 1.0f};
    // Radians and radians per second.
    znParticleRange mRotation;
    znParticleRange mRotationSpeed;
    znParticleRange mForceX;
    znParticleRange mForceY;
    // Seconds.
    znParticleRange mLife;
    // The resource table's; null draws filled squares.
    znImage* mImage = nullptr;
    int mSrcX = 0;
    int mSrcY = 0;
    int mSrcWidth = 32;
    int mSrcHeight = 32;

private:
    void ReadSetting(const char* key, const char* value);
    bool ReadRange(const char* key, const char* value);
    void ReadId(const char* value);
    void ReadImage(const char* value);
    void ReadCount(const char* value);
    void ReadSourceRect(const char* value);
};
