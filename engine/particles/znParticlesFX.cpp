/*
 * Runs one particle effect from start to end. Start frees what the slot held, sizes the pool
 * through CountFor and fills it at once for a burst; with a rate, the filling is left to Emit.
 * Update moves the effect along its path, advances the living particles and then emits into dead
 * slots, and its result tells the caller when the effect is over. Draw pushes the living particles
 * into the effect's own layer. mRate ties these steps together: at zero nothing more is emitted,
 * and Update only waits for the last particle.
 */
#include "engine/particles/znParticlesFX.h"

#include <algorithm>
#include <cmath>

#include "engine/math/znMath.h"
#include "engine/particles/znParticle.h"
#include "engine/particles/znParticleListener.h"
#include "engine/particles/znParticleTemplate.h"
#include "engine/resource/znColors.h"

namespace
{

const char LAYER_NAME[] = "znParticlesFX";

// Far outside any screen, yet an int whatever the particle did.
constexpr float PIXEL_LIMIT = 1.0e9f;

// A NaN does not equal itself and becomes 0; std::clamp would let it through, and casting it to
// int is undefined.
int PixelOf(float v)
{
    if (!(v == v))
    {
        return 0;
    }
    return static_cast<int>(std::clamp(v, -PIXEL_LIMIT, PIXEL_LIMIT));
}

uint32_t Channel(uint32_t color, int shift)
{
    return (color >> shift) & 0xFF;
}

// All four channels, alpha included, move from first towards second by the same share and are cut
// to whole numbers: 0x00 and 0xFF at share 0.5 give 127.5, so 0x7F.
uint32_t Blend(uint32_t first, uint32_t second, float share)
{
    uint32_t blended = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float a = static_cast<float>(Channel(first, shift));
        const float b = static_cast<float>(Channel(second, shift));
        blended |= static_cast<uint32_t>(a + share * (b - a)) << shift;
    }
    return blended;
}

uint32_t RandomColor()
{
    uint32_t color = 0xFF000000;
    for (int shift = 16; shift >= 0; shift -= 8)
    {
        color |= static_cast<uint32_t>(znMath::RandInt(znParticlesFX::RANDOM_CHANNEL_MIN, 255)) << shift;
    }
    return color;
}

} // namespace

znParticlesFX::~znParticlesFX()
{
    Destroy();
}

// Also sets mRate, which Start clears again when the answer is 0.
int znParticlesFX::CountFor(const znParticleTemplate& from)
{
    float count = 0.0f;
    if (from.IsBurst())
    {
        mRate = 0.0f;
        count = static_cast<float>(znMath::RandInt(from.mCountMin, from.mCountMax));
    }
    else
    {
        mRate = from.mRate.Draw();
        // Five slots more than the rate fills within the longest life: 20 a second and a life of 2
        // give 45.
        count = mRate * from.mLife.mMax + 5.0f;
    }
    // A negative rate emits nothing, whatever its count would be.
    if (!(mRate >= 0.0f) || !(count >= 0.0f && count <= static_cast<float>(MAX_PARTICLES)))
    {
        // The negated comparisons bring a NaN here too, and the upper limit keeps the cast below
        // in range.
        return 0;
    }
    return static_cast<int>(count);
}

void znParticlesFX::Start(float x, float y, const znParticleTemplate* from)
{
    Destroy();
    // Counted even when no particles result, so the serial of an earlier holder stops matching.
    mSerial++;
    mUpdated = false;
    mRandomColors = false;
    mHasColors = false;
    mBlendColors = false;
    mColor1 = ZN_WHITE;
    mColor2 = ZN_WHITE;
    mHasMover = false;
    mListener = nullptr;
    mListenerParam = 0;
    mTime = 0.0f;
    mAccumulator = 0.0f;
    mX = x;
    mY = y;
    const int count = from != nullptr ? CountFor(*from) : 0;
    if (count == 0)
    {
        mRate = 0.0f;
        return;
    }
    mForceX = from->mForceX.Draw();
    mForceY = from->mForceY.Draw();
    mParticles = new znParticle[static_cast<size_t>(count)];
    mLayer.Create(LAYER_NAME, count, LAYER_DEPTH);
    mTemplate = from;
    mCount = count;
    mImage = from->mImage;
    if (from->IsBurst())
    {
        for (int i = 0; i < mCount; i++)
        {
            // These come out white because the colour flags were just cleared. SetColors recolours
            // them later; SetRandomColors only sets its flag, so a burst needs RandomizeColors
            // after it.
            SpawnParticle(mParticles[i]);
        }
    }
}

void znParticlesFX::Destroy()
{
    if (mTemplate == nullptr && mParticles == nullptr)
    {
        return;
    }
    delete[] mParticles;
    mParticles = nullptr;
    mLayer.Destroy();
    mTemplate = nullptr;
    mCount = 0;
    mRate = 0.0f;
    mImage = nullptr;
    // Dropped without a call; only StopEmitting tells the listener.
    mListener = nullptr;
    mListenerParam = 0;
}

void znParticlesFX::SpawnParticle(znParticle& particle)
{
    particle.Spawn(*mTemplate, mX, mY, mForceX, mForceY);
    particle.mColor = NextColor();
}

uint32_t znParticlesFX::NextColor() const
{
    if (mHasColors && mBlendColors)
    {
        return Blend(mColor1, mColor2, znMath::RandFloat(0.0f, 1.0f));
    }
    if (mHasColors)
    {
        return mColor1;
    }
    return mRandomColors ? RandomColor() : ZN_WHITE;
}

bool znParticlesFX::Update(float dt)
{
    if (!IsInUse())
    {
        return false;
    }
    mUpdated = true;
    mTime += dt;
    if (mHasMover)
    {
        znPoint at;
        const bool moving = mMover.Evaluate(mTime, at);
        mX = at.x;
        mY = at.y;
        if (!moving)
        {
            // The listener may destroy this effect: nothing below keeps a
            // pointer into it.
            StopEmitting();
        }
    }
    // Living particles advance before new ones are emitted, so a fresh particle is first moved by
    // the next update. If the listener destroyed the effect, mCount and mRate are 0: both calls do
    // nothing and the result is false.
    const int alive = UpdateParticles(dt);
    Emit(dt, alive);
    return alive > 0 || mRate != 0.0f;
}

int znParticlesFX::UpdateParticles(float dt)
{
    int alive = 0;
    for (int i = 0; i < mCount; i++)
    {
        znParticle& particle = mParticles[i];
        if (particle.IsAlive() && particle.Update(dt))
        {
            alive++;
        }
    }
    return alive;
}

void znParticlesFX::Emit(float dt, int alive)
{
    if (mRate == 0.0f)
    {
        return;
    }
    // Time left over is kept for the next call. At 50 a second the interval is 0.02, so a dt of
    // 0.05 spawns two particles and leaves about 0.01.
    mAccumulator += dt;
    const float interval = 1.0f / mRate;
    // Every spawn counts as living, even one whose life is already over, so
    // the scan never comes back to a particle spawned in this call.
    int next = 0;
    while (mAccumulator > interval && alive < mCount)
    {
        while (next < mCount && mParticles[next].IsAlive())
        {
            next++;
        }
        if (next == mCount)
        {
            return;
        }
        mAccumulator -= interval;
        SpawnParticle(mParticles[next++]);
        alive++;
    }
}

void znParticlesFX::Draw()
{
    if (!IsInUse() || !mUpdated)
    {
        return;
    }
    const znParticleTemplate& from = *mTemplate;
    for (int i = 0; i < mCount; i++)
    {
        const znParticle& p = mParticles[i];
        if (!p.IsAlive())
        {
            continue;
        }
        const int x = PixelOf(p.mX);
        const int y = PixelOf(p.mY);
        if (mImage != nullptr)
        {
            mLayer.PushRotated(mImage, from.mSrcX, from.mSrcY, from.mSrcWidth, from.mSrcHeight, x, y,
                               p.mAlpha, p.mColor, p.mSize, p.mRotation);
        }
        else
        {
            mLayer.Push(nullptr, from.mSrcX, from.mSrcY, from.mSrcWidth, from.mSrcHeight, x, y, p.mAlpha,
                        p.mColor);
        }
    }
}

void znParticlesFX::StopEmitting()
{
    // A burst has rate 0 from its start, so its listener gets no call.
    if (mRate == 0.0f)
    {
        return;
    }
    // Stopped before the call: the listener may stop it again or destroy it.
    mRate = 0.0f;
    znParticleListener* const listener = mListener;
    if (listener != nullptr)
    {
        listener->OnEffectEvent(mListenerParam);
    }
}

int znParticlesFX::CountAlive() const
{
    int alive = 0;
    for (int i = 0; i < mCount; i++)
    {
        alive += mParticles[i].IsAlive() ? 1 : 0;
    }
    return alive;
}

void znParticlesFX::SetMover(const znParticleMover& mover)
{
    // The path is read at mTime, which counts from Start, so a mover set later joins its path
    // part-way.
    mMover = mover;
    mHasMover = true;
}

void znParticlesFX::SetListener(znParticleListener* listener, intptr_t param)
{
    mListener = listener;
    mListenerParam = param;
}

void znParticlesFX::SetColors(uint32_t first, uint32_t second)
{
    mHasColors = true;
    mColor1 = first;
    mColor2 = second;
    mBlendColors = first != second;
    // Comes last because NextColor reads the flags and colours set above.
    RandomizeColors();
}

void znParticlesFX::RandomizeColors()
{
    for (int i = 0; i < mCount; i++)
    {
        if (mParticles[i].IsAlive())
        {
            mParticles[i].mColor = NextColor();
        }
    }
}
