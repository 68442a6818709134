/*
 * Drives a single effect by hand through Start and Update and reads its particles, position and
 * emission state directly. Start either takes a layer and a particle array or leaves the slot
 * free, and Update then reports whether the effect is still running. Bursts end with their last
 * particle, while continuous effects go on until they are stopped by a call or by the end of their
 * mover, and then run out. Times are chosen around a particle life of one second unless a test
 * sets another.
 */
#include "engine/particles/znParticlesFX.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "engine/particles/znParticle.h"
#include "tests/engine/particles/ParticleFixture.h"

namespace
{

class znParticlesFXTest : public ParticleFixture
{
protected:
    // Copies the template into a member first, since Start takes an address and callers pass
    // temporaries such as Burst(10). It may be called again on a running effect.
    void Start(const znParticleTemplate& from)
    {
        mTemplate = from;
        mEffect.Start(100.0f, 50.0f, &mTemplate);
    }

    // The colours of the living particles.
    std::vector<uint32_t> Colors() const
    {
        // mCount is the number of slots, dead ones included, so the living have to be picked out.
        std::vector<uint32_t> colors;
        for (int i = 0; i < mEffect.mCount; i++)
        {
            if (mEffect.mParticles[i].IsAlive())
            {
                colors.push_back(mEffect.mParticles[i].mColor);
            }
        }
        return colors;
    }

    // Declared before the effect and therefore destroyed after it, so the address given to Start
    // outlives the effect.
    znParticleTemplate mTemplate;
    znParticlesFX mEffect;
};

TEST_F(znParticlesFXTest, ABurstSpawnsAtOnceAndEndsWhenItsParticlesHaveDied)
{
    Start(Burst(10));
    ASSERT_TRUE(mEffect.IsInUse());
    EXPECT_EQ(mEffect.mCount, 10);
    EXPECT_EQ(mEffect.CountAlive(), 10);
    EXPECT_EQ(LiveLayerNames(), std::vector<std::string>{"znParticlesFX"});
    EXPECT_TRUE(mEffect.Update(0.5f));
    EXPECT_EQ(mEffect.CountAlive(), 10);
    // The age is now 1.1 against a life of 1, so the last particles die and the same call reports
    // the end.
    EXPECT_FALSE(mEffect.Update(0.6f));
    EXPECT_EQ(mEffect.CountAlive(), 0);
}

TEST_F(znParticlesFXTest, PositionTakesTheOldVelocityAndVelocityTheOldAcceleration)
{
    znParticleTemplate pushed = Burst(1);
    pushed.mSpeed = {8.0f, 8.0f};
    pushed.mForceX = {1.0f, 1.0f};
    Start(pushed);
    const znParticle& particle = mEffect.mParticles[0];
    ASSERT_EQ(particle.mX, 100.0f);
    // The first two moves are 8 * 0.125 = 1. The first step only sets the acceleration, here 62.5,
    // and the second adds 62.5 * 0.125 = 7.8125 to the speed after moving. The third therefore
    // moves 15.8125 * 0.125 = 1.9765625. Updating velocity before position would change these
    // numbers.
    const float moves[] = {1.0f, 1.0f, 1.9765625f};
    for (const float move : moves)
    {
        const float before = particle.mX;
        ASSERT_TRUE(mEffect.Update(0.125f));
        EXPECT_FLOAT_EQ(particle.mX - before, move);
    }
    EXPECT_EQ(particle.mY, 50.0f);
}

TEST_F(znParticlesFXTest, AlphaAndSizeFollowTheirCurves)
{
    znParticleTemplate curved = Burst(1);
    curved.mAlphaStart = {0.0f, 0.0f};
    curved.mAlphaMid = {1.0f, 1.0f};
    curved.mAlphaHasMid = true;
    curved.mAlphaEnd = {0.0f, 0.0f};
    curved.mSizeStart = {2.0f, 2.0f};
    curved.mSizeEnd = {4.0f, 4.0f};
    Start(curved);
    const znParticle& particle = mEffect.mParticles[0];
    // Ages 0.25, 0.5 and 0.75 of a life of 1. Alpha has a middle, so it climbs to 1 at half life
    // and falls again; size has none and runs straight from 2 to 4.
    const struct
    {
        float alpha;
        float size;
    } steps[] = {{0.5f, 2.5f}, {1.0f, 3.0f}, {0.5f, 3.5f}};
    for (const auto& step : steps)
    {
        ASSERT_TRUE(mEffect.Update(0.25f));
        EXPECT_FLOAT_EQ(particle.mAlpha, step.alpha);
        EXPECT_FLOAT_EQ(particle.mSize, step.size);
    }
}

TEST_F(znParticlesFXTest, AContinuousEffectHoldsRateTimesLongestLifePlusFive)
{
    znParticleTemplate continuous = Continuous(20.0f);
    continuous.mLife = {1.0f, 2.0f};
    Start(continuous);
    // 20 per second * 2 seconds + 5 = 45 slots; the longest life counts, not the shortest.
    EXPECT_EQ(mEffect.mCount, 45);
    EXPECT_EQ(mEffect.CountAlive(), 0);
    // Ten seconds would ask for 200 particles, but only 45 slots exist. Those spawned in this call
    // must not be aged by its ten seconds, or none would be living below.
    EXPECT_TRUE(mEffect.Update(10.0f));
    EXPECT_EQ(mEffect.CountAlive(), 45);
    for (int i = 0; i < 20; i++)
    {
        ASSERT_TRUE(mEffect.Update(0.25f));
        EXPECT_LE(mEffect.CountAlive(), 45);
    }
}

TEST_F(znParticlesFXTest, EachEmissionCountsAsLivingEvenWhenItsLifeIsOver)
{
    // Five slots, each spawn dead at once: five spawns, never more.
    znParticleTemplate stillborn = Continuous(10.0f);
    stillborn.mLife = {0.0f, 0.0f};
    Start(stillborn);
    ASSERT_EQ(mEffect.mCount, 5);
    EXPECT_TRUE(mEffect.Update(1.05f));
    // Each spawn takes 0.1 from the accumulator, so five leave 0.55. If dead spawns did not count
    // against the slots, ten would be made and about 0.05 left.
    EXPECT_NEAR(mEffect.mAccumulator, 1.05f - 5 * 0.1f, 1e-5f);
}

TEST_F(znParticlesFXTest, CountsThatAreNoSoundNumberLeaveTheSlotFree)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row breaks the count in another way. A rate of -1 with life 2 still gives -2 + 5 = 3
    // slots, so the sign of the rate needs its own test. Rate and life of 1e6 give about 1e12,
    // which no 32 bit int holds, and NaN fails every ordered comparison, so the checks must come
    // before the conversion.
    const struct
    {
        const char* what;
        int count;
        float rate;
        float lifeMax;
    } cases[] = {
        {"negative count", -5, 0.0f, 1.0f},
        {"count over the limit", znParticlesFX::MAX_PARTICLES + 1, 0.0f, 1.0f},
        {"negative rate", 0, -1.0f, 2.0f},
        {"rate giving a negative count", 0, -10.0f, 1.0f},
        {"rate not a number", 0, nan, 1.0f},
        {"endless life", 0, 20.0f, inf},
        {"life not a number", 0, 20.0f, nan},
        {"negative life", 0, 20.0f, -10.0f},
        {"rate over the limit", 0, 1e6f, 1e6f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        znParticleTemplate bad = c.count != 0 ? Burst(c.count) : Continuous(c.rate);
        bad.mLife = {0.5f, c.lifeMax};
        Start(bad);
        EXPECT_FALSE(mEffect.IsInUse());
        EXPECT_EQ(mEffect.mParticles, nullptr);
        // A refused start must not leave a layer behind either.
        EXPECT_TRUE(LiveLayerNames().empty());
        EXPECT_FALSE(mEffect.Update(0.1f));
    }
    // The limit itself is allowed, and a slot that refused earlier starts can still be used.
    Start(Burst(znParticlesFX::MAX_PARTICLES));
    EXPECT_EQ(mEffect.mCount, znParticlesFX::MAX_PARTICLES);
}

TEST_F(znParticlesFXTest, AMoverCarriesTheEffectAndStopsItAtItsEnd)
{
    Start(Continuous(10.0f));
    znParticleMover mover;
    mover.mStart = {0.0f, 0.0f};
    mover.mEnd = {200.0f, 100.0f};
    mover.mDuration = 2.0f;
    mEffect.SetMover(mover);
    RecordingEffectListener listener;
    mEffect.SetListener(&listener, 77);
    // Four steps of 0.5 reach exactly 2.0, which still counts as inside the duration, so the
    // listener stays silent until the fifth.
    for (int step = 1; step <= 4; step++)
    {
        ASSERT_TRUE(mEffect.Update(0.5f));
        EXPECT_TRUE(listener.mParams.empty()) << "step " << step;
    }
    EXPECT_FLOAT_EQ(mEffect.mX, 200.0f);
    // The end of the path stops emission only; living particles keep the effect running.
    ASSERT_TRUE(mEffect.Update(0.5f));
    EXPECT_EQ(listener.mParams, std::vector<intptr_t>{77});
    EXPECT_EQ(mEffect.mRate, 0.0f);
    int steps = 0;
    // With no new particles the rest die within their life of 1. The bound keeps a fault from
    // looping forever.
    while (mEffect.Update(0.5f))
    {
        ASSERT_LT(++steps, 4);
    }
    EXPECT_EQ(listener.mParams.size(), 1u);
}

TEST_F(znParticlesFXTest, StopEmittingTellsOnlyAContinuousEffectsListenerOnce)
{
    RecordingEffectListener listener;
    Start(Burst(3));
    mEffect.SetListener(&listener, 1);
    mEffect.StopEmitting();
    EXPECT_TRUE(listener.mParams.empty());
    Start(Continuous(10.0f));
    // A new start drops the listener of the previous run, so it has to be set after Start.
    EXPECT_EQ(mEffect.mListener, nullptr);
    mEffect.SetListener(&listener, 2);
    // At 10 per second this leaves three living particles, which is why the effect outlasts
    // StopEmitting for a while.
    ASSERT_TRUE(mEffect.Update(0.35f));
    mEffect.StopEmitting();
    mEffect.StopEmitting();
    EXPECT_EQ(listener.mParams, std::vector<intptr_t>{2});
    EXPECT_TRUE(mEffect.Update(0.5f));
    EXPECT_FALSE(mEffect.Update(0.6f));
}

TEST_F(znParticlesFXTest, AListenerMayDestroyTheEffectThatCallsIt)
{
    Start(Continuous(10.0f));
    znParticleMover mover;
    mover.mDuration = 0.5f;
    mEffect.SetMover(mover);
    DestroyingListener listener;
    mEffect.SetListener(&listener, reinterpret_cast<intptr_t>(&mEffect));
    ASSERT_TRUE(mEffect.Update(0.25f));
    // The time is now 0.75, past the 0.5 of the mover, so the listener destroys the effect in the
    // middle of Update. Update has to see that on return and report false without touching the
    // freed particles.
    EXPECT_FALSE(mEffect.Update(0.5f));
    EXPECT_FALSE(mEffect.IsInUse());
    EXPECT_TRUE(LiveLayerNames().empty());
}

TEST_F(znParticlesFXTest, EveryStartHasANewSerialAndDestroyingAFreeSlotDoesNothing)
{
    Start(Burst(2));
    const uint32_t first = mEffect.GetSerial();
    mEffect.Destroy();
    mEffect.Destroy();
    // Only Start changes the serial, so whoever keeps a pointer and a serial can tell that the
    // slot was started anew.
    EXPECT_EQ(mEffect.GetSerial(), first);
    EXPECT_FALSE(mEffect.IsInUse());
    Start(Burst(2));
    EXPECT_NE(mEffect.GetSerial(), first);
    const uint32_t second = mEffect.GetSerial();
    // A start without a template fails but still counts as a start: new serial, free slot.
    mEffect.Start(0.0f, 0.0f, nullptr);
    EXPECT_NE(mEffect.GetSerial(), second);
    EXPECT_FALSE(mEffect.IsInUse());
}

TEST_F(znParticlesFXTest, ColoursFollowTheSpawnRuleAndRecolourTheLiving)
{
    Start(Burst(20));
    EXPECT_EQ(Colors(), std::vector<uint32_t>(20, 0xFFFFFFFF));

    mEffect.SetRandomColors(true);
    mEffect.RandomizeColors();
    for (const uint32_t color : Colors())
    {
        EXPECT_EQ(color >> 24, 0xFFu);
        // Shifts 0, 8 and 16 pick blue, green and red; alpha was checked above.
        for (int shift = 0; shift < 24; shift += 8)
        {
            EXPECT_GE((color >> shift) & 0xFF, 60u);
        }
    }

    // Equal ends mean one fixed colour, and this overrides the random colours switched on before.
    // The living change at once, without an Update.
    mEffect.SetColors(0xFF2040FF, 0xFF2040FF);
    EXPECT_FALSE(mEffect.mBlendColors);
    EXPECT_EQ(Colors(), std::vector<uint32_t>(20, 0xFF2040FF));

    mEffect.SetColors(0xFF0000FF, 0xFFFF00FF);
    EXPECT_TRUE(mEffect.mBlendColors);
    const std::vector<uint32_t> blended = Colors();
    for (const uint32_t color : blended)
    {
        // The two ends differ only in red, so the mask leaves that byte out and the others must
        // match exactly.
        EXPECT_EQ(color & 0xFF00FFFF, 0xFF0000FFu) << std::hex << color;
    }
    EXPECT_NE(blended.front(), blended.back());
}

TEST(znParticleMoverTest, EvaluateHoldsTimeInsideItsDuration)
{
    znParticleMover mover;
    mover.mStart = {10.0f, 20.0f};
    mover.mEnd = {30.0f, 60.0f};
    mover.mDuration = 2.0f;
    const struct
    {
        float t;
        bool within;
        float x;
        float y;
    } cases[] = {
        {-1.0f, false, 10.0f, 20.0f}, {0.0f, true, 10.0f, 20.0f},  {1.0f, true, 20.0f, 40.0f},
        {2.0f, true, 30.0f, 60.0f},   {3.0f, false, 30.0f, 60.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        // Starts at values no case expects, so a call that returns false without writing the point
        // would show. Outside the duration the nearer end is still written.
        znPoint at = {-1.0f, -1.0f};
        EXPECT_EQ(mover.Evaluate(c.t, at), c.within);
        EXPECT_NEAR(at.x, c.x, 1e-4f);
        EXPECT_NEAR(at.y, c.y, 1e-4f);
    }
}

} // namespace
