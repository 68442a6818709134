// The awards: what wins each, its text, the award page (cells, hover,
// reveal, sparkles, texts), the play screen's award check with its dialog
// and award list, and the awards mode.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/znSound.h"
#include "engine/audio/znSoundPool.h"
#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/particles/znParticles.h"
#include "game/AwardPage.h"
#include "game/GMAwards.h"
#include "game/GMGame.h"
#include "game/MngTutorial.h"
#include "platform/win32/Keyboard.h"
#include "tests/engine/dev/FakeMouse.h"
#include "tests/engine/sys/TraceFile.h"
#include "tests/game/GameFixture.h"

namespace
{

const znResourceId kAwardId = znMakeId('A', 'W', 'R', 'D');

// The page works on process-wide objects (gParticles, gInterface, gDev, gResource, gTutorial), so
// whatever SetUp or a test puts into them has to be taken out in TearDown, or the next test starts
// with this one's sparkles, screens or keys.
class AwardsTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        UsePlayContent();
        Profile().SetName("Kim Lee");
        // Sparkles that go on until stopped, and the page's picture.
        gParticles.mTemplates[0].mId = kAwardId;
        gParticles.mTemplates[0].mRate = {10.0f, 10.0f};
        gParticles.mTemplates[0].mLife = {1.0f, 1.0f};
        gResource.mImages[0].id = kAwardId;
        gDev.SetMouseSource(&mMouse);
        ReleaseKeys();
        Kernel().InitActiveModes();
    }

    void TearDown() override
    {
        // The play screen goes first, while the kernel, interface and particles it worked with are
        // still up. The pointers the interface holds are cleared after that, since a dialog such
        // as mAward may be a member of the screen just destroyed.
        LeavePlay();
        Kernel().TerminateMode();
        gTutorial->Term();
        gInterface.Clear();
        gInterface.SetScreen(nullptr);
        gInterface.SetModal(nullptr);
        gInterface.mBackground = nullptr;
        gParticles.Term();
        gParticles.mTemplates[0] = znParticleTemplate();
        gResource.ReleaseImages();
        gResource.ReleaseSounds();
        gDev.SetMouseSource(nullptr);
        ReleaseKeys();
        GameFixture::TearDown();
    }

    static void ReleaseKeys()
    {
        for (znKeyState& key : gDev.mKeys)
        {
            key = znKeyState{true, false, false, false};
        }
    }

    // Returned by value, yet the tests set statistics and awards through it and then see the page
    // react, so it has to be a view of the stored profile and not a copy of it.
    PlayerProfile Profile() { return mGame->GetStore().GetCurrentProfile(); }
    AwardPage& Page() { return mGame->GetAwards(); }
    znModuleManager& Kernel() { return mGame->mKernel; }

    void SetStatistic(int index, int32_t value) { Profile().GetStatistics().Set(index, value); }
    // Sets the flag alone, without a dialog or a trace line. Awards lie in one row, kind by kind,
    // so with three grades kind 3, grade 0 is award 9 and kind 4, grade 1 is award 13.
    void Win(int kind, int grade) { Profile().GetAward(kind * AwardPage::GRADES + grade).SetWon(true); }

    // The MTCH sounds from a short file.
    void LoadMatchSound()
    {
        StartAudio();
        WriteTrack("sfx/match.wav");
        std::ofstream("sfx.rsc") << "MTCH 2 sfx/match.wav\n";
        // A failed ASSERT leaves only this helper and not the test that called it, which is why
        // the test checks the pool for null again.
        ASSERT_TRUE(gResource.LoadSoundList("sfx.rsc"));
    }

    // The page's sparkles: where they run and whether they still emit.
    std::vector<znParticlesFX*> Sparkles()
    {
        std::vector<znParticlesFX*> running;
        for (znParticlesFX& effect : gParticles.mEffects)
        {
            // An effect that has stopped emitting still counts while its slot is in use, so the
            // size of the result tells killed from running, and mRate tells let go from emitting.
            if (effect.IsInUse() && effect.mTemplate == &gParticles.mTemplates[0])
            {
                running.push_back(&effect);
            }
        }
        return running;
    }

    // A level with no tip at its start, the screen's managers first.
    GMGame& Play()
    {
        LeavePlay();
        mGame->SetPlayKind(GMGame::KIND_ADVENTURE);
        mGame->SetCityLevel(0, 2);
        mPlay = std::make_unique<GMGame>();
        Kernel().InitActiveModes();
        mPlay->Init();
        return *mPlay;
    }

    // Undoes Play in reverse: the screen's Term while the managers still run, then the managers,
    // then the object. An empty mPlay makes it do nothing, so both Play and TearDown can call it.
    void LeavePlay()
    {
        if (mPlay != nullptr)
        {
            mPlay->Term();
            Kernel().TermActiveModes();
            mPlay.reset();
        }
    }

    FakeMouse mMouse;
    std::unique_ptr<GMGame> mPlay;
};

TEST_F(AwardsTest, AStatisticWinsOnlyAboveItsThreshold)
{
    struct Case
    {
        int kind;
        int grade;
        int32_t count;
        float seconds;
        bool wins;
    };
    const int statistics[] = {ProfileStatistics::MATCHES_OF_3, ProfileStatistics::MATCHES_OF_4,
                              ProfileStatistics::MATCHES_OF_5, ProfileStatistics::COMBOS,
                              ProfileStatistics::BLOCKS};
    // Pairs stand on either side of a limit: 100 matches of three do not win and 101 do. Near
    // 18000 floats lie about 0.002 apart, so 18000.01f really is above the limit and is not
    // rounded down onto it.
    const Case cases[] = {
        {0, 0, 100, 0.0f, false},   {0, 0, 101, 0.0f, true},    {3, 2, 2000, 0.0f, false},
        {3, 2, 2001, 0.0f, true},   {4, 2, 50000, 0.0f, false}, {2, 1, 26, 0.0f, true},
        {5, 0, 0, 1800.0f, false},  {5, 0, 0, 1800.01f, true},  {5, 2, 0, 18000.0f, false},
        {5, 2, 0, 18000.01f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.grade << " " << c.count << " " << c.seconds);
        Profile().GetStatistics().Clear();
        if (c.kind < 5)
        {
            SetStatistic(statistics[c.kind], c.count);
        }
        Profile().GetStatistics().SetPlayTime(c.seconds);
        EXPECT_EQ(Page().CheckAward(c.kind, c.grade), c.wins);
    }
}

TEST_F(AwardsTest, TheTextsGiveThePlayTimeInMinutesThenHours)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Played for 30 minutes"}, {1, "Played for 2 hours"}, {2, "Played for 5 hours"}};
    char text[AwardPage::TEXT_SIZE];
    for (const auto& c : cases)
    {
        Page().FormatAwardText(5, c.first, text);
        EXPECT_STREQ(text, c.second);
    }
    Page().FormatAwardText(1, 1, text);
    EXPECT_STREQ(text, "Over 250 matches of four");
}

TEST_F(AwardsTest, TheMouseFindsAnAwardOnItsIconEdgesIncludedAndNoneUnderAScreen)
{
    EXPECT_EQ(Page().CellX(3, 2), 660);
    EXPECT_EQ(Page().CellY(3, 2), 268);
    EXPECT_EQ(Page().CellX(4, 1), 130);
    EXPECT_EQ(Page().CellY(4, 1), 408);
    struct Case
    {
        int x;
        int y;
        int kind;
        int grade;
    };
    // Icons are 120 by 90 and both edges count: from 660 the last column that hits is 780 and from
    // 268 the last line is 358, while 781 and 359 miss.
    const Case cases[] = {
        {660, 268, 3, 2}, {780, 358, 3, 2}, {781, 300, -1, -1}, {659, 300, -1, -1}, {700, 359, -1, -1},
        {130, 408, 4, 1}, {250, 498, 4, 1}, {129, 450, -1, -1}, {0, 128, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        mMouse.mX = c.x;
        mMouse.mY = c.y;
        // The arguments are the time the page has been up and the award to reveal, with -1, -1 for
        // none; here just the hover is at work.
        Page().UpdateAwardPage(0.0f, -1, -1);
        EXPECT_EQ(Page().GetHoveredKind(), c.kind);
        EXPECT_EQ(Page().GetHoveredGrade(), c.grade);
    }
    znMessageBox box;
    box.Show("", "", znMessageBox::TYPE_OK, nullptr, 0, -1, -1);
    mMouse.mX = 660;
    mMouse.mY = 268;
    Page().UpdateAwardPage(0.0f, -1, -1);
    EXPECT_EQ(Page().GetHoveredKind(), -1);
}

TEST_F(AwardsTest, TheCoverOfARevealedAwardFadesAwayFromTheFirstSecondToTheThird)
{
    // The amount is (seconds - 1) / 2 held between 0 and 1: 2.0 gives 0.5, while 0.5 would give
    // -0.25 and 5.0 would give 2, which become 0 and 1.
    const std::pair<float, float> cases[] = {{0.5f, 0.0f}, {2.0f, 0.5f}, {3.0f, 1.0f}, {5.0f, 1.0f}};
    for (const auto& c : cases)
    {
        Page().UpdateAwardPage(c.first, 3, 2);
        EXPECT_NEAR(Page().GetRevealAmount(), c.second, 1e-6f) << c.first;
    }
}

TEST_F(AwardsTest, TheSparklesStartOnceFadedInOverTheCellAndAreLetGoAfterFourSeconds)
{
    // No fade is run here, so its state is set by hand; the page reads it to decide whether the
    // sparkles may start.
    g2DPopC.mFadeState = zn2DPopC::FADE_IN;
    Page().UpdateAwardPage(0.5f, 3, 2);
    EXPECT_TRUE(Sparkles().empty()) << "not while the screen fades in";

    g2DPopC.mFadeState = zn2DPopC::FADED_IN;
    Page().UpdateAwardPage(0.6f, 3, 2);
    ASSERT_EQ(Sparkles().size(), 1u);
    znParticlesFX& sparkles = *Sparkles()[0];
    // The middle of the cell: 660 + 60 and 268 + 45.
    EXPECT_EQ(sparkles.mX, 720.0f);
    EXPECT_EQ(sparkles.mY, 313.0f);
    Page().UpdateAwardPage(3.9f, 3, 2);
    EXPECT_EQ(Sparkles().size(), 1u) << "one start while it runs";
    EXPECT_GT(sparkles.mRate, 0.0f);

    Page().UpdateAwardPage(4.0f, 3, 2);
    EXPECT_GT(sparkles.mRate, 0.0f) << "let go only after four seconds";
    Page().UpdateAwardPage(4.1f, 3, 2);
    // Let go is not killed: a rate of 0 stops new particles while those in flight can live out
    // their time.
    EXPECT_EQ(sparkles.mRate, 0.0f);
    EXPECT_FALSE(Page().IsEffectRunning());
}

// Every effect killed under the page: its slot no longer holds the start,
// so the page starts its sparkles again, and letting go later leaves alone
// whatever took the slot since.
TEST_F(AwardsTest, SparklesKilledUnderThePageStartAgainAndTheirSlotsNewEffectIsNotStopped)
{
    Page().UpdateAwardPage(1.0f, 0, 0);
    ASSERT_TRUE(Page().IsEffectRunning());
    gParticles.KillAll();
    EXPECT_FALSE(Page().IsEffectRunning());
    Page().UpdateAwardPage(1.1f, 0, 0);
    EXPECT_TRUE(Page().IsEffectRunning());
    EXPECT_EQ(Sparkles().size(), 1u);

    gParticles.KillAll();
    // The new effect has the page's own template, so a slot in use with the right template is not
    // enough for the page to take it as its own start.
    znParticlesFX* const other = gParticles.Spawn(kAwardId, 10.0f, 10.0f);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(Page().IsEffectRunning());
    Page().ReleaseEffect();
    // Both ways of letting go are tried on the foreign effect, the direct call and an update past
    // four seconds.
    Page().UpdateAwardPage(4.5f, 0, 0);
    EXPECT_GT(other->mRate, 0.0f);
}

TEST_F(AwardsTest, TheAwardSoundPlaysAtFullVolumeBelowItsPitchWhenSoundsAreOn)
{
    LoadMatchSound();
    znSoundPool* const pool = gResource.GetSoundPool(znMakeId('M', 'T', 'C', 'H'));
    ASSERT_NE(pool, nullptr);
    mGame->GetStore().SetOption(ProfileStore::SOUND_EFFECTS, false);
    Page().StartAwardEffect(0, 0);
    EXPECT_FALSE(pool->mSounds[0]->IsPlaying());

    mGame->GetStore().SetOption(ProfileStore::SOUND_EFFECTS, true);
    Page().StartAwardEffect(0, 0);
    const znSound& sound = *pool->mSounds[0];
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_EQ(sound.mStream->getVolume(), 1.0f);
    EXPECT_EQ(sound.mStream->getPitchShift(), 0.6f);
}

TEST_F(AwardsTest, TheHoveredAwardShowsItsTextAndDateOrWhatWinsItAndNoneAHint)
{
    Win(3, 0);
    SYSTEMTIME won = {};
    won.wYear = 2026;
    won.wMonth = 3;
    won.wDay = 22;
    won.wHour = 14;
    won.wMinute = 5;
    Profile().GetAward(3 * AwardPage::GRADES).SetTime(won);
    struct Case
    {
        int x;
        int y;
        std::vector<std::string> lines;
        int firstY;
    };
    // x 460 is in the won (3, 0), which runs from 400 to 520; 600 is in (3, 1), which is not won;
    // 395 is in the gap just before 400. The lines are centred: the first sits at 549 less 10 for
    // each line, 529 for two and 539 for one.
    const Case cases[] = {
        {460, 300, {"Over 100 combos", "Won on March 22nd, 2026 at 14:05"}, 529},
        {600, 300, {"Chain combos to win this."}, 539},
        {395, 300, {"Point at an award to see it.", "Play well to win all eighteen."}, 529},
    };
    for (const Case& c : cases)
    {
        mMouse.mX = c.x;
        mMouse.mY = c.y;
        Page().UpdateAwardPage(0.0f, -1, -1);
        TextPrint prints[AwardPage::INFO_LINES];
        const int count = Page().InfoPrints(prints);
        // ASSERT and not EXPECT, since the loop indexes c.lines by the count the page returned.
        ASSERT_EQ(count, int(c.lines.size())) << c.x;
        for (int i = 0; i < count; i++)
        {
            EXPECT_EQ(prints[i].mText, c.lines[size_t(i)]);
            EXPECT_EQ(prints[i].mX, 532);
            EXPECT_EQ(prints[i].mY, c.firstY + 20 * i);
            EXPECT_EQ(prints[i].mFont, TextPrint::FONT_SMALL);
        }
    }
}

TEST_F(AwardsTest, ThePageCoversWhatIsNotWonAndFadesTheRevealedAwardsCover)
{
    for (int kind = 0; kind < AwardPage::KINDS; kind++)
    {
        Win(kind, 0);
    }
    Win(4, 1);
    gInterface.LoadItf("data\\itf\\awards.itf", nullptr);
    mMouse.mX = 140;
    mMouse.mY = 420;
    Page().UpdateAwardPage(2.0f, 4, 1);
    Page().DrawAwardPage();
    const znLayer* layer = g2DPopC.GetFirstLayer();
    while (layer != nullptr && std::string(layer->mName) != "GMAwards")
    {
        layer = layer->mNext;
    }
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->mDepth, 30);
    // Of eighteen awards seven are won, six of grade 0 and (4, 1), which leaves 11 full covers.
    // The other 2 commands are both on (4, 1), its fading cover and its hover mark.
    ASSERT_EQ(layer->mCount, 11 + 2);
    int covers = 0;
    for (int i = 0; i < layer->mCount; i++)
    {
        const znDrawCommand& command = layer->mCommands[i];
        const bool cell = command.mX == 130 && command.mY == 408;
        covers += command.mSrcX == 0 && !cell ? 1 : 0;
        if (cell)
        {
            EXPECT_EQ(command.mSrcY, 600);
            // Half of 255, cut to a whole number, is 127 or 0x7F; the hover mark stays opaque.
            EXPECT_EQ(command.mColor >> 24, command.mSrcX == 0 ? 0x7Fu : 0xFFu) << "half uncovered, hovered";
        }
    }
    EXPECT_EQ(covers, 11);
}

TEST_F(AwardsTest, ThePlayScreenGrantsOneAwardAFrameLowestGradeFirst)
{
    TraceFile trace;
    GMGame& play = Play();
    ASSERT_FALSE(gTutorial->IsShowing());
    Win(0, 0);
    // Grade comes before kind in the search: (3, 0) is granted first though kind 0 is the lower
    // kind, as its grade 0 is already won and only grade 1 is due.
    SetStatistic(ProfileStatistics::MATCHES_OF_3, 1001);
    SetStatistic(ProfileStatistics::COMBOS, 101);
    play.Refresh(0.01f);
    EXPECT_EQ(gInterface.GetScreen(), &play.mAward);
    EXPECT_TRUE(Page().IsWon(3, 0));
    EXPECT_FALSE(Page().IsWon(0, 1));
    play.Refresh(0.01f);
    EXPECT_FALSE(Page().IsWon(0, 1)) << "not while the dialog is open";

    // Taking the screen away stands for closing the dialog; the refresh after it is free to grant
    // the next award.
    gInterface.SetScreen(nullptr);
    play.Refresh(0.01f);
    EXPECT_TRUE(Page().IsWon(0, 1));
    gInterface.SetScreen(nullptr);
    play.Refresh(0.01f);
    EXPECT_EQ(gInterface.GetScreen(), nullptr);
    std::vector<std::string> won;
    for (const std::string& line : trace.Lines())
    {
        if (line.rfind("award won ", 0) == 0)
        {
            won.push_back(line);
        }
    }
    EXPECT_EQ(won, (std::vector<std::string>{"award won 3 0", "award won 0 1"}));
}

TEST_F(AwardsTest, AWonAwardIsOnDiskWithItsTimeBeforeItsDialogCloses)
{
    GMGame& play = Play();
    Profile().GetStatistics().SetPlayTime(1800.5f);
    play.Refresh(0.01f);
    ASSERT_EQ(gInterface.GetScreen(), &play.mAward);
    EXPECT_EQ(play.mAward.mTexts[0].mText, std::string("Played for 30 minutes"));
    // Read while the dialog is still the screen, so a save put off until it closes would show up
    // here as a missing award.
    const std::unique_ptr<ProfileStore> saved = Saved();
    const PlayerProfile profile = saved->GetCurrentProfile();
    EXPECT_TRUE(profile.GetAward(5 * AwardPage::GRADES).IsWon());
    EXPECT_GE(profile.GetAward(5 * AwardPage::GRADES).GetTime().wYear, 2024);
    EXPECT_FALSE(profile.GetAward(5 * AwardPage::GRADES + 1).IsWon());
}

TEST_F(AwardsTest, TheAwardListUncoversTheNewAwardUnderFreshSparklesAndBackLetsThemGo)
{
    TraceFile trace;
    GMGame& play = Play();
    SetStatistic(ProfileStatistics::BLOCKS, 10001);
    Win(4, 0);
    play.Refresh(0.01f);
    ASSERT_TRUE(Page().IsEffectRunning());
    EXPECT_TRUE(play.OnMessage("awardok", 0));
    // OK kills the dialog's sparkles outright, so no slot is left in use, unlike Back below, after
    // which the rate is 0.
    EXPECT_TRUE(Sparkles().empty());
    play.OnFadeDone(false, PlayScreen::PAGE_AWARDS);
    g2DPopC.mFadeState = zn2DPopC::FADED_IN;
    play.Refresh(0.5f);
    EXPECT_TRUE(Page().IsEffectRunning());
    // Adds up to 2.0 seconds on the list with the 0.5 before, and (2.0 - 1) / 2 is the amount
    // expected.
    play.Refresh(1.5f);
    EXPECT_FLOAT_EQ(Page().GetRevealAmount(), 0.5f);
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "award cell 4 1 130 408 120 90 won"), lines.end());

    znParticlesFX& sparkles = *Sparkles()[0];
    EXPECT_TRUE(play.OnMessage("bfaw", 0));
    EXPECT_EQ(sparkles.mRate, 0.0f);
    EXPECT_FALSE(Page().IsEffectRunning());
}

TEST_F(AwardsTest, TheAwardsModeSaysWhenNoneIsWonAndEscapeThroughTheBoxReturnsToTheMenu)
{
    Kernel().SetNextMode(Game::MODE_AWARDS, false);
    Kernel().SwitchModeIfDone();
    GMAwards* const awards = dynamic_cast<GMAwards*>(Kernel().GetCurrentMode());
    ASSERT_NE(awards, nullptr);
    EXPECT_EQ(gInterface.GetModal(), &awards->mNoneWonBox);
    EXPECT_NE(gInterface.FindButton("gomm"), nullptr);
    for (int frame = 0; frame < 10; frame++)
    {
        gInterface.Refresh(0.05f);
    }
    gDev.mKeys[VK_ESCAPE].justPressed = true;
    gInterface.Refresh(0.01f);
    awards->Refresh(0.01f);
    ReleaseKeys();
    EXPECT_TRUE(awards->mNoneWonBox.mClosing);
    EXPECT_EQ(Kernel().mPendingModeId, Game::MODE_MENU);
    // The fade-out ends as it is drawn.
    Frame(0.5f);
    g2DPopC.Draw();
    Frame(0.01f);
    Kernel().SwitchModeIfDone();
    EXPECT_STREQ(Kernel().GetCurrentMode()->GetName(), "menu");
    for (int frame = 0; frame < 10; frame++)
    {
        gInterface.Refresh(0.05f);
        gInterface.Draw();
    }

    Win(2, 1);
    Kernel().SetNextMode(Game::MODE_AWARDS, false);
    Kernel().SwitchModeIfDone();
    EXPECT_EQ(gInterface.GetModal(), nullptr);
}

TEST_F(AwardsTest, ATipTheMenuLeftOpenCloses)
{
    ASSERT_TRUE(gTutorial->Init());
    ASSERT_TRUE(gTutorial->ShowTextTip(znMakeId('G', 'M', 'A', 'W')));
    for (int frame = 0; frame < 20; frame++)
    {
        gTutorial->Refresh(0.05f);
    }
    // Without an open tip the last check would pass for nothing.
    ASSERT_TRUE(gTutorial->IsShowing());
    Kernel().SetNextMode(Game::MODE_AWARDS, false);
    Kernel().SwitchModeIfDone();
    // One refresh of the mode is enough to ask the tip to close; the second that follows gives the
    // tip the time to finish closing.
    Kernel().GetCurrentMode()->Refresh(0.05f);
    for (int frame = 0; frame < 20; frame++)
    {
        gTutorial->Refresh(0.05f);
    }
    EXPECT_FALSE(gTutorial->IsShowing());
}

} // namespace
