/*
 * Loads the authored particle templates and the block sheet from the content folder and checks
 * them in two ways. The first three tests inspect templates loaded into local copies; the last two
 * fill the global gParticles and step it through simulated time. PARTICLES drives the loops, its
 * file names giving the paths and its ids the lookups. gResource and gParticles outlive a test, so
 * the fixture empties them when it goes.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/particles/znParticleListener.h"
#include "engine/particles/znParticleMover.h"
#include "engine/particles/znParticleTemplate.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "tests/content/ContentDataFolder.h"
#include "tools/content_check/DataText.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/GameTables.h"
#include "tools/content_check/ParticleCheck.h"

namespace
{

using GameTables::PARTICLES;

class ArrivalCounter : public znParticleListener
{
public:
    void OnEffectEvent(intptr_t) override { ++mArrivals; }

    int mArrivals = 0;
};

class ParticlesTest : public ::testing::Test
{
protected:
    // mData is built before this body runs, so its folder exists when the relative path is opened.
    // The images go in before a template loads because the sprite test compares template images
    // with the pointer kept here.
    ParticlesTest() { gResource.LoadImageList("data\\bitmap.rsc"); }

    ~ParticlesTest() override
    {
        gParticles.Term();
        // Each slot is overwritten with a default template, so no test finds one that an earlier
        // test loaded.
        for (znParticleTemplate& slot : gParticles.mTemplates)
        {
            slot = znParticleTemplate();
        }
        gResource.ReleaseImages();
        gResource.mLoaded = 0;
    }

    static znParticleTemplate Loaded(const char* file)
    {
        znParticleTemplate loaded;
        // A failed load is recorded but the template is still returned, so the checks that follow
        // run on whatever it holds.
        EXPECT_TRUE(loaded.Load(GameTables::ParticlePath(file).c_str())) << file;
        return loaded;
    }

    static void LoadAll()
    {
        for (const auto& entry : PARTICLES)
        {
            ASSERT_TRUE(gParticles.LoadTemplate(GameTables::ParticlePath(entry.file).c_str())) << entry.file;
        }
    }

    static int LiveEffects()
    {
        int live = 0;
        for (const znParticlesFX& effect : gParticles.mEffects)
        {
            live += effect.IsInUse() ? 1 : 0;
        }
        return live;
    }

    ContentDataFolder mData;
};

TEST_F(ParticlesTest, EveryTemplateLoadsUnderItsIdAsTheBurstOrStreamItsSpawnerNeeds)
{
    for (const auto& entry : PARTICLES)
    {
        SCOPED_TRACE(entry.file);
        const znParticleTemplate loaded = Loaded(entry.file);
        EXPECT_EQ(loaded.mId, znIdFromText(entry.id));
        FaultLog faults(nullptr);
        ParticleCheck(faults).CheckEmission(entry, loaded, DataText(GameTables::ParticlePath(entry.file)));
        EXPECT_EQ(faults.Faults(), std::vector<std::string>());
        if (!entry.continuous)
        {
            EXPECT_EQ(loaded.mRate, znParticleRange());
        }
        EXPECT_GT(loaded.mLife.mMin, 0.0f);
        for (const auto range : znParticleTemplate::RANGES)
        {
            EXPECT_LE((loaded.*range).mMin, (loaded.*range).mMax);
        }
    }
}

TEST_F(ParticlesTest, EverySpriteIsACellOfTheParticleBlockOfTheBlockSheet)
{
    const znImage* const blocks = gResource.GetImage(znIdFromText("BRIK"));
    ASSERT_NE(blocks, nullptr);
    for (const auto& entry : PARTICLES)
    {
        // The flash has no image and so no cell to check; the next test covers it. The std::string
        // makes this a comparison of characters, not of pointers.
        if (std::string(entry.id) == "FLSH")
        {
            continue;
        }
        SCOPED_TRACE(entry.file);
        const znParticleTemplate loaded = Loaded(entry.file);
        EXPECT_EQ(loaded.mImage, blocks);
        FaultLog faults(nullptr);
        ParticleCheck(faults).CheckSprite(loaded, DataText(GameTables::ParticlePath(entry.file)));
        EXPECT_EQ(faults.Faults(), std::vector<std::string>());
    }
}

TEST_F(ParticlesTest, TheFlashIsOneUnmovingSquareOverTheWholeScreenFromTheOrigin)
{
    const znParticleTemplate flash = Loaded("flash");
    EXPECT_EQ(flash.mImage, nullptr);
    EXPECT_EQ(std::vector<int>({flash.mCountMin, flash.mCountMax}), std::vector<int>({1, 1}));
    EXPECT_EQ(std::vector<int>({flash.mSrcX, flash.mSrcY, flash.mSrcWidth, flash.mSrcHeight}),
              std::vector<int>({0, 0, 800, 600}));
    const znParticleRange still;
    for (const znParticleRange& motion :
         {flash.mSpeed, flash.mOffsetX, flash.mOffsetY, flash.mForceX, flash.mForceY})
    {
        EXPECT_EQ(motion, still);
    }
    // The lowest possible start must lie above the highest possible end, so the fade holds
    // whichever values are picked from the two ranges.
    EXPECT_GT(flash.mAlphaStart.mMin, flash.mAlphaEnd.mMax) << "a flash fades out";
}

// A collected block's trail and a rocket fly a path; what waits for them
// (a requirement counter, the firework's burst) hears of the end once.
TEST_F(ParticlesTest, EveryPathEffectTellsItsEndOnceAndThenDiesOut)
{
    LoadAll();
    for (const char* id : {"BDRQ", "FWST"})
    {
        SCOPED_TRACE(id);
        znParticleMover path;
        path.mStart = {300.0f, 400.0f};
        path.mEnd = {80.0f, 300.0f};
        path.mDuration = 0.5f;
        znParticlesFX* const effect = gParticles.SpawnWithMover(znIdFromText(id), path);
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(effect->IsInUse());
        ArrivalCounter arrival;
        effect->SetListener(&arrival, 0);
        const float lifeMax = gParticles.FindTemplate(znIdFromText(id))->mLife.mMax;
        // Half a second for the path, the longest particle life for the last ones to die, and 0.1
        // to spare: a life of 1.0 gives 1.6 seconds, about 160 steps. Running on past the arrival
        // also lets a second event show up as a count of 2.
        for (float t = 0.0f; t < path.mDuration + lifeMax + 0.1f; t += 0.01f)
        {
            gParticles.Refresh(0.01f);
        }
        EXPECT_EQ(arrival.mArrivals, 1);
        EXPECT_FALSE(effect->IsInUse());
    }
}

// Every board block shines as it finishes appearing, top rows first, while
// the collect trails of the first matches need slots of the same table.
TEST_F(ParticlesTest, TheShinesOfALevelStartLeaveHalfTheEffectTableFree)
{
    EXPECT_LE(Loaded("shine").mLife.mMax, 0.5f);
    LoadAll();
    std::vector<float> shineTimes;
    for (int row = 0; row <= 12; ++row)
    {
        for (int col = row % 2; col <= 12; col += 2)
        {
            // A checkerboard: 7 even rows of 7 and 6 odd rows of 6 make 85 shines. Row 12, column
            // 0 is first at 1.0 + 0.12 = 1.12; row 0, column 12 is last at 1.0 + 1.44 + 0.84 =
            // 3.28, so the 4 seconds run below reach past it.
            shineTimes.push_back(1.0f + 0.12f * col + 0.06f * (14 - row));
        }
    }
    int most = 0;
    const float dt = 0.01f;
    for (float t = 0.0f; t < 4.0f; t += dt)
    {
        for (const float shineTime : shineTimes)
        {
            // The window is half open, so a time on the border of two steps spawns in one of them
            // and not in both.
            if (shineTime >= t && shineTime < t + dt)
            {
                ASSERT_NE(gParticles.Spawn(znIdFromText("SHIN"), 300.0f, 200.0f), nullptr);
            }
        }
        gParticles.Refresh(dt);
        most = std::max(most, LiveEffects());
    }
    EXPECT_LE(most, znParticles::EFFECT_COUNT / 2);
}

} // namespace
