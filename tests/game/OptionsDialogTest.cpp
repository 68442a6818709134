// The options dialog over a display of the test's own and a loopback update
// server: what cancelling leaves, the 3D boxes, what "okoptions" changes and
// in which order, and the update check's query, reply and reply box.

#include "game/OptionsDialog.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "game/GameText.h"
#include "game/OptionsDisplay.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/internal/KeyboardState.h"
#include "tests/engine/dev/FakeMouse.h"
#include "tests/engine/dev/PressKeys.h"
#include "tests/engine/net/ScriptedServer.h"
#include "tests/engine/sys/TraceFile.h"
#include "tests/game/GameFixture.h"
#include "tests/support/ContentDir.h"

namespace
{

using Clock = std::chrono::steady_clock;

// Puts four of the store's options into one line, such as "fs 0 sfx 1 music 1 hint 1", so that a
// whole state can be compared at once and a failure shows all of it.
std::string Flags(ProfileStore& store)
{
    const struct
    {
        const char* name;
        int option;
    } flags[] = {{"fs", ProfileStore::FULL_SCREEN},
                 {"sfx", ProfileStore::SOUND_EFFECTS},
                 {"music", ProfileStore::MUSIC},
                 {"hint", ProfileStore::HINTS}};
    std::string text;
    for (const auto& flag : flags)
    {
        text +=
            std::string(text.empty() ? "" : " ") + flag.name + (store.IsOptionOn(flag.option) ? " 1" : " 0");
    }
    return text;
}

// Each change is recorded with the store's flags as it found them.
class FakeDisplay : public OptionsDisplay
{
public:
    bool Is3DOn() override { return m3D; }
    bool Is3DSupported() override { return mSupported; }
    void Set3D(bool on) override
    {
        // Recorded before the change, together with the store's flags at that moment, which is how
        // the tests see what the dialog had already stored when it called the display.
        Record("3d", on);
        m3D = on;
    }
    bool IsWindowed() override { return mWindowed; }
    void SetWindowed(bool windowed) override
    {
        Record("windowed", windowed);
        mWindowed = windowed;
    }

    // Has to be set before the first change, because Record reads through it.
    ProfileStore* mStore = nullptr;
    bool m3D = false;
    bool mSupported = true;
    bool mWindowed = true;
    std::vector<std::string> mCalls;

private:
    void Record(const char* what, bool on)
    {
        mCalls.push_back(std::string(what) + (on ? " 1 | " : " 0 | ") + Flags(*mStore));
    }
};

// Tests work the dialog as a player does, by clicks and keys sent through the interface, and then
// look at the store, the fake display and save.dat. The dialog gets the game, the display and the
// net by reference, so all three have to outlive it.
class OptionsDialogTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        UseContent();
        // The check points at a loopback address from the start, so a test that names no server of
        // its own does not leave the machine.
        UseUpdateServer("http://127.0.0.1:" + std::to_string(ScriptedServer::RefusedPort()) + "/version");
        // The game's skin sizes: where clicks land.
        gInterface.AddButtonStyle(nullptr, 0, 0, 34, 38, 34, 0, -1, -1);
        gInterface.AddCheckBoxStyle(nullptr, 0, 0, 30, 38, 30, 0);
        gInterface.Init();
        Platform::ClearKeyState();
        ReleaseKeys();
        gDev.SetMouseSource(&mMouse);
        ASSERT_TRUE(mNet.Init());
        // The display needs the store before the dialog can change anything on it.
        mDisplay.mStore = &Store();
        mDialog = std::make_unique<OptionsDialog>(*mGame, mDisplay, mNet);
        ASSERT_TRUE(mDialog->Load());
        Store().GetCurrentProfile().SetName("Kim Lee");
    }

    void TearDown() override
    {
        // The dialog goes before the net it refers to is ended.
        mDialog.reset();
        mNet.Term();
        gInterface.Term();
        gDev.SetMouseSource(nullptr);
        ReleaseKeys();
        Platform::ClearKeyState();
        GameFixture::TearDown();
    }

    ProfileStore& Store() { return mGame->GetStore(); }

    // The authored texts with the update server's address replaced.
    static void UseUpdateServer(const std::string& address)
    {
        // The authored file is read afresh on each call, so a later address replaces the earlier
        // one.
        std::ifstream in(TestSupport::ContentDir() + "/texts_en.rsc");
        std::string texts;
        for (std::string line; std::getline(in, line);)
        {
            // rfind from position 0 matches only at the start of the line, so just the entry with
            // this id is replaced.
            texts += (line.rfind("URLV ", 0) == 0 ? "URLV " + address : line) + "\n";
        }
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before it is loaded again below.
        std::ofstream("data/texts_en.rsc", std::ios::trunc) << texts;
        gResource.ReleaseTexts();
        ASSERT_TRUE(gResource.LoadTextList("data\\texts_en.rsc"));
    }

    static void ReleaseKeys()
    {
        for (znKeyState& key : gDev.mKeys)
        {
            key = znKeyState{true, false, false, false};
        }
    }

    // One interface frame with the mouse at (x, y) and the keys pressed in it.
    void Frame(int x, int y, std::vector<int> pressed = {})
    {
        // The order is fixed: place the mouse, press, refresh, release. A key is thus newly
        // pressed for one frame only.
        mMouse.mX = x;
        mMouse.mY = y;
        PressKeys(pressed);
        gInterface.Refresh(0.05f);
        ReleaseKeys();
    }

    // Frames with the mouse away until every fade is over.
    void Settle()
    {
        // Ten frames of 0.05 s make half a second. The mouse is outside the screen, so nothing is
        // hovered or clicked meanwhile.
        for (int i = 0; i < 10; ++i)
        {
            Frame(-1, -1);
        }
    }

    static znScreen* Top()
    {
        // A box lies over the options and takes the input, so names are looked up in it first.
        return gInterface.GetModal() != nullptr ? gInterface.GetModal() : gInterface.GetScreen();
    }

    // A click on the centre of the named button or check box of the screen
    // on top, then frames until what it started has settled.
    void Click(const char* name)
    {
        znScreen* const top = Top();
        ASSERT_NE(top, nullptr) << name;
        const znButton* const button = top->FindButton(name);
        const znCheckBox* const box = top->FindCheckBox(name);
        // A name that is not on the top screen fails the test but returns only from Click; the
        // test itself runs on.
        ASSERT_TRUE(button != nullptr || box != nullptr) << name;
        // A check box has a place but takes its size from the common style, while a button carries
        // its own width and height.
        const znControlStyle& style = gInterface.CheckBoxStyle();
        if (button != nullptr)
        {
            Frame(button->mX + button->mWidth / 2, button->mY + button->mHeight / 2, {VK_LBUTTON});
        }
        else
        {
            Frame(box->mX + style.mWidth / 2, box->mY + style.mHeight / 2, {VK_LBUTTON});
        }
        Settle();
    }

    void Clicks(const std::vector<const char*>& names)
    {
        for (const char* name : names)
        {
            Click(name);
        }
    }

    void Enter()
    {
        Frame(-1, -1, {VK_RETURN});
        Settle();
    }

    // The open box's title; "" without a box.
    static std::string BoxTitle()
    {
        // The empty text for "no box" equals Text(""), so a table of cases can expect no box by
        // giving an empty id.
        return gInterface.GetModal() != nullptr ? gInterface.GetModal()->mTitle.mText : "";
    }

    // The text list's text; "" for no id.
    static std::string Text(const char* id) { return id[0] != '\0' ? GameText(znIdFromText(id)) : ""; }

    static std::string Message(const znScreen& box)
    {
        std::string text;
        for (int i = 0; i < box.mTextCount; ++i)
        {
            // The lines of the box are joined without a separator, so only texts that fit on one
            // line keep their exact wording.
            text += box.mTexts[i].mText;
        }
        return text;
    }

    bool Checked(const char* name) { return mDialog->GetScreen().IsChecked(name); }

    // Compares the screen and not the modal, so this stays true while a box lies over the options.
    bool IsOptionsOpen() { return gInterface.GetScreen() == &mDialog->GetScreen(); }

    // save.dat as the next start reads it.
    static std::string SavedFlags()
    {
        std::ifstream file("save.dat", std::ios::binary);
        // The extra parentheses around the first argument keep this from being read as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ProfileStore saved;
        // A missing file gives no bytes and a cut one too few; both count as not saved.
        if (bytes.size() != size_t(ProfileStore::SIZE))
        {
            return "none";
        }
        // The bytes on disk are scrambled, and the same routine turns them back into a readable
        // block.
        znModuleManager::ScrambleSave(reinterpret_cast<const uint8_t*>(bytes.data()), saved.GetBlock(),
                                      ProfileStore::SIZE);
        return Flags(saved);
    }

    void RefreshNetUntil(const std::function<bool()>& done)
    {
        // Real time is limited to ten seconds. Running out is not reported here; it shows in the
        // caller's own checks.
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < end)
        {
            mNet.Refresh(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The check sent to the server, until its reply is in the box.
    void CheckAgainst(ScriptedServer& server)
    {
        // The address has to be in the texts before the check is clicked, since the request takes
        // it from there.
        UseUpdateServer(server.Url("/version"));
        mDialog->Open();
        Clicks({"optionscheck", "okconnect"});
        const std::string waiting = Text("CPLW");
        // The box first shows the waiting text, so any other text, even an empty one, means that
        // the check is over.
        RefreshNetUntil([&] { return Message(mDialog->GetReplyBox()) != waiting; });
    }

    // A developer's proxy must not come between the game and the server.
    ScopedEnv mNoProxy{"NO_PROXY", "127.0.0.1"};
    // Programs differ in which spelling of this variable they read, so both are set.
    ScopedEnv mNoProxyLower{"no_proxy", "127.0.0.1"};
    FakeMouse mMouse;
    FakeDisplay mDisplay;
    znNet mNet;
    std::unique_ptr<OptionsDialog> mDialog;
};

TEST_F(OptionsDialogTest, CancellingLeavesTheStoreAndTheDisplayWhateverWasClicked)
{
    // 3D starts on so that clicking its box brings up the restart question.
    mDisplay.m3D = true;
    const std::string flags = Flags(Store());
    mDialog->Open();
    EXPECT_TRUE(IsOptionsOpen());
    Clicks({"fs", "sfx", "music", "hint", "3d"});
    EXPECT_EQ(BoxTitle(), Text("TD3A"));
    Clicks({"yesra", "canceloptions"});
    EXPECT_EQ(gInterface.GetScreen(), nullptr);
    EXPECT_EQ(Flags(Store()), flags);
    EXPECT_TRUE(mDisplay.mCalls.empty());
    EXPECT_TRUE(mDisplay.m3D);
    // Cancelling must not write a save either.
    EXPECT_EQ(SavedFlags(), "none");

    // Opening again shows the stored and actual state, not the clicks that were cancelled.
    mDialog->Open();
    const struct
    {
        const char* box;
        bool checked;
    } shown[] = {{"fs", false}, {"3d", true}, {"sfx", true}, {"music", true}, {"hint", true}};
    for (const auto& box : shown)
    {
        EXPECT_EQ(Checked(box.box), box.checked) << box.box;
    }
}

TEST_F(OptionsDialogTest, ThreeDWhereTheTestFailedShowsItsBoxAndStaysUnchecked)
{
    const struct
    {
        bool supported;
        const char* box;
        bool checked;
    } cases[] = {{false, "T3AU", false}, {true, "", true}};
    // The second row shows that the same dialog allows 3D once the display supports it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.supported);
        mDisplay.mSupported = c.supported;
        mDisplay.mCalls.clear();
        mDialog->Open();
        Click("3d");
        EXPECT_EQ(BoxTitle(), Text(c.box));
        EXPECT_EQ(Checked("3d"), c.checked);
        if (gInterface.GetModal() != nullptr)
        {
            Enter();
        }
        EXPECT_EQ(gInterface.GetModal(), nullptr);
        EXPECT_TRUE(IsOptionsOpen());
        Click("okoptions");
        EXPECT_EQ(mDisplay.m3D, c.checked);
        // Turning 3D on makes two calls, the 3D change and then the window mode; a refused box
        // leaves nothing to apply.
        EXPECT_EQ(mDisplay.mCalls.size(), c.checked ? 2u : 0u);
    }
}

TEST_F(OptionsDialogTest, TurningThreeDOffAsksForARestartWhereNoKeepsItAndYesSetsTheDisplayUpAgain)
{
    mDisplay.m3D = true;
    mDialog->Open();
    Click("3d");
    EXPECT_EQ(BoxTitle(), Text("TD3A"));
    // No puts the check mark back, so the second click on the box asks the same question again.
    Click("nora");
    EXPECT_EQ(gInterface.GetModal(), nullptr);
    EXPECT_TRUE(Checked("3d"));
    Click("3d");
    EXPECT_EQ(BoxTitle(), Text("TD3A"));
    Click("yesra");
    EXPECT_FALSE(Checked("3d"));
    Click("okoptions");
    // The window mode is set although it did not change, because switching 3D needs the display
    // set up again. Both calls find the store's flags as they were.
    EXPECT_EQ(mDisplay.mCalls, (std::vector<std::string>{"3d 0 | fs 0 sfx 1 music 1 hint 1",
                                                         "windowed 1 | fs 0 sfx 1 music 1 hint 1"}));
}

TEST_F(OptionsDialogTest, OkAppliesThreeDThenTheDisplayThenSoundAndMusicThenHintsAndSavesAtOnce)
{
    // The rows build on each other: store and display keep what the row before left. In the first
    // row the window call already finds fs 1 but still sfx 1 and music 1, which proves that sound
    // is applied after the display. The last row clicks nothing and still has to save.
    const struct
    {
        std::vector<const char*> clicks;
        std::vector<std::string> calls;
        std::string flags;
    } cases[] = {
        {{"3d", "fs", "sfx", "music", "hint"},
         {"3d 1 | fs 0 sfx 1 music 1 hint 1", "windowed 0 | fs 1 sfx 1 music 1 hint 1"},
         "fs 1 sfx 0 music 0 hint 0"},
        {{"fs"}, {"windowed 1 | fs 0 sfx 0 music 0 hint 0"}, "fs 0 sfx 0 music 0 hint 0"},
        {{"3d"},
         {"3d 0 | fs 0 sfx 0 music 0 hint 0", "windowed 1 | fs 0 sfx 0 music 0 hint 0"},
         "fs 0 sfx 0 music 0 hint 0"},
        {{"sfx", "hint"}, {}, "fs 0 sfx 1 music 0 hint 1"},
        {{}, {}, "fs 0 sfx 1 music 0 hint 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flags);
        mDisplay.mCalls.clear();
        // Without the old file, a save found afterwards must come from this round.
        std::filesystem::remove("save.dat");
        mDialog->Open();
        Clicks(c.clicks);
        // Yes to the restart box where 3D went off.
        if (gInterface.GetModal() != nullptr)
        {
            Click("yesra");
        }
        Click("okoptions");
        EXPECT_EQ(gInterface.GetScreen(), nullptr);
        EXPECT_EQ(mDisplay.mCalls, c.calls);
        EXPECT_EQ(Flags(Store()), c.flags);
        EXPECT_EQ(SavedFlags(), c.flags);
        EXPECT_EQ(gInterface.mSoundsOn, Store().IsOptionOn(ProfileStore::SOUND_EFFECTS));
    }
}

TEST_F(OptionsDialogTest, MusicOffStopsAtOnceAndOnStartsTheTrackOfTheCurrentMode)
{
    StartAudio();
    // No mode is really running here, so the mode whose track should start again is set by hand.
    mGame->mKernel.mNextModeId = Game::MODE_PLAY;
    mGame->SelectMusicForMode(Game::MODE_PLAY);
    ASSERT_NE(mGame->GetMusic().GetSound(), nullptr);
    mDialog->Open();
    Clicks({"music", "okoptions"});
    EXPECT_EQ(mGame->GetMusic().GetSound(), nullptr);
    // Turning the music off has to close its file as well, not just silence it.
    EXPECT_EQ(FilesInUse(), 0);

    mDialog->Open();
    Clicks({"music", "okoptions"});
    ASSERT_NE(mGame->GetMusic().GetSound(), nullptr);
    EXPECT_EQ(mGame->GetMusic().GetTrack(), MusicPlayer::PLAY_TRACK);
    EXPECT_TRUE(mGame->GetMusic().GetSound()->IsPlaying());
}

TEST_F(OptionsDialogTest, AfterAltEnterFullScreenShowsTheModeTheDisplayIsIn)
{
    for (bool windowed : {false, true})
    {
        SCOPED_TRACE(windowed);
        mDisplay.mWindowed = windowed;
        // The store is given the opposite of the truth: a windowed display with full screen
        // stored, and the other way round. Opening corrects both the check box and the store, so
        // OK then finds no change to apply.
        Store().SetOption(ProfileStore::FULL_SCREEN, windowed);
        mDialog->Open();
        EXPECT_EQ(Checked("fs"), !windowed);
        EXPECT_EQ(Store().IsOptionOn(ProfileStore::FULL_SCREEN), !windowed);
        Click("okoptions");
        EXPECT_TRUE(mDisplay.mCalls.empty());
        EXPECT_EQ(mDisplay.mWindowed, windowed);
    }
}

TEST_F(OptionsDialogTest, TheUpdateCheckSendsEveryValueEscapedAndNoNameAsNoname)
{
    mGame->mKernel.mVersion = 7;
    snprintf(mGame->mKernel.mVersionText, sizeof(mGame->mKernel.mVersionText), "1.0 beta");
    // 125.9 s is sent as 2, since only whole minutes count.
    Store().SetPlayTime(125.9f);
    const struct
    {
        // The space becomes %20, and the & becomes %26 because a bare one would end the name and
        // start another value.
        const char* name;
        const char* sent;
    } cases[] = {{"Kim Lee", "Kim%20Lee"}, {"", "noname"}, {"a&b", "a%26b"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Store().GetCurrentProfile().SetName(c.name);
        ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok("+Up to date"));
        CheckAgainst(server);
        // A find at position 0 means that the request starts with exactly this text, including the
        // order of the values.
        EXPECT_EQ(
            server.Request().rfind(std::string("GET /version?minofplay=2&strversion=1.0%20beta&intversion=7"
                                               "&name=") +
                                       c.sent + "&platform=win HTTP/1.1\r\n",
                                   0),
            0u)
            << server.Request();
        Enter();
    }
}

TEST_F(OptionsDialogTest, AReplyWithAPlusIsShownWithoutItAndAnyOtherSaysTheServerWasNotReached)
{
    const std::string unreached = Text("CCTS");
    // Only the leading plus decides: a lone "+" is a valid reply with an empty text, while an
    // empty body is not. The row with percent signs must come out unchanged, which it would not if
    // the reply were used as a format.
    const struct
    {
        std::string body;
        std::string shown;
    } cases[] = {
        {"+Version 2", "Version 2"}, {"+%s%n%x", "%s%n%x"}, {"Version 2", unreached},
        {"-Version 2", unreached},   {"", unreached},       {"+", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body);
        ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok(c.body));
        CheckAgainst(server);
        EXPECT_EQ(BoxTitle(), Text("CFUP"));
        EXPECT_EQ(Message(mDialog->GetReplyBox()), c.shown);
        EXPECT_TRUE(IsOptionsOpen());
        Enter();
    }
}

TEST_F(OptionsDialogTest, AReplyLongerThanTheBufferIsCutAndShownInPart)
{
    ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok("+" + std::string(3000, 'W')));
    CheckAgainst(server);
    const std::string shown = Message(mDialog->GetReplyBox());
    EXPECT_FALSE(shown.empty());
    // Only an upper bound is checked, with one place less for the closing zero, because the box
    // may show less than the buffer holds.
    EXPECT_LE(shown.size(), size_t(OptionsDialog::REPLY_CAPACITY - 1));
    // A row of W alone also proves that the plus is gone and that no stray bytes follow the cut.
    EXPECT_EQ(shown, std::string(shown.size(), 'W'));
}

TEST_F(OptionsDialogTest, TheReplyBoxClosesOnItsButtonAndOnEnterBackToTheOptions)
{
    const std::function<void()> closings[] = {
        [this] { Click("oknr"); },
        [this] { Enter(); },
    };
    for (const auto& close : closings)
    {
        ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok("+Version 2"));
        CheckAgainst(server);
        ASSERT_EQ(gInterface.GetModal(), &mDialog->GetReplyBox());
        close();
        EXPECT_EQ(gInterface.GetModal(), nullptr);
        EXPECT_TRUE(IsOptionsOpen());
        Click("canceloptions");
    }
}

TEST_F(OptionsDialogTest, ACheckThatCannotStartSaysSoAtOnce)
{
    // This net is never initialised, so the request cannot start and the box has to show the
    // failure without a single net refresh.
    znNet idle;
    OptionsDialog dialog(*mGame, mDisplay, idle);
    ASSERT_TRUE(dialog.Load());
    dialog.Open();
    Clicks({"optionscheck", "okconnect"});
    EXPECT_EQ(gInterface.GetModal(), &dialog.GetReplyBox());
    EXPECT_EQ(Message(dialog.GetReplyBox()), Text("CCTS"));
    Enter();
    EXPECT_EQ(gInterface.GetModal(), nullptr);
}

TEST_F(OptionsDialogTest, TheTraceGivesEachBoxWhereItIsClickedAndTheFlagsApplied)
{
    TraceFile trace;
    mDialog->Open();
    std::string opened;
    for (const std::string& line : trace.Lines())
    {
        // The last matching line is kept, as the line may be written more than once.
        opened = line.rfind("options check ", 0) == 0 ? line : opened;
    }
    const size_t hint = opened.find(" check hint ");
    ASSERT_NE(hint, std::string::npos) << opened;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int checked = 0;
    ASSERT_EQ(sscanf(opened.c_str() + hint, " check hint %d %d %d %d %d", &x, &y, &width, &height, &checked),
              5);
    EXPECT_EQ(checked, 1);
    // The click uses the traced place and not the control itself, so a wrong position in the trace
    // misses the box and leaves hint at 1 below.
    Frame(x + width / 2, y + height / 2, {VK_LBUTTON});
    Click("okoptions");
    EXPECT_EQ(trace.Lines().back(), "options applied 3d 0 fs 0 sfx 1 music 1 hint 0");
}

TEST_F(OptionsDialogTest, TheGameOpensItsOwnDialogForTheOptionsCodeFromAnyMode)
{
    // This is the dialog that belongs to the game, not the fixture's mDialog, so it has to be
    // loaded separately.
    ASSERT_TRUE(mGame->GetOptions().Load());
    const std::function<bool()> senders[] = {
        [this] { return mGame->OnMessage("options", 0); },
        [this] { return mGame->OnMenuMessage("options", 0); },
    };
    for (const auto& send : senders)
    {
        // The screen is taken away first, so each sender has to open the dialog by itself.
        gInterface.SetScreen(nullptr);
        EXPECT_TRUE(send());
        EXPECT_EQ(gInterface.GetScreen(), &mGame->GetOptions().GetScreen());
        // The options lie over the current mode; opening them must not start a switch to another.
        EXPECT_FALSE(mGame->mKernel.mFadeSwitchPending);
    }
}

} // namespace
