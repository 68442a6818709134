// The end sequence: rockets launched on a seed within the screen's bounds,
// bursts in the table's colours where the rockets stopped, the congratulation
// box once after the last level, and no listener left behind.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/znSound.h"
#include "engine/audio/znSoundPool.h"
#include "engine/interface/znInterface.h"
#include "engine/math/znMath.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "game/GMEnd.h"
#include "platform/audio/AdrOutputStream.h"
#include "tests/engine/sys/TraceFile.h"
#include "tests/game/GameFixture.h"
#include "tests/support/ContentDir.h"

namespace
{

// Runs the end mode against the real particle system, with no window, and checks it from two
// sides: the effects alive in gParticles and the "firework" lines in the trace. Enter builds and
// starts a GMEnd, Frame steps the particles and then the mode, and Leave ends it before it is
// destroyed. Launches and Bursts turn trace lines back into numbers that the tests hold against
// the live effects. The random generator is seeded again for each test, so counts such as "more
// than 25 launches" are repeatable. The particles, interface and sounds are globals, so the
// tear-down has to empty them.
const unsigned kSeed = 11;

// Each burst's two colours as red, green, blue, alpha.
const uint8_t kPairs[GMEnd::COLOR_PAIRS][2][4] = {
    {{255, 100, 100, 255}, {255, 200, 200, 255}}, {{100, 255, 100, 255}, {200, 255, 200, 255}},
    {{100, 100, 255, 255}, {150, 255, 255, 255}}, {{100, 255, 255, 255}, {200, 255, 255, 255}},
    {{255, 100, 255, 255}, {255, 200, 255, 255}}, {{255, 255, 100, 255}, {255, 255, 200, 255}},
    {{255, 255, 255, 255}, {200, 200, 200, 255}},
};

// Packs a colour with alpha in the top byte, then red, green and blue, which is how the effects'
// mColor1 and mColor2 are compared. For example {255, 100, 100, 255} becomes 0xFFFF6464.
uint32_t Packed(const uint8_t (&rgba)[4])
{
    // Each byte is widened before its shift, because a uint8_t promotes to int and 255 << 24 does
    // not fit a signed int.
    return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
}

// The path from one "firework launch" line, in whole pixels. The line's fifth number, the flight
// time, is not kept.
struct LaunchLine
{
    int startX;
    int startY;
    int endX;
    int endY;
};

// One "firework burst" line, where pair is a row of kPairs.
struct BurstLine
{
    int x;
    int y;
    int pair;
};

class EndSequenceTest : public GameFixture
{
protected:
    // The order matters: the base makes the game, UseContent makes the data folder, and the
    // templates are copied before they are loaded. Seeding comes last, so no draw made during the
    // set-up can shift the sequence a test sees.
    void SetUp() override
    {
        GameFixture::SetUp();
        UseContent();
        std::filesystem::create_directories("data/prt");
        for (const char* name : {"fwstart.prt", "fwexplode.prt"})
        {
            std::filesystem::copy_file(TestSupport::ContentDir() + "/prt/" + name,
                                       std::string("data/prt/") + name);
        }
        ASSERT_TRUE(gParticles.LoadTemplate("data\\prt\\fwstart.prt"));
        ASSERT_TRUE(gParticles.LoadTemplate("data\\prt\\fwexplode.prt"));
        znMath::Seed(kSeed);
    }

    void TearDown() override
    {
        // The mode goes first, while the particles and the interface it uses are still there.
        Leave();
        gParticles.Term();
        // gParticles outlives the test, so each template slot is put back to a new one and the
        // next test loads into an empty table.
        for (znParticleTemplate& slot : gParticles.mTemplates)
        {
            slot = znParticleTemplate();
        }
        gInterface.Clear();
        gResource.ReleaseSounds();
        GameFixture::TearDown();
    }

    // Ends the former mode first, so there is one GMEnd at a time. The reference returned is dead
    // after the next Enter or Leave.
    GMEnd& Enter()
    {
        Leave();
        mEnd = std::make_unique<GMEnd>();
        mEnd->Init();
        return *mEnd;
    }

    // Term runs before the object is destroyed, so the mode can detach itself from its rockets.
    // With no mode a call does nothing, which lets both Enter and TearDown call it freely.
    void Leave()
    {
        if (mEnd != nullptr)
        {
            mEnd->Term();
            mEnd.reset();
        }
    }

    // One frame as the kernel runs it: the particles, then the mode.
    void Frame(float dt)
    {
        // With the particles first, a rocket that the mode launches in this frame has not been
        // refreshed yet, and NewRocket recognises it by that.
        gParticles.Refresh(dt);
        // After Leave the frames go on with the particles alone.
        if (mEnd != nullptr)
        {
            mEnd->Refresh(dt);
        }
    }

    // The rocket launched in this frame: not yet moved.
    static const znParticlesFX* NewRocket()
    {
        for (const znParticlesFX& effect : gParticles.mEffects)
        {
            // IsInUse is asked first, so mTemplate is read just for slots that hold an effect.
            if (effect.IsInUse() && effect.mTemplate->mId == GMEnd::ROCKET && !effect.mUpdated)
            {
                return &effect;
            }
        }
        return nullptr;
    }

    static int CountListenedTo(const znParticleListener* listener)
    {
        int count = 0;
        for (const znParticlesFX& effect : gParticles.mEffects)
        {
            count += effect.IsInUse() && effect.mListener == listener ? 1 : 0;
        }
        return count;
    }

    // The pitches of the pool's sounds that play: the test device never
    // ends a sound, so every one played since the start.
    static std::vector<float> PlayingPitches(znResourceId id)
    {
        std::vector<float> pitches;
        const znSoundPool* const pool = gResource.GetSoundPool(id);
        // A missing pool ends the loop at once and gives an empty list, the same answer as a pool
        // in which nothing plays.
        for (int i = 0; pool != nullptr && i < pool->mCount; i++)
        {
            if (pool->mSounds[i] != nullptr && pool->mSounds[i]->IsPlaying())
            {
                pitches.push_back(pool->mSounds[i]->mStream->getPitchShift());
            }
        }
        return pitches;
    }

    // Keeps the order of the trace, so the last element is the newest launch.
    static std::vector<LaunchLine> Launches(const TraceFile& trace)
    {
        std::vector<LaunchLine> launches;
        for (const std::string& line : trace.Lines())
        {
            LaunchLine launch;
            float flight = 0.0f;
            // sscanf returns how many values it read, so 5 means a complete launch line. Lines of
            // another kind stop at the first word that differs and are passed over.
            if (std::sscanf(line.c_str(), "firework launch %d %d %d %d %f", &launch.startX, &launch.startY,
                            &launch.endX, &launch.endY, &flight) == 5)
            {
                launches.push_back(launch);
            }
        }
        return launches;
    }

    static std::vector<BurstLine> Bursts(const TraceFile& trace)
    {
        std::vector<BurstLine> bursts;
        for (const std::string& line : trace.Lines())
        {
            BurstLine burst;
            if (std::sscanf(line.c_str(), "firework burst %d %d colors %d", &burst.x, &burst.y,
                            &burst.pair) == 3)
            {
                bursts.push_back(burst);
            }
        }
        return bursts;
    }

    // Null whenever no mode is entered.
    std::unique_ptr<GMEnd> mEnd;
};

TEST_F(EndSequenceTest, RocketsRiseFromTheBottomAtRandomIntervalsAndEndInTheUpperHalf)
{
    TraceFile trace;
    // Made just to check which type the id gives. It is not started, and the frames below run on
    // the separate mode from Enter.
    std::unique_ptr<znGameMode> made(mGame->CreateMode(Game::MODE_END));
    ASSERT_NE(dynamic_cast<GMEnd*>(made.get()), nullptr);
    GMEnd& end = Enter();
    EXPECT_GE(end.mCountdown, GMEnd::LAUNCH_WAIT_MIN);
    EXPECT_LE(end.mCountdown, GMEnd::LAUNCH_WAIT_MAX);
    int launched = 0;
    for (int frame = 0; frame < 400; frame++)
    {
        // Read before the frame, because a launch replaces the countdown with a new wait.
        const float before = end.mCountdown;
        Frame(0.05f);
        const znParticlesFX* const rocket = NewRocket();
        // A rocket must appear exactly in the frame that takes the countdown below zero. From 0.03
        // a step of 0.05 leaves -0.02 and a rocket is due; from 0.07 it leaves 0.02 and none may
        // start.
        ASSERT_EQ(rocket != nullptr, before - 0.05f < 0.0f) << frame;
        if (rocket == nullptr)
        {
            continue;
        }
        launched++;
        EXPECT_GE(end.mCountdown, GMEnd::LAUNCH_WAIT_MIN);
        EXPECT_LE(end.mCountdown, GMEnd::LAUNCH_WAIT_MAX);
        ASSERT_TRUE(rocket->mHasMover);
        const znParticleMover& path = rocket->mMover;
        EXPECT_GE(path.mStart.x, 100.0f);
        EXPECT_LE(path.mStart.x, 700.0f);
        EXPECT_EQ(path.mStart.x, std::floor(path.mStart.x));
        // y grows downwards: 600 is the bottom edge, and the ends allowed, 0 to 300, are the upper
        // half.
        EXPECT_EQ(path.mStart.y, 600.0f);
        EXPECT_LE(std::fabs(path.mEnd.x - path.mStart.x), 70.0f);
        EXPECT_GE(path.mEnd.y, 0.0f);
        EXPECT_LE(path.mEnd.y, 300.0f);
        EXPECT_GE(path.mDuration, 0.8f);
        EXPECT_LE(path.mDuration, 2.0f);
        // Its end comes back with the effect itself.
        EXPECT_EQ(rocket->mListener, &end);
        EXPECT_EQ(rocket->mListenerParam, reinterpret_cast<intptr_t>(rocket));
        // The newest launch line belongs to the rocket found in this frame. Its numbers are whole,
        // so the path is cut to int before comparing.
        const LaunchLine traced = Launches(trace).back();
        EXPECT_EQ(traced.startX, int(path.mStart.x));
        EXPECT_EQ(traced.endY, int(path.mEnd.y));
    }
    // 20 s at one launch every 0.55 s on average.
    EXPECT_GT(launched, 25);
    // Each launch writes one trace line, no more and no fewer.
    EXPECT_EQ(int(Launches(trace).size()), launched);
}

TEST_F(EndSequenceTest, EachRocketBurstsWhereItStoppedInAPairOfTheTable)
{
    TraceFile trace;
    Enter();
    std::set<int> pairs;
    for (int frame = 0; frame < 400; frame++)
    {
        // The count before the frame marks where this frame's bursts begin. They have to be looked
        // up now, while their effects are still alive.
        const size_t before = Bursts(trace).size();
        Frame(0.05f);
        const std::vector<BurstLine> bursts = Bursts(trace);
        for (size_t i = before; i < bursts.size(); i++)
        {
            // Both bounds are asserted before the number is used as an index into kPairs.
            ASSERT_GE(bursts[i].pair, 0);
            ASSERT_LT(bursts[i].pair, GMEnd::COLOR_PAIRS);
            const uint32_t first = Packed(kPairs[bursts[i].pair][0]);
            const uint32_t second = Packed(kPairs[bursts[i].pair][1]);
            int found = 0;
            for (const znParticlesFX& effect : gParticles.mEffects)
            {
                // Place and both colours must match on one and the same effect. The effect's
                // position is cut to int, as the trace gives it.
                found += effect.IsInUse() && effect.mTemplate->mId == GMEnd::BURST && effect.mHasColors &&
                                 int(effect.mX) == bursts[i].x && int(effect.mY) == bursts[i].y &&
                                 effect.mColor1 == first && effect.mColor2 == second
                             ? 1
                             : 0;
            }
            // At least one rather than exactly one, since two bursts may share a pixel and a
            // colour pair.
            EXPECT_GE(found, 1) << bursts[i].pair;
        }
    }
    const std::vector<LaunchLine> launches = Launches(trace);
    const std::vector<BurstLine> bursts = Bursts(trace);
    // Rockets still rising after the last frame have not burst, so a quarter may be missing. With
    // 36 launches the limit is 27, and 28 bursts are needed.
    EXPECT_GT(bursts.size(), launches.size() * 3 / 4);
    for (const BurstLine& burst : bursts)
    {
        bool atAnEnd = false;
        for (const LaunchLine& launch : launches)
        {
            // One pixel of play on each axis, because both numbers are cut to int: a stop at 249.9
            // gives 249 where the path's end is 250.
            atAnEnd =
                atAnEnd || (std::abs(burst.x - launch.endX) <= 1 && std::abs(burst.y - launch.endY) <= 1);
        }
        EXPECT_TRUE(atAnEnd) << burst.x << " " << burst.y;
        pairs.insert(burst.pair);
    }
    // Five different pairs show that the colours are drawn from the table, not stuck on one row.
    EXPECT_GE(pairs.size(), 5u);
}

TEST_F(EndSequenceTest, TheSameSeedGivesTheSameShow)
{
    std::vector<std::string> shows[2];
    for (std::vector<std::string>& show : shows)
    {
        // A new trace for each pass, so that show holds the lines of that pass alone.
        TraceFile trace;
        // Effects left from the first pass would hold slots and could still reach their ends in
        // the second.
        gParticles.KillAll();
        // Seeded before Enter, because the first wait is already set when Enter returns.
        znMath::Seed(kSeed);
        Enter();
        for (int frame = 0; frame < 100; frame++)
        {
            Frame(0.05f);
        }
        show = trace.Lines();
    }
    // Two empty traces would be equal too, so the show must first have something in it.
    EXPECT_GT(shows[0].size(), 10u);
    EXPECT_EQ(shows[0], shows[1]);
}

TEST_F(EndSequenceTest, WithEveryEffectSlotTakenNoRocketStartsAndTheNextOneIsStillTimed)
{
    TraceFile trace;
    GMEnd& end = Enter();
    for (int i = 0; i < znParticles::EFFECT_COUNT; i++)
    {
        // These rockets are spawned without a listener, so the count of effects that report to the
        // mode stays at zero unless the mode starts one itself.
        ASSERT_NE(gParticles.Spawn(GMEnd::ROCKET, 400.0f, 300.0f), nullptr);
    }
    // The next step takes 0.01 to -0.04, so a launch falls due with no slot free.
    end.mCountdown = 0.01f;
    // The mode is refreshed alone. A whole Frame would also step the particles, which could end an
    // effect and free a slot.
    end.Refresh(0.05f);
    EXPECT_GE(end.mCountdown, GMEnd::LAUNCH_WAIT_MIN);
    EXPECT_LE(end.mCountdown, GMEnd::LAUNCH_WAIT_MAX);
    EXPECT_EQ(CountListenedTo(&end), 0);
    EXPECT_TRUE(Launches(trace).empty());
}

TEST_F(EndSequenceTest, TheBoxShowsOnceAfterTheLastLevelAndNeverWhenEnteredOtherwise)
{
    TraceFile trace;
    Enter();
    EXPECT_EQ(gInterface.GetModal(), nullptr);

    mGame->SetEndSequence(true);
    GMEnd& end = Enter();
    EXPECT_EQ(gInterface.GetModal(), &end.mBox);
    EXPECT_EQ(end.mBox.mType, znMessageBox::TYPE_NONE);
    // Entering uses up the flag, which is why the entry after this one shows no box.
    EXPECT_FALSE(mGame->IsEndSequence());

    Enter();
    EXPECT_EQ(gInterface.GetModal(), nullptr);
    int shown = 0;
    for (const std::string& line : trace.Lines())
    {
        // rfind with position 0 looks at the start of the line alone, so this is a prefix test.
        shown += line.rfind("box TEND MEND", 0) == 0 ? 1 : 0;
    }
    // Counted over all three entries, of which the second alone had the flag set.
    EXPECT_EQ(shown, 1);
}

TEST_F(EndSequenceTest, RocketsAndBurstsSoundAtTheirOwnPitchesOnlyWithSoundEffectsOn)
{
    StartAudio();
    WriteTrack("sfx/pop.wav");
    // The temporary stream closes at the end of the statement, so the list is complete on disk
    // before LoadSoundList reads it.
    std::ofstream("sounds.rsc") << "FWST 4 sfx/pop.wav\nFWEX 6 sfx/pop.wav\n";
    const struct
    {
        znResourceId id;
        float low;
        float high;
    } sounds[] = {{GMEnd::ROCKET, 1.0f, 1.1f}, {GMEnd::BURST, 1.0f, 2.0f}};
    for (const bool on : {false, true})
    {
        SCOPED_TRACE(on);
        // Each pass starts from newly loaded sounds, so PlayingPitches sees just what this pass
        // played.
        gResource.ReleaseSounds();
        ASSERT_TRUE(gResource.LoadSoundList("sounds.rsc"));
        mGame->GetStore().SetOption(ProfileStore::SOUND_EFFECTS, on);
        Enter();
        // Ten seconds, at one launch every 0.55 s on average, gives about 18 rockets, enough to
        // hear both sounds.
        for (int frame = 0; frame < 200; frame++)
        {
            Frame(0.05f);
        }
        for (const auto& sound : sounds)
        {
            const std::vector<float> pitches = PlayingPitches(sound.id);
            // One check for both passes: silent with the option off, at least one sound with it
            // on.
            EXPECT_EQ(pitches.empty(), !on);
            for (const float pitch : pitches)
            {
                EXPECT_GE(pitch, sound.low);
                EXPECT_LE(pitch, sound.high);
            }
        }
        // The burst's range is the wider: six draws all below 1.1 would be
        // a one in a million.
        const std::vector<float> bursts = PlayingPitches(GMEnd::BURST);
        EXPECT_EQ(std::count_if(bursts.begin(), bursts.end(), [](float pitch) { return pitch > 1.1f; }) > 0,
                  on);
    }
}

// A rocket still rising when the mode goes must not call it back.
TEST_F(EndSequenceTest, LeavingDetachesTheRocketsInFlight)
{
    TraceFile trace;
    GMEnd& end = Enter();
    // Two seconds are enough for some launches, while flights last 0.8 to 2 s, so the latest
    // rockets are still rising.
    for (int frame = 0; frame < 40; frame++)
    {
        Frame(0.05f);
    }
    // Without a rocket in flight the rest of the test would pass and prove nothing.
    ASSERT_GT(CountListenedTo(&end), 0);
    const size_t bursts = Bursts(trace).size();
    Leave();
    for (const znParticlesFX& effect : gParticles.mEffects)
    {
        // The effects may live on after the mode, but none may keep a listener or its parameter.
        EXPECT_TRUE(!effect.IsInUse() || (effect.mListener == nullptr && effect.mListenerParam == 0));
    }
    // Three seconds outlast the longest flight of 2 s, so every detached rocket reaches its end,
    // where a listener left behind would have added a burst line.
    for (int frame = 0; frame < 60; frame++)
    {
        Frame(0.05f);
    }
    EXPECT_EQ(Bursts(trace).size(), bursts);
}

} // namespace
