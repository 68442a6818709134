// The title screen: the gate before the quick and unending games, the
// profiles made, chosen and deleted (each saved at once), and the
// statistics ticker.

#include <fstream>
#include <iterator>
#include <memory>

#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "game/menu.h"
#include "tests/game/GameFixture.h"

namespace
{

// Runs the real menu on the fixture's game, sending it the message codes its buttons would send.
// The tests then read the store, the interface's current screen and modal box, and the mode switch
// left pending in the kernel.
class MainMenuTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        UseContent();
    }

    void TearDown() override
    {
        // Tests that go through several games close their menu themselves, so there may be none
        // left here. The menu has to go before the base class takes down the game that made it.
        if (mMenu != nullptr)
        {
            mMenu->Term();
        }
        mMenu.reset();
        gInterface.Clear();
        // The interface is global and outlives the menu; a screen or modal box left set would
        // point into the deleted menu during the next test.
        gInterface.SetScreen(nullptr);
        gInterface.SetModal(nullptr);
        GameFixture::TearDown();
    }

    // The menu as the game makes and starts it, over the given profiles.
    void Open(std::initializer_list<const char*> names, int current = 0)
    {
        // Names fill the slots from 0 upwards, and a slot given an empty name counts as free.
        int slot = 0;
        for (const char* name : names)
        {
            Store().GetProfile(slot++).SetName(name);
        }
        Store().SetCurrentProfileIndex(current);
        // The cast is unchecked and relies on MODE_MENU making a menu. The pointer owns the result
        // from here on.
        mMenu.reset(static_cast<menu*>(mGame->CreateMode(Game::MODE_MENU)));
        ASSERT_NE(mMenu, nullptr);
        ASSERT_TRUE(mMenu->Init());
    }

    ProfileStore& Store() { return mGame->GetStore(); }

    // Takes the store as an argument so that the live store and one read back from the save can be
    // compared in the same way.
    static std::string NameIn(ProfileStore& store, int slot)
    {
        // One byte more than the longest name, for the terminating zero.
        char name[SaveBytes::NAME_SIZE + 1];
        store.GetProfile(slot).GetName(name);
        return name;
    }

    std::vector<std::string> Names() { return {NameIn(Store(), 0), NameIn(Store(), 1), NameIn(Store(), 2)}; }

    void TypeName(const char* name) { mMenu->mProfile.FindEditField("name")->SetText(name); }

    znModuleManager& Kernel() { return mGame->mKernel; }

    std::unique_ptr<menu> mMenu;
};

TEST_F(MainMenuTest, CodesTheMenuDoesNotKnowComeBackHandled)
{
    Open({"Kim"});
    for (const char* code : {"ok", "name", "closetut"})
    {
        EXPECT_TRUE(mMenu->OnMessage(code, 0)) << code;
    }
    EXPECT_TRUE(mGame->OnMessage("ok", 0));
    EXPECT_TRUE(mMenu->OnMessage("gomm", 0));
    EXPECT_EQ(Kernel().mPendingModeId, Game::MODE_MENU);
}

TEST_F(MainMenuTest, TheQuickAndUnendingGamesAskFirstUntilTheFirstCityIsDone)
{
    struct Row
    {
        const char* code;
        bool firstCityDone;
        int kind;
        int mode;
        bool asks;
    };
    // Only the quick and unending games ask, and only while the first city isn't done; the
    // adventure goes straight to the map.
    const Row rows[] = {
        {"adventure", false, 0, Game::MODE_MAP, false}, {"quickgame", false, 1, Game::MODE_PLAY, true},
        {"unending", false, 2, Game::MODE_PLAY, true},  {"quickgame", true, 1, Game::MODE_PLAY, false},
        {"unending", true, 2, Game::MODE_PLAY, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.code << " first city done " << row.firstCityDone);
        // A new game for each row, so that neither progress nor a pending switch carries over. It
        // must exist before Open(), which fills its store and has it make the menu.
        mGame = std::make_unique<Game>();
        Open({"Kim"});
        // The flag is part of the loop condition: the ten levels of city 0 get a result when it is
        // set, and none do otherwise.
        for (int level = 0; row.firstCityDone && level < 10; level++)
        {
            Store().GetCurrentProfile().GetProgress().RecordResult(0, level, 100);
        }
        // None of the expected kinds is -1, so the kind checked below can only come from the
        // messages.
        mGame->SetPlayKind(-1);
        mMenu->OnMessage(row.code, 0);
        EXPECT_EQ(gInterface.GetModal() == &mMenu->mBox, row.asks);
        if (row.asks)
        {
            EXPECT_FALSE(Kernel().mFadeSwitchPending);
            EXPECT_STREQ(mMenu->mBox.mButtons[0].mName, "yesneverplayed");
            EXPECT_STREQ(mMenu->mBox.mButtons[1].mName, "noneverplayed");
            // Answering no starts nothing, but the kind asked for is kept: the yes sent next still
            // begins that game.
            mMenu->OnMessage("noneverplayed", 0);
            EXPECT_FALSE(Kernel().mFadeSwitchPending);
            mMenu->OnMessage("yesneverplayed", 0);
        }
        EXPECT_TRUE(Kernel().mFadeSwitchPending);
        EXPECT_EQ(Kernel().mPendingModeId, row.mode);
        EXPECT_EQ(mGame->GetPlayKind(), row.kind);
        mMenu->Term();
        mMenu.reset();
    }
}

TEST_F(MainMenuTest, DeletingMovesTheLastPlayerIntoTheSlotAndKeepsTheCurrentPlayer)
{
    struct Row
    {
        std::vector<const char*> names;
        int current;
        int deleted;
        std::vector<std::string> after;
        int currentAfter;
    };
    // The last player fills the gap, and the current index follows the person, not the slot. With
    // C current in slot 2, deleting slot 0 moves C there and the index becomes 0; deleting slot 1
    // makes it 1. If the current player is the one deleted, the index falls back to 0.
    const Row rows[] = {
        {{"A", "B", "C"}, 2, 0, {"C", "B", ""}, 0}, {{"A", "B", "C"}, 2, 2, {"A", "B", ""}, 0},
        {{"A", "B", "C"}, 1, 0, {"C", "B", ""}, 1}, {{"A", "B", "C"}, 0, 1, {"A", "C", ""}, 0},
        {{"A", "B", "C"}, 2, 1, {"A", "C", ""}, 1}, {{"A", "", ""}, 0, 0, {"", "", ""}, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "current " << row.current << " deleted " << row.deleted);
        mGame = std::make_unique<Game>();
        Open({row.names[0], row.names[1], row.names[2]}, row.current);
        // A mark on the third profile, to show that the statistics move along with the name.
        Store().GetProfile(2).GetStatistics().Set(ProfileStatistics::COMBOS, 77);
        char code[] = "delete0";
        // The codes count slots from 1, so slot 0 gives "delete1". Index 6 is the digit after the
        // six letters.
        code[6] = char('1' + row.deleted);
        mMenu->OnMessage(code, 0);
        // The delete code only opens the question; the profile goes when "yesdpc" arrives.
        EXPECT_EQ(gInterface.GetModal(), &mMenu->mBox);
        mMenu->OnMessage("yesdpc", 0);
        EXPECT_EQ(Names(), row.after);
        EXPECT_EQ(Store().GetCurrentProfileIndex(), row.currentAfter);
        if (row.after[row.deleted] == "C")
        {
            EXPECT_EQ(Store().GetProfile(row.deleted).GetStatistics().Get(ProfileStatistics::COMBOS), 77);
        }
        EXPECT_EQ(gInterface.GetScreen(), &mMenu->mChooseUser);
        const std::unique_ptr<ProfileStore> saved = Saved();
        EXPECT_EQ(NameIn(*saved, 0), row.after[0]);
        EXPECT_EQ(saved->GetCurrentProfileIndex(), row.currentAfter);
        mMenu->Term();
        mMenu.reset();
    }
}

TEST_F(MainMenuTest, ANewPlayerTakesTheFirstFreeSlotWithTheNameCutTo16AndIsSaved)
{
    // Without any player the menu opens directly on the dialog for a new one.
    Open({});
    EXPECT_EQ(gInterface.GetScreen(), &mMenu->mProfile);
    TypeName("");
    // An empty name is refused: the message returns false, a box comes up and no slot is filled.
    EXPECT_FALSE(mMenu->OnMessage("createprofileok", 0));
    EXPECT_EQ(gInterface.GetModal(), &mMenu->mBox);
    EXPECT_EQ(Names(), (std::vector<std::string>{"", "", ""}));

    Store().GetProfile(0).SetName("Ann");
    // Slot 1 has no name and so is free, but holds an old count. Creating the player must clear
    // it, or the newcomer would start with 5 combos.
    Store().GetProfile(1).GetStatistics().Set(ProfileStatistics::COMBOS, 5);
    TypeName("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_TRUE(mMenu->OnMessage("createprofileok", 0));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "ABCDEFGHIJKLMNOP", ""}));
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 1);
    EXPECT_EQ(Store().GetProfile(1).GetStatistics().Get(ProfileStatistics::COMBOS), 0);
    EXPECT_EQ(NameIn(*Saved(), 1), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Saved()->GetCurrentProfileIndex(), 1);

    mMenu->OnMessage("select1", 0);
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 0);
    EXPECT_EQ(Saved()->GetCurrentProfileIndex(), 0);
    // Choosing a free slot opens the dialog for a new player and leaves the current one as it was.
    mMenu->OnMessage("select3", 0);
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 0);
    EXPECT_EQ(gInterface.GetScreen(), &mMenu->mProfile);
}

TEST_F(MainMenuTest, TheChooseUserDialogOffersOnlyTheFirstFreeSlot)
{
    Open({"Ann", "Bo"});
    mMenu->OnMessage("chus", 0);
    EXPECT_EQ(gInterface.GetScreen(), &mMenu->mChooseUser);
    struct Row
    {
        const char* select;
        const char* text;
        bool selectOn;
        const char* remove;
        bool removeOn;
        const char* label;
    };
    // Emptying the second name leaves two free slots. The dialog was filled when it opened, so it
    // has to be filled again to show this; only the first free slot can then be selected, and
    // neither can be deleted.
    Store().GetProfile(1).SetName("");
    mMenu->FillChooseUser();
    const Row rows[] = {
        {"select1", "Select", true, "delete1", true, "Ann"},
        {"select2", "New player", true, "delete2", false, ""},
        {"select3", "New player", false, "delete3", false, ""},
    };
    for (int slot = 0; slot < 3; slot++)
    {
        const Row& row = rows[slot];
        SCOPED_TRACE(row.select);
        const znButton* const select = mMenu->mChooseUser.FindButton(row.select);
        const znButton* const remove = mMenu->mChooseUser.FindButton(row.remove);
        ASSERT_NE(select, nullptr);
        ASSERT_NE(remove, nullptr);
        EXPECT_STREQ(select->mText, row.text);
        EXPECT_EQ(!select->mDisabled, row.selectOn);
        EXPECT_EQ(!remove->mDisabled, row.removeOn);
        EXPECT_STREQ(mMenu->mChooseUser.mTexts[slot].mText, row.label);
    }
}

TEST_F(MainMenuTest, TheTickerShowsThePlayersStatisticsAndWrapsToTheStart)
{
    struct Row
    {
        float seconds;
        const char* line;
    };
    // 7260 s are 121 minutes, shown as 2 hr 01 min. Left-over seconds are dropped, not rounded:
    // 3599 s stay at 59 minutes.
    const Row rows[] = {
        {7260.0f, "Real Play Time: 2 hr 01 min"},
        {3599.0f, "Real Play Time: 0 hr 59 min"},
    };
    Open({"Kim"});
    for (const Row& row : rows)
    {
        Store().GetCurrentProfile().GetStatistics().SetPlayTime(row.seconds);
        mMenu->FillTicker();
        EXPECT_STREQ(mMenu->mTicker[1], row.line);
    }
    Store().GetCurrentProfile().GetStatistics().Set(ProfileStatistics::MATCHES_BY_KIND + 6, 12);
    mMenu->FillTicker();
    EXPECT_STREQ(mMenu->mTicker[13], "Sun Matches: 12");
    EXPECT_STREQ(mMenu->mTicker[0], "Total Score: 00000");

    EXPECT_EQ(mMenu->mTickerFirst, menu::TICKER_START);
    // Two steps of 0.6 add up to 1.2 lines. The first leaves the ticker at 18, the second passes a
    // whole line and wraps it to -4, and the 0.2 left over is kept so that the scrolling doesn't
    // jump.
    mMenu->mTickerFirst = 18;
    mMenu->Refresh(0.6f);
    EXPECT_EQ(mMenu->mTickerFirst, 18);
    mMenu->Refresh(0.6f);
    EXPECT_EQ(mMenu->mTickerFirst, -4);
    EXPECT_NEAR(mMenu->mTickerFraction, 0.2f, 1e-5f);
}

} // namespace
