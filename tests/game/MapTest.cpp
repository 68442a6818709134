// The city map: the next level found and marked, the help box once a run,
// the one-time message, clicks on open and locked levels, the lines under
// the map and the panels copied for what is done.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/particles/znParticles.h"
#include "game/GMMap.h"
#include "game/MngTutorial.h"
#include "platform/win32/Keyboard.h"
#include "tests/engine/dev/FakeMouse.h"
#include "tests/engine/sys/TraceFile.h"
#include "tests/game/GameFixture.h"
#include "tests/game/TextPrints.h"
#include "tests/support/ContentDir.h"

namespace
{

// The fixture drives the map by hand: tests write the mouse and key state into gDev and then
// refresh the map themselves, so a press lasts exactly as long as a helper lets it. gDev,
// gInterface and gParticles outlive a test, so what is put into them here has to be taken out
// again in TearDown.
class MapTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        UseContent();
        // copy_file throws if its target exists, so the data directory has to start without a
        // cities.dat.
        std::filesystem::copy_file(TestSupport::ContentDir() + "/cities.dat", "data/cities.dat");
        std::filesystem::copy(TestSupport::ContentDir() + "/prt", "data/prt");
        ASSERT_TRUE(gParticles.LoadTemplate("data\\prt\\shinesmap.prt"));
        gDev.SetMouseSource(&mMouse);
        Store().GetCurrentProfile().SetName("Kim Lee");
    }

    void TearDown() override
    {
        // The map is ended first, while the game and the particles it works with are still there.
        Leave();
        gParticles.Term();
        for (znParticleTemplate& slot : gParticles.mTemplates)
        {
            // Each slot is set back to an empty template so that the next test does not find this
            // one's.
            slot = znParticleTemplate();
        }
        // gDev would otherwise keep a pointer to mMouse, which dies with the fixture.
        gDev.SetMouseSource(nullptr);
        gDev.mKeys[VK_LBUTTON] = znKeyState{};
        gDev.mDoubleClick = false;
        gInterface.Clear();
        // The modal can be a box that is a member of the map deleted above, so neither pointer may
        // stay behind.
        gInterface.SetScreen(nullptr);
        gInterface.SetModal(nullptr);
        GameFixture::TearDown();
    }

    // The map as the game makes and starts it.
    GMMap& Open()
    {
        // An earlier map is ended first, so a test can call Open repeatedly; references from the
        // call before dangle from here on.
        Leave();
        mMap.reset(static_cast<GMMap*>(mGame->CreateMode(Game::MODE_MAP)));
        // EXPECT and not ASSERT: the fatal form returns without a value, which a function
        // returning a reference does not allow.
        EXPECT_NE(mMap, nullptr);
        EXPECT_TRUE(mMap->Init());
        return *mMap;
    }

    // Does nothing without a map, so Open and TearDown can both call it unconditionally. Term has
    // to run before the map is deleted.
    void Leave()
    {
        if (mMap != nullptr)
        {
            mMap->Term();
            mMap.reset();
        }
    }

    // Every level before the given one done.
    void DoneBefore(int city, int level)
    {
        LevelProgressTable progress = Store().GetCurrentProfile().GetProgress();
        // Levels are numbered through all cities, ten to a city: for city 2, level 4 the indexes 0
        // to 23 are recorded, the last as city 2, level 3. The score of 100 plus the index tells a
        // test which level it belongs to.
        for (int index = 0; index < city * CityTable::LEVELS + level; index++)
        {
            progress.RecordResult(index / CityTable::LEVELS, index % CityTable::LEVELS, 100 + index);
        }
    }

    // One frame of the map with the mouse at the point.
    void MoveTo(int x, int y)
    {
        mMouse.mX = x;
        mMouse.mY = y;
        mMap->Refresh(0.05f);
    }

    // A press at the centre of the level's button in one frame.
    void Press(const GMMap::Level& level, bool doubleClick)
    {
        const CityTable::Button& button = mMap->ButtonOf(level);
        // The press is dropped again after this one frame, or the next MoveTo would count as
        // another click.
        gDev.mKeys[VK_LBUTTON].justPressed = true;
        gDev.mDoubleClick = doubleClick;
        MoveTo(button.x + button.width / 2, button.y + button.height / 2);
        gDev.mKeys[VK_LBUTTON].justPressed = false;
        gDev.mDoubleClick = false;
    }

    // Frames of the interface, the mouse pressed in the frame named.
    void RunInterface(int frames, int pressedFrame = -1)
    {
        for (int i = 0; i < frames; i++)
        {
            // The default of -1 matches no frame, so nothing is pressed. Only the interface is
            // refreshed in this loop, not the map.
            gDev.mKeys[VK_LBUTTON].justPressed = i == pressedFrame;
            gInterface.Refresh(0.05f);
        }
        gDev.mKeys[VK_LBUTTON].justPressed = false;
    }

    std::vector<std::string> Texts() const
    {
        TextPrint lines[GMMap::TEXT_LINES];
        mMap->FillTexts(lines);
        return Describe(lines, GMMap::TEXT_LINES);
    }

    ProfileStore& Store() { return mGame->GetStore(); }
    znModuleManager& Kernel() { return mGame->mKernel; }

    FakeMouse mMouse;
    std::unique_ptr<GMMap> mMap;
};

TEST_F(MapTest, AFreshPlayerStartsAtTheFirstLevelWhichGlittersAndSeesTheHelpOncePerRun)
{
    // The trace is started before the map so that the level lines written while it opens are
    // caught.
    TraceFile trace;
    GMMap& map = Open();
    EXPECT_EQ(map.mCities.GetCount(), CityTable::CITIES);
    EXPECT_EQ(map.mNext, (GMMap::Level{0, 0}));
    EXPECT_EQ(map.mChosen, (GMMap::Level{0, 0}));
    ASSERT_NE(map.mEffect, nullptr);
    EXPECT_TRUE(map.mEffect->IsInUse());
    EXPECT_EQ(map.mEffect->mTemplate->mId, znMakeId('S', 'H', 'N', 'M'));
    // The effect sits at the centre of the button, with halves rounded down: 30 + 26 = 56 and 41 +
    // 14 = 55.
    EXPECT_EQ(map.mEffect->mX, 30.0f + 53 / 2);
    EXPECT_EQ(map.mEffect->mY, 41.0f + 28 / 2);
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "map level 0 0 30 41 53 28 done 0 unlocked 1"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "map level 9 9 94 351 70 21 done 0 unlocked 0"), 1);

    ASSERT_EQ(gInterface.GetModal(), &map.mHelpBox);
    EXPECT_STREQ(map.mHelpBox.mTraceName, "box HLPM MHLP");
    EXPECT_EQ(map.mHelpBox.mButtonCount, 0);
    // The box has no button, so a plain press has to close it. Ten frames of 0.05 s pass before
    // the press and nine after it.
    RunInterface(20, 10);
    EXPECT_FALSE(gInterface.IsScreenOpen());

    // The pointer is kept because the map is deleted next; the effect itself belongs to the
    // particles and can still be asked whether it was given back.
    znParticlesFX* const effect = map.mEffect;
    Leave();
    EXPECT_FALSE(effect->IsInUse());
    Open();
    // This is a new map object, so the memory of the help having been shown must lie outside the
    // map.
    EXPECT_FALSE(gInterface.IsScreenOpen());
    // "help" still shows it.
    EXPECT_FALSE(mMap->OnMessage("help", 0));
    EXPECT_EQ(gInterface.GetModal(), &mMap->mHelpBox);
}

TEST_F(MapTest, WithEveryLevelDoneThereIsNoNextLevelAndTheFirstLevelIsNotChosen)
{
    DoneBefore(CityTable::CITIES, 0);
    GMMap& map = Open();
    EXPECT_TRUE(map.mNext.IsNone());
    // Without a next level the choice falls on the last level, and "play" below starts that one.
    EXPECT_EQ(map.mChosen, (GMMap::Level{9, 9}));
    EXPECT_EQ(map.mEffect, nullptr);
    EXPECT_FALSE(gInterface.IsScreenOpen());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"SL 158,470 Every level is done. Well played!",
                                                 "SL 158,490 Play any level again to beat your best."}));
    EXPECT_TRUE(map.OnMessage("play", 0));
    EXPECT_EQ(Kernel().mPendingModeId, Game::MODE_PLAY);
    EXPECT_EQ(mGame->GetCity(), 9);
    EXPECT_EQ(mGame->GetCityLevel(), 9);
}

TEST_F(MapTest, TheLinesUnderTheMapTellWhatTheHoveredLevelIs)
{
    DoneBefore(2, 4);
    GMMap& map = Open();
    ASSERT_EQ(map.mChosen, (GMMap::Level{2, 4}));
    // Choosing a done level separates the chosen level from the next one, so that each of the four
    // texts has a level of its own.
    Press({1, 3}, false);
    ASSERT_EQ(map.mChosen, (GMMap::Level{1, 3}));
    // The order of the checks matters: level {1, 3} is done and has a score of 113, but being
    // chosen wins over showing its best. The 107 is 100 plus index 7.
    const struct
    {
        GMMap::Level level;
        const char* second;
    } cases[] = {
        {{2, 5}, "Locked: finish the levels before it."},
        {{2, 4}, "Open: double click to play it."},
        {{1, 3}, "Chosen: press Play to play it again."},
        {{0, 7}, "Your best: 107"},
    };
    for (const auto& c : cases)
    {
        const CityTable::Button& button = map.ButtonOf(c.level);
        // The lower right corner, a full width and height from the origin, still counts as on the
        // button.
        MoveTo(button.x + button.width, button.y + button.height);
        ASSERT_EQ(map.mHovered, c.level);
        char first[64];
        // Cities and levels are shown counted from one: {2, 5} reads "Level 3 - 6".
        snprintf(first, sizeof(first), "SL 158,470 Level %d - %d", c.level.city + 1, c.level.level + 1);
        EXPECT_EQ(Texts(), (std::vector<std::string>{first, std::string("SL 158,490 ") + c.second}));
    }
    MoveTo(0, 0);
    EXPECT_TRUE(map.mHovered.IsNone());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"SL 158,470 Point at a level to see how it went.",
                                                 "SL 158,490 Lit levels are open to play."}));
}

TEST_F(MapTest, AClickOnALockedLevelShowsWhyAndKeepsTheChoice)
{
    TraceFile trace;
    DoneBefore(0, 3);
    GMMap& map = Open();
    // A double click is used because it would start an open level; on a locked one it may neither
    // start nor choose.
    Press({0, 5}, true);
    ASSERT_EQ(gInterface.GetModal(), &map.mLockedBox);
    EXPECT_STREQ(map.mLockedBox.mTraceName, "box - MPND");
    EXPECT_EQ(map.mChosen, (GMMap::Level{0, 3}));
    EXPECT_FALSE(Kernel().mFadeSwitchPending);

    // No level is taken while the box stands.
    RunInterface(20, 10);
    ASSERT_FALSE(gInterface.IsScreenOpen());
    Press({0, 1}, false);
    EXPECT_EQ(map.mChosen, (GMMap::Level{0, 1}));
    EXPECT_FALSE(Kernel().mFadeSwitchPending);
}

// From a quick or unending game's last box the player may come here: the
// level started is an adventure's all the same.
TEST_F(MapTest, ADoubleClickOnAnOpenLevelStartsItInAnAdventure)
{
    DoneBefore(0, 6);
    for (const int kind : {0, 1, 2})
    {
        SCOPED_TRACE(kind);
        TraceFile trace;
        mGame->SetPlayKind(kind);
        // The round before left a switch pending, which would hide whether this round's single
        // click starts anything.
        Kernel().mFadeSwitchPending = false;
        Open();
        Press({0, 2}, false);
        EXPECT_FALSE(Kernel().mFadeSwitchPending);
        Press({0, 2}, true);
        EXPECT_TRUE(Kernel().mFadeSwitchPending);
        EXPECT_EQ(Kernel().mPendingModeId, Game::MODE_PLAY);
        EXPECT_EQ(mGame->GetPlayKind(), 0);
        EXPECT_EQ(mGame->GetCity(), 0);
        EXPECT_EQ(mGame->GetCityLevel(), 2);
        EXPECT_EQ(trace.Lines().back(), "map play 0 2");
    }
}

TEST_F(MapTest, TheOneTimeMessageWaitsForTheHelpBoxThenShowsOnceWithAnOkButton)
{
    TraceFile trace;
    mGame->SetMapMessage(znMakeId('T', 'F', 'R', 'S'), znMakeId('M', 'F', 'R', 'S'));
    Open();
    // The help box goes first and the message ids stay in the game, so the next opening can still
    // show them.
    EXPECT_EQ(gInterface.GetModal(), &mMap->mHelpBox);
    EXPECT_EQ(mGame->GetMapMessageTitle(), znMakeId('T', 'F', 'R', 'S'));

    GMMap& map = Open();
    ASSERT_EQ(gInterface.GetModal(), &map.mMessageBox);
    EXPECT_STREQ(map.mMessageBox.mTraceName, "box TFRS MFRS");
    ASSERT_EQ(map.mMessageBox.mButtonCount, 1);
    EXPECT_STREQ(map.mMessageBox.mButtons[0].mName, "ok");
    // The ids are cleared by showing the box, not by its button, so the message is used up even
    // before "ok".
    EXPECT_EQ(mGame->GetMapMessageTitle(), 0u);
    EXPECT_EQ(mGame->GetMapMessageText(), 0u);
    EXPECT_TRUE(map.OnMessage("ok", 0));
    EXPECT_FALSE(Kernel().mFadeSwitchPending);

    Open();
    EXPECT_FALSE(gInterface.IsScreenOpen());
}

TEST_F(MapTest, ATipTheTitleScreenLeftOpenCloses)
{
    ASSERT_TRUE(gTutorial->Init());
    ASSERT_TRUE(gTutorial->ShowTextTip(znMakeId('G', 'M', 'A', 'D')));
    for (int i = 0; i < 20; i++)
    {
        gTutorial->Refresh(0.05f);
    }
    ASSERT_TRUE(gTutorial->IsShowing());
    // With a level done no help box opens, so the tip is the only thing on show.
    DoneBefore(0, 1);
    GMMap& map = Open();
    // One frame of the map asks the tip to close; the tutorial's own frames then carry the closing
    // out.
    map.Refresh(0.05f);
    for (int i = 0; i < 20; i++)
    {
        gTutorial->Refresh(0.05f);
    }
    EXPECT_FALSE(gTutorial->IsShowing());
    gTutorial->Term();
}

// A finished city shows its whole finished panel; another its done buttons
// up to the first not done, each from the same place in the finished panel.
TEST_F(MapTest, DonePanelsAndButtonsAreCopiedFromTheFinishedPanels)
{
    DoneBefore(1, 3);
    // Level 5 is done while 3 and 4 are not. Its button must not be copied, because copying stops
    // at the first level not done.
    Store().GetCurrentProfile().GetProgress().RecordResult(1, 5, 10);
    GMMap& map = Open();
    map.Draw();
    const CityTable::City& first = map.mCities.GetCity(0);
    const CityTable::City& second = map.mCities.GetCity(1);
    ASSERT_GE(map.mLayer.mCount, 4);
    const znDrawCommand* const commands = map.mLayer.mCommands;
    EXPECT_EQ(commands[0].mImage, gInterface.mBackground);
    // City 0 is done, so its whole 104 by 139 panel is one copy. City 1 gets buttons 0, 1 and 2:
    // the second column starts 69 to the right and the second row 20 down, the same offsets in
    // source and target.
    const struct
    {
        int srcX, srcY, width, height, x, y;
    } expected[] = {
        {first.sourceX, first.sourceY, 104, 139, first.panelX, first.panelY},
        {second.sourceX, second.sourceY, 70, 21, second.panelX, second.panelY},
        {second.sourceX + 69, second.sourceY, 70, 21, second.panelX + 69, second.panelY},
        {second.sourceX, second.sourceY + 20, 70, 21, second.panelX, second.panelY + 20},
    };
    for (int i = 0; i < 4; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].mSrcX, expected[i].srcX);
        EXPECT_EQ(commands[i].mSrcY, expected[i].srcY);
        EXPECT_EQ(commands[i].mSrcWidth, expected[i].width);
        EXPECT_EQ(commands[i].mSrcHeight, expected[i].height);
        EXPECT_EQ(commands[i].mX, expected[i].x);
        EXPECT_EQ(commands[i].mY, expected[i].y);
    }
    // Then the ten markers: city 1 pulses, city 0 before it, the rest after.
    EXPECT_EQ(commands[4].mSrcX, 42);
    EXPECT_EQ(commands[5].mSrcX, 0);
    EXPECT_EQ(commands[6].mSrcX, 84);
    EXPECT_EQ(commands[6].mSrcWidth, 34);
}

} // namespace
