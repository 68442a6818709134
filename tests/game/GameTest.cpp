// The game application: where codes go, which ids make modes, the music
// that follows the modes and the fade, play time, saving and the seed.

#include "game/Game.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/znAudio.h"
#include "engine/kernel/znGameMode.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/math/znMath.h"
#include "engine/sys/znSys.h"
#include "platform/win32/internal/DebugOutputCapture.h"
#include "tests/game/GameFixture.h"

namespace
{

// Hands every code back to the game, as the menu does with those it does not
// know.
class BouncingMenu : public znMessageListener
{
public:
    // Notes the code before handing it back, so a code that the game sent to the menu again would
    // show up twice in mCodes.
    bool OnMessage(const char* code, int value) override
    {
        mCodes.push_back(code);
        return gGame->OnMenuMessage(code, value);
    }

    // In order of arrival, held as strings of their own so they do not depend on the caller's
    // pointer.
    std::vector<std::string> mCodes;
};

// Tests the Game without real modes running. InMenu and SwitchNow stand in for the kernel's mode
// switch, and Frame from the base steps the fade before the game, since the music's volume is
// taken from the fade.
class GameTest : public GameFixture
{
protected:
    znModuleManager& Kernel() { return mGame->mKernel; }

    // The menu current, its music playing and its fade-in over.
    void InMenu()
    {
        // The device and both track files must be there before the menu becomes current, as that
        // is when its music starts.
        StartAudio();
        Kernel().SetNextMode(Game::MODE_MENU, false);
        mGame->InitActiveModes();
        g2DPopC.mFadeState = zn2DPopC::FADED_IN;
    }

    // The switch as the kernel makes it once the fade-out has ended.
    void SwitchNow(int mode)
    {
        // The caller may or may not have asked for this switch through a code. Setting the mode
        // and clearing the pending flag gives the same state either way.
        Kernel().SetNextMode(mode, false);
        Kernel().mFadeSwitchPending = false;
        // A mode's managers leave the active list with it.
        znGameMode* const made = mGame->CreateMode(mode);
        // The mode is made for what CreateMode does on the way, such as starting the fade-in that
        // the volume tests step through. It is deleted without being started, and InitActiveModes
        // then lets the music follow the new mode.
        Kernel().TermActiveModes();
        delete made;
        mGame->InitActiveModes();
    }

    // Asks for the current profile on each call, so it follows a change of profile.
    ProfileStatistics Statistics() { return mGame->GetStore().GetCurrentProfile().GetStatistics(); }
};

TEST_F(GameTest, EachNamedCodeSwitchesWithAFadeQuitsOrDoesNothing)
{
    // A pendingMode of -1 means that the code must not ask for a switch.
    struct Row
    {
        const char* code;
        int pendingMode;
        bool quits;
    };
    const Row rows[] = {
        {"goga", Game::MODE_PLAY, false},
        {"gomm", Game::MODE_MENU, false},
        {"goma", Game::MODE_MAP, false},
        {"awrd", Game::MODE_AWARDS, false},
        {"quit", -1, true},
        {"resu", -1, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.code);
        // A new Game for each row, because a pending switch or a quit request would otherwise
        // carry over into the next one.
        mGame = std::make_unique<Game>();
        g2DPopC.mFadeState = zn2DPopC::FADED_IN;
        BouncingMenu menu;
        mGame->SetMenu(&menu);
        EXPECT_TRUE(mGame->OnMessage(row.code, 0));
        // Codes that the game knows itself must not reach the menu.
        EXPECT_TRUE(menu.mCodes.empty());
        EXPECT_EQ(Kernel().mFadeSwitchPending, row.pendingMode >= 0);
        if (row.pendingMode >= 0)
        {
            EXPECT_EQ(Kernel().mPendingModeId, row.pendingMode);
            EXPECT_EQ(g2DPopC.mFadeState, zn2DPopC::FADE_OUT);
            EXPECT_FLOAT_EQ(g2DPopC.mFadeDuration, znModuleManager::FADE_SWITCH_TIME);
        }
        EXPECT_EQ(Kernel().mQuitRequested, row.quits);
    }
}

TEST_F(GameTest, AnUnnamedCodeReachesTheMenuOnceAndEndsHandled)
{
    // With no menu set, an unknown code still counts as handled.
    EXPECT_TRUE(mGame->OnMessage("ok", 0));
    BouncingMenu menu;
    mGame->SetMenu(&menu);
    // "GOGA" is here because codes are matched by case: "goga" would start a switch, this one goes
    // to the menu.
    for (const char* code : {"ok", "name", "GOGA", "select9"})
    {
        EXPECT_TRUE(mGame->OnMessage(code, 2)) << code;
    }
    // Each code appears once, although the menu hands every one back. The game must not send a
    // returned code to the menu a second time.
    EXPECT_EQ(menu.mCodes, (std::vector<std::string>{"ok", "name", "GOGA", "select9"}));
    EXPECT_FALSE(Kernel().mFadeSwitchPending);
}

TEST_F(GameTest, IdsWithoutAModeGiveNoneAndEveryCallFadesIn)
{
    for (int id : {2, 5, -1, 7})
    {
        // Reset on each turn, so that the fade-in seen below was started by this call, even though
        // it gave no mode.
        g2DPopC.mFadeState = zn2DPopC::FADED_IN;
        EXPECT_EQ(mGame->CreateMode(id), nullptr) << id;
        EXPECT_EQ(g2DPopC.mFadeState, zn2DPopC::FADE_IN) << id;
        EXPECT_FLOAT_EQ(g2DPopC.mFadeDuration, Game::MODE_FADE_IN_TIME) << id;
    }
}

TEST_F(GameTest, TheMenuTrackGoesOnBetweenOtherModesAndSwapsAtThePlayScreen)
{
    InMenu();
    const znSound* const menuMusic = mGame->GetMusic().GetSound();
    ASSERT_NE(menuMusic, nullptr);
    SwitchNow(Game::MODE_MAP);
    // The same sound object shows that the track went on playing and was not started anew.
    EXPECT_EQ(mGame->GetMusic().GetSound(), menuMusic);
    EXPECT_EQ(mGame->GetMusic().GetTrack(), 0);
    // Even turns enter the play screen with track 1, odd ones the menu with track 0. One file in
    // use after each of the 20 switches means that the track before it was let go.
    for (int i = 0; i < 20; i++)
    {
        SwitchNow(i % 2 == 0 ? Game::MODE_PLAY : Game::MODE_MENU);
        ASSERT_NE(mGame->GetMusic().GetSound(), nullptr) << i;
        EXPECT_EQ(mGame->GetMusic().GetTrack(), i % 2 == 0 ? 1 : 0);
        EXPECT_TRUE(mGame->GetMusic().GetSound()->IsPlaying());
        EXPECT_EQ(FilesInUse(), 1) << i;
    }
}

TEST_F(GameTest, MusicOffStopsTheTrackAndAFailedFileIsNotTriedAgain)
{
    InMenu();
    // The option is set on the store alone, and the switch that follows puts it into effect.
    mGame->GetStore().SetOption(ProfileStore::MUSIC, false);
    SwitchNow(Game::MODE_MAP);
    EXPECT_EQ(mGame->GetMusic().GetSound(), nullptr);
    EXPECT_EQ(FilesInUse(), 0);

    mGame->GetStore().SetOption(ProfileStore::MUSIC, true);
    // Removed before the play screen's track has been opened, so its first try fails.
    std::filesystem::remove("data/music.ogg");
    SwitchNow(Game::MODE_PLAY);
    EXPECT_EQ(mGame->GetMusic().GetSound(), nullptr);
    WriteTrack("data/music.ogg");
    // The file is back, but the same track is not tried again. A change to another track, as with
    // the menu below, ends that.
    mGame->PlayMusic(MusicPlayer::PLAY_TRACK);
    EXPECT_EQ(mGame->GetMusic().GetSound(), nullptr);
    EXPECT_EQ(FilesInUse(), 0);
    SwitchNow(Game::MODE_MENU);
    EXPECT_NE(mGame->GetMusic().GetSound(), nullptr);
}

TEST_F(GameTest, TheVolumeFollowsTheFadeIntoThePlayScreenAndIsSilentWhileInactive)
{
    InMenu();
    mGame->OnMessage("goga", 0);
    Frame(0.15f);
    // Halfway through the fade-out, the menu track's full 1.0 is down to 0.5.
    EXPECT_NEAR(HeardVolume(), 0.5f, 1e-4f);

    SwitchNow(Game::MODE_PLAY);
    Frame(0.25f);
    // The play screen's track has a volume of 0.6, so halfway through the fade-in it is heard at
    // 0.3.
    EXPECT_NEAR(HeardVolume(), 0.3f, 1e-4f);

    mGame->OnDeactivated();
    // Muted at once, with no frame in between. Neither a later frame nor a change of track may
    // bring the sound back before OnActivated.
    EXPECT_EQ(HeardVolume(), 0.0f);
    Frame(0.1f);
    EXPECT_EQ(HeardVolume(), 0.0f);
    SwitchNow(Game::MODE_MENU);
    EXPECT_EQ(HeardVolume(), 0.0f);
    mGame->OnActivated();
    EXPECT_NEAR(HeardVolume(), 1.0f, 1e-4f);
}

TEST_F(GameTest, FadesThatDoNotCrossThePlayScreenKeepTheTrackVolume)
{
    InMenu();
    mGame->OnMessage("goma", 0);
    Frame(0.15f);
    // The map keeps the menu's track, so this fade leaves the volume alone.
    EXPECT_NEAR(HeardVolume(), 1.0f, 1e-4f);
    SwitchNow(Game::MODE_PLAY);
    g2DPopC.mFadeState = zn2DPopC::FADED_IN;
    Frame(0.6f);
    // A page of the play screen fades out and in again.
    g2DPopC.StartFadeOut(0.3f, nullptr, 0);
    Frame(0.15f);
    // Halfway through a 0.3 s fade. A volume tied to every fade would be 0.3 here instead of 0.6.
    EXPECT_NEAR(HeardVolume(), 0.6f, 1e-4f);
    g2DPopC.StartFadeIn(0.3f, nullptr, 0);
    Frame(0.15f);
    EXPECT_NEAR(HeardVolume(), 0.6f, 1e-4f);
}

TEST_F(GameTest, AStreamThatStopsByItselfStaysHeldUntilTheTrackChanges)
{
    InMenu();
    znSound* const music = mGame->GetMusic().GetSound();
    // Stops the stream without telling the sound, as at the end of a file. The refresh that
    // follows must not let it go, because the music player still holds it.
    music->mStream->stop();
    gAudio.Refresh(0.1f);
    EXPECT_NE(music->mStream, nullptr);
    EXPECT_EQ(mGame->GetMusic().GetSound(), music);
    SwitchNow(Game::MODE_PLAY);
    // One file in use: the stopped track's was given back when the new one opened.
    EXPECT_EQ(FilesInUse(), 1);
}

TEST_F(GameTest, PlayTimeKeepsCountingPastWhereAFloatSumStops)
{
    // Near 600000 neighbouring floats are 0.0625 apart, so adding 1/60, about 0.0167, rounds back
    // to the same number. The game has to count more finely to get from 600000 to 600010 in 600
    // steps.
    Kernel().mPlayTime = 600000.0f;
    Statistics().SetPlayTime(600000.0f);
    for (int i = 0; i < 600; i++)
    {
        mGame->Step(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(Kernel().mPlayTime, 600010.0f);
    EXPECT_FLOAT_EQ(Statistics().GetPlayTime(), 600010.0f);

    float floatSum = 600000.0f;
    for (int i = 0; i < 600; i++)
    {
        floatSum += 1.0f / 60.0f;
    }
    // The check on the test's own premise: a plain float sum does not move at all.
    EXPECT_EQ(floatSum, 600000.0f);
}

TEST_F(GameTest, PlayTimeFollowsTheProfileChosen)
{
    mGame->GetStore().GetProfile(1).GetStatistics().SetPlayTime(50.0f);
    mGame->Step(1.0f);
    // The first second belongs to profile 0 and the second to profile 1, which goes from 50 to 51.
    // The kernel's time runs across both and reaches 2.
    mGame->GetStore().SetCurrentProfileIndex(1);
    mGame->Step(1.0f);
    EXPECT_FLOAT_EQ(mGame->GetStore().GetProfile(0).GetStatistics().GetPlayTime(), 1.0f);
    EXPECT_FLOAT_EQ(mGame->GetStore().GetProfile(1).GetStatistics().GetPlayTime(), 51.0f);
    EXPECT_FLOAT_EQ(Kernel().mPlayTime, 2.0f);
}

TEST_F(GameTest, ASaveWritesTheStoreWithThePlayTimeAndAFailedOneLeavesPlayGoingOn)
{
    mGame->Step(42.0f);
    mGame->GetStore().GetProfile(0).SetName("Kim");
    ASSERT_TRUE(mGame->Save());
    std::ifstream file("save.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Asserted before the bytes are unscrambled, because that call reads SIZE bytes from the
    // string.
    ASSERT_EQ(bytes.size(), size_t(ProfileStore::SIZE));
    ProfileStore read;
    // The call that scrambles a save also restores it, so the file can be read back into a fresh
    // store.
    znModuleManager::ScrambleSave(reinterpret_cast<const uint8_t*>(bytes.data()), read.GetBlock(),
                                  ProfileStore::SIZE);
    EXPECT_FLOAT_EQ(read.GetPlayTime(), 42.0f);
    char name[SaveBytes::NAME_SIZE + 1];
    read.GetProfile(0).GetName(name);
    EXPECT_STREQ(name, "Kim");

    std::filesystem::remove("save.dat");
    // A folder of that name cannot be opened as a file to write, which makes the next save fail.
    std::filesystem::create_directory("save.dat");
    std::string logged;
    Platform::SetDebugOutputCapture([&](const char* text) { logged += text; });
    EXPECT_FALSE(mGame->Save());
    // Taken off before logged goes out of scope, since the capture holds a reference to it.
    Platform::SetDebugOutputCapture(nullptr);
    EXPECT_NE(logged.find("could not write save.dat"), std::string::npos) << logged;
    mGame->Step(1.0f);
    EXPECT_TRUE(mGame->OnMessage("gomm", 0));
    // The store still has 42 although another second was played: the time goes into the store when
    // saving, not with each step.
    EXPECT_FLOAT_EQ(mGame->GetStore().GetPlayTime(), 42.0f);
}

TEST_F(GameTest, ASeedGivesTheSameNumbersAndEachBoardItsOwnSeed)
{
    // gSys is a global that the seed changes, so it is copied here and put back at the end for the
    // tests that follow.
    const znSys unseeded = gSys;
    unsigned seed = 0;
    EXPECT_FALSE(mGame->TakeBoardSeed(seed));
    mGame->HandleParameter("seed", "3");
    std::vector<int> runs[2];
    for (std::vector<int>& run : runs)
    {
        // Starting the system again restarts the generator from the given seed, so both runs draw
        // the same five numbers.
        gSys.Init();
        for (int i = 0; i < 5; i++)
        {
            run.push_back(znMath::Rand());
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Each board takes the next number, 3, 4, 5, so boards within one game differ while a new game
    // with the same seed repeats them.
    for (unsigned expected : {3u, 4u, 5u})
    {
        ASSERT_TRUE(mGame->TakeBoardSeed(seed));
        EXPECT_EQ(seed, expected);
    }
    gSys = unseeded;
}

} // namespace
