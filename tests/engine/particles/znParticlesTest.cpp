/*
 * Exercises the global particle manager from loading templates and spawning to refreshing, drawing
 * and ending effects. Spawn looks up a template by id and starts it in a free effect slot, Refresh
 * advances the running effects and frees those that end, and Draw pushes their particles as
 * commands into each effect's layer. As the manager is shared by the whole program, the fixture
 * fills its first template slot before a test and empties everything afterwards.
 */
#include "engine/particles/znParticles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "engine/particles/znParticle.h"
#include "engine/particles/znParticleMover.h"
#include "engine/resource/znImage.h"
#include "tests/engine/particles/ParticleFixture.h"
#include "tests/support/TempDir.h"

namespace
{

constexpr znResourceId SPARKS = znMakeId('S', 'P', 'R', 'K');

class znParticlesTest : public ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        gParticles.mTemplates[0] = Burst(2);
    }

    void TearDown() override
    {
        // Effects end first, because they were started with the addresses of the template slots
        // cleared below, and before the base class tears down, because they own layers.
        gParticles.Term();
        for (znParticleTemplate& slot : gParticles.mTemplates)
        {
            slot = znParticleTemplate();
        }
        ParticleFixture::TearDown();
    }

    static int CountInUse()
    {
        int inUse = 0;
        for (const znParticlesFX& effect : gParticles.mEffects)
        {
            inUse += effect.IsInUse() ? 1 : 0;
        }
        return inUse;
    }
};

// Bursts sparks where the effect it is told about stands, as a rocket's end does.
class SparkingListener : public znParticleListener
{
public:
    // Runs inside Refresh, while the manager is going through its effects, so Spawn takes a slot
    // in the middle of that pass.
    void OnEffectEvent(intptr_t param) override
    {
        const znParticlesFX* const rocket = reinterpret_cast<const znParticlesFX*>(param);
        mSparks = gParticles.Spawn(SPARKS, rocket->mX, rocket->mY);
    }

    // Stays null until the event arrives, which the test uses to know when to stop refreshing.
    znParticlesFX* mSparks = nullptr;
};

TEST_F(znParticlesTest, SeventyEffectsRunAtOnceAndAnEndedOneFreesItsSlot)
{
    std::vector<znParticlesFX*> spawned;
    for (int i = 0; i < znParticles::EFFECT_COUNT; i++)
    {
        spawned.push_back(gParticles.Spawn(ID, 0.0f, 0.0f));
        ASSERT_NE(spawned.back(), nullptr);
        ASSERT_TRUE(spawned.back()->IsInUse());
    }
    // With no free slot left Spawn returns null, unlike an unknown id, which yields a slot that is
    // not in use.
    EXPECT_EQ(gParticles.Spawn(ID, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(LiveLayerNames().size(), size_t(znParticles::EFFECT_COUNT));

    spawned[5]->Destroy();
    // The destroyed effect is the only free slot, so the very same pointer must come back.
    EXPECT_EQ(gParticles.Spawn(ID, 0.0f, 0.0f), spawned[5]);
    // 1.5 is past the life of 1, so one call ends them all and gives back their layers.
    gParticles.Refresh(1.5f);
    EXPECT_EQ(CountInUse(), 0);
    EXPECT_TRUE(LiveLayerNames().empty());
}

TEST_F(znParticlesTest, AnUnknownIdOrAnEmptyTemplateGivesAFreeSlot)
{
    gParticles.mTemplates[1] = Burst(-3);
    gParticles.mTemplates[1].mId = SPARKS;
    // Unused template slots carry the id 0, so asking for 0 must not match one of them. The third
    // id is found, but its count of -3 is refused by the start.
    const znResourceId ids[] = {znMakeId('N', 'O', 'N', 'E'), 0, SPARKS};
    for (const znResourceId id : ids)
    {
        SCOPED_TRACE(id);
        znParticlesFX* const effect = gParticles.Spawn(id, 1.0f, 2.0f);
        // The pointer is not null even though nothing runs, so callers have to ask IsInUse. It is
        // the first slot each time because the failed spawns leave it free.
        ASSERT_EQ(effect, &gParticles.mEffects[0]);
        EXPECT_FALSE(effect->IsInUse());
        EXPECT_TRUE(LiveLayerNames().empty());
    }
}

TEST_F(znParticlesTest, TemplatesLoadIntoTheFirstFreeOfSixteenSlots)
{
    TempDir dir(TempDir::Enter::Yes);
    // Empties the slot filled by SetUp, so that all sixteen are free.
    gParticles.mTemplates[0] = znParticleTemplate();
    WriteWholeFile("noid.prt", "v 1 2\n");
    // A failed load must not use up a slot; T100 landing in slot 0 below proves it.
    EXPECT_FALSE(gParticles.LoadTemplate("noid.prt"));
    EXPECT_FALSE(gParticles.LoadTemplate("missing.prt"));
    for (int i = 0; i < znParticles::TEMPLATE_COUNT; i++)
    {
        // Counting from 100 keeps each id at four characters, T100 to T115, as a template id
        // needs.
        const std::string id = "T" + std::to_string(100 + i);
        WriteWholeFile("fx.prt", "h " + id + "\np1 1 1\n");
        ASSERT_TRUE(gParticles.LoadTemplate("fx.prt"));
        EXPECT_EQ(gParticles.mTemplates[i].mId, znIdFromText(id.c_str()));
    }
    WriteWholeFile("fx.prt", "h LAST\n");
    EXPECT_FALSE(gParticles.LoadTemplate("fx.prt"));
    EXPECT_EQ(gParticles.FindTemplate(znMakeId('L', 'A', 'S', 'T')), nullptr);
    EXPECT_EQ(gParticles.FindTemplate(znMakeId('T', '1', '1', '5')), &gParticles.mTemplates[15]);
}

TEST_F(znParticlesTest, AListenerMaySpawnInsideRefreshWhereTheMovedEffectEnds)
{
    gParticles.mTemplates[1] = Continuous(10.0f);
    gParticles.mTemplates[1].mId = znMakeId('R', 'O', 'C', 'K');
    gParticles.mTemplates[2] = Burst(8);
    gParticles.mTemplates[2].mId = SPARKS;
    znParticleMover path;
    path.mStart = {400.0f, 600.0f};
    path.mEnd = {420.0f, 200.0f};
    path.mDuration = 1.0f;
    znParticlesFX* const rocket = gParticles.SpawnWithMover(znMakeId('R', 'O', 'C', 'K'), path);
    ASSERT_NE(rocket, nullptr);
    // The effect stands at the start of the path right away, before any Refresh.
    EXPECT_EQ(rocket->mX, 400.0f);
    EXPECT_EQ(rocket->mY, 600.0f);
    SparkingListener listener;
    rocket->SetListener(&listener, reinterpret_cast<intptr_t>(rocket));
    // Detaching clears the listener without calling it, so it is set again for the flight.
    gParticles.DetachListeners();
    EXPECT_EQ(rocket->mListener, nullptr);
    rocket->SetListener(&listener, reinterpret_cast<intptr_t>(rocket));

    // Times 0.5 and 1.0 are still inside the duration of 1, so the event comes in the third step,
    // at 1.5.
    for (int step = 0; step < 3 && listener.mSparks == nullptr; step++)
    {
        gParticles.Refresh(0.5f);
    }
    ASSERT_NE(listener.mSparks, nullptr);
    // Should the same Refresh also reach the new burst, 0.5 seconds do not use up its life of 1.
    EXPECT_TRUE(listener.mSparks->IsInUse());
    EXPECT_EQ(listener.mSparks->mCount, 8);
    EXPECT_FLOAT_EQ(listener.mSparks->mX, 420.0f);
    EXPECT_FLOAT_EQ(listener.mSparks->mY, 200.0f);
    // The rocket has stopped emitting but its last particles still live, so both effects are in
    // use.
    EXPECT_TRUE(rocket->IsInUse());
    EXPECT_EQ(CountInUse(), 2);
}

TEST_F(znParticlesTest, DrawPushesEveryLivingParticleOnlyAfterTheFirstUpdate)
{
    // Never loaded: the test only compares its address in the command.
    znImage picture;
    const struct
    {
        znImage* image;
        bool rotated;
    } cases[] = {{nullptr, false}, {&picture, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rotated ? "image" : "no image");
        znParticleTemplate& sparks = gParticles.mTemplates[0];
        sparks = Burst(3);
        sparks.mImage = c.image;
        sparks.mSrcX = 4;
        sparks.mSrcWidth = 8;
        sparks.mSrcHeight = 6;
        sparks.mSizeStart = {2.0f, 2.0f};
        sparks.mSizeEnd = {2.0f, 2.0f};
        sparks.mRotationSpeed = {1.0f, 1.0f};
        znParticlesFX* const effect = gParticles.Spawn(ID, 10.75f, -20.5f);
        ASSERT_NE(effect, nullptr);
        // Before the first Refresh the particles are not drawn, so this adds no command.
        gParticles.Draw();
        EXPECT_EQ(effect->mLayer.mCount, 0);
        gParticles.Refresh(0.5f);
        // An age of 5 is past the life of 1, so this particle counts as dead and two of the three
        // are pushed.
        effect->mParticles[2].mAge = 5.0f;
        gParticles.Draw();
        ASSERT_EQ(effect->mLayer.mCount, 2);
        const znDrawCommand& command = effect->mLayer.mCommands[1];
        EXPECT_EQ(command.mImage, c.image);
        EXPECT_EQ(command.mRotate, c.rotated);
        EXPECT_EQ(command.mX, 10);
        // Coordinates are cut toward zero: -20.5 gives -20, where rounding down would give -21.
        EXPECT_EQ(command.mY, -20);
        EXPECT_EQ(command.mSrcX, 4);
        EXPECT_EQ(command.mSrcWidth, 8);
        EXPECT_EQ(command.mSrcHeight, 6);
        if (c.rotated)
        {
            // A command with a picture carries the size, 2, and then the angle, which is a speed
            // of 1 over 0.5 seconds.
            EXPECT_FLOAT_EQ(command.mExtra1, 2.0f);
            EXPECT_FLOAT_EQ(command.mExtra2, 0.5f);
        }
        // Ends the effect before the next case replaces its template, and frees the slot.
        gParticles.KillAll();
    }
}

TEST_F(znParticlesTest, ALivingParticleWithoutAPictureIsPaintedAsASquareInItsColourAndAlpha)
{
    znParticleTemplate& square = gParticles.mTemplates[0];
    square = Burst(1);
    square.mSrcWidth = 8;
    square.mSrcHeight = 6;
    square.mAlphaStart = {0.5f, 0.5f};
    square.mAlphaEnd = {0.5f, 0.5f};
    znParticlesFX* const effect = gParticles.Spawn(ID, 30.0f, 40.0f);
    ASSERT_NE(effect, nullptr);
    effect->SetColors(0xFFFF8000, 0xFFFF8000);
    gParticles.Refresh(0.25f);
    gParticles.Draw();
    // Alpha 0.5 * 255 = 127.5 is cut to 127, hex 7F, and replaces the FF given in the colour.
    EXPECT_EQ(RenderRecorded(), std::vector<std::string>{"FillRect (30,40,8,6) 7FFF8000 0"});
    // These commands are still waiting when the effect ends in the next line; they go with its
    // layer, so nothing is painted.
    gParticles.Draw();
    gParticles.Refresh(1.0f);
    EXPECT_TRUE(LiveLayerNames().empty());
    EXPECT_TRUE(RenderRecorded().empty());
}

TEST_F(znParticlesTest, PositionsPastAnyScreenDrawAtAnIntegerEdge)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Converting a float outside the int range, or NaN, is undefined in C++, so far values stop at
    // a thousand million either way and NaN becomes 0. Ordinary values are only cut, -3.9 to -3.
    const struct
    {
        float x;
        int drawnX;
    } cases[] = {{1e20f, 1000000000}, {-inf, -1000000000}, {nan, 0}, {-3.9f, -3}};
    znParticlesFX* const effect = gParticles.Spawn(ID, 0.0f, 0.0f);
    ASSERT_NE(effect, nullptr);
    // Needed once, as an effect draws nothing before its first update. The position is then set
    // directly, so no movement alters it.
    gParticles.Refresh(0.1f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        effect->mParticles[0].mX = c.x;
        // Removes the commands of the previous case, so the count is the two particles of this
        // Draw alone.
        effect->mLayer.Clear();
        gParticles.Draw();
        ASSERT_EQ(effect->mLayer.mCount, 2);
        EXPECT_EQ(effect->mLayer.mCommands[0].mX, c.drawnX);
    }
}

TEST_F(znParticlesTest, KillAllAndTermEndEveryEffectWithoutTellingListeners)
{
    // Continuous effects are used because StopEmitting would tell their listener; a burst would
    // stay silent and prove nothing.
    gParticles.mTemplates[0] = Continuous(10.0f);
    RecordingEffectListener listener;
    // Lambdas without captures turn into plain function pointers, which works here because the
    // manager is global.
    void (*const enders[])() = {[] { gParticles.KillAll(); }, [] { gParticles.Term(); }};
    for (const auto end : enders)
    {
        for (int i = 0; i < 3; i++)
        {
            // Three of the seventy slots are needed, so Spawn does not return null here. The
            // second round also shows that slots can be used again after KillAll.
            gParticles.Spawn(ID, 0.0f, 0.0f)->SetListener(&listener, i);
        }
        end();
        EXPECT_EQ(CountInUse(), 0);
        EXPECT_TRUE(LiveLayerNames().empty());
    }
    EXPECT_TRUE(listener.mParams.empty());
}

} // namespace
