#pragma once
// One running effect: a template's particles, burst at once or emitted at a
// rate, optionally moving along a path, drawn into a layer of its own.

#include <cstdint>

#include "engine/layer/znLayer.h"
#include "engine/particles/znParticleMover.h"

class znImage;
class znParticle;
class znParticleListener;
class znParticleTemplate;

class znParticlesFX
{
public:
    // More particles than this make an effect of none.
    static constexpr int MAX_PARTICLES = 10000;
    static constexpr int LAYER_DEPTH = 25;
    static constexpr int RANDOM_CHANNEL_MIN = 60;

    znParticlesFX() = default;
    ~znParticlesFX();

    // The layer links itself into the renderer's list.
    znParticlesFX(const znParticlesFX&) = delete;
    znParticlesFX& operator=(const znParticlesFX&) = delete;

    // Clears the flags, colours, mover and listener; a template that gives
    // no particles leaves the slot free.
    void Start(float x, float y, const znParticleTemplate* from);
    // Frees the particles and the layer; nothing for a free slot.
    void Destroy();
    bool IsInUse() const { return mTemplate != nullptr && mCount > 0; }
    // New at every start, so a holder can tell its effect from a later one
    // in the same slot.
    uint32_t GetSerial() const { return mSerial; }

    // False once nothing lives and nothing is emitted: the effect has ended.
    bool Update(float dt);
    void Draw();
    // A continuous effect tells its listener once and lets its particles die.
    void StopEmitting();
    int CountAlive() const;

    void SetMover(const znParticleMover& mover);
    void SetListener(znParticleListener* listener, intptr_t param);
    // Recolours the living particles too, so a burst takes them: different
    // colours are blended by a random share, equal ones used as they are.
    void SetColors(uint32_t first, uint32_t second);
    void SetRandomColors(bool on) { mRandomColors = on; }
    // Every living particle draws a new colour by the spawn rule.
    void RandomizeColors();

    const znParticleTemplate* mTemplate = nullptr;
    // Capacity of the particles and the layer.
    int mCount = 0;
    // Owned, mCount of them.
    znParticle* mParticles = nullptr;
    znLayer mLayer;
    float mForceX = 0.0f;
    float mForceY = 0.0f;
    // Particles per second; 0 for a burst or once stopped.
    float mRate = 0.0f;
    float mAccumulator = 0.0f;
    float mTime = 0.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    znParticleMover mMover;
    bool mHasMover = false;
    bool mUpdated = false;
    bool mRandomColors = false;
    bool mHasColors = false;
    bool mBlendColors = false;
    // 0xAARRGGBB.
    uint32_t mColor1 = 0xFFFFFFFF;
    uint32_t mColor2 = 0xFFFFFFFF;
    znImage* mImage = nullptr;
    znParticleListener* mListener = nullptr;
    intptr_t mListenerParam = 0;

private:
    // The particle count of a start; 0 when the numbers give no sound count.
    int CountFor(const znParticleTemplate& from);
    void SpawnParticle(znParticle& particle);
    uint32_t NextColor() const;
    // Moves the living particles; how many live afterwards.
    int UpdateParticles(float dt);
    void Emit(float dt, int alive);

    uint32_t mSerial = 0;
};
