#pragma once
// The game's application: the engine's modules and the save block (the
// profile store), the factory of the game's modes, the loading of the game's
// data, the music that follows the modes and the screen fade, the play-time
// statistics, and the last receiver of interface codes no mode handled.
// One exists, reached through gGame.
//   kestrova [seed=N] [slowload=MS]
//     seed: the random numbers start from N, and the n-th board dealt from
//     N + n, so a run can be played again board for board
//     slowload: sleeps MS (at most 10000) before each part of the loading, so
//     the bar can be watched

#include <cstdint>
#include <new>
#include <string>

#include "engine/app/znApp.h"
#include "engine/interface/znMessageListener.h"
#include "engine/math/znTimeSum.h"
#include "engine/resource/znResourceId.h"
#include "game/AppOptionsDisplay.h"
#include "game/AwardPage.h"
#include "game/LevelTable.h"
#include "game/MngTutorial.h"
#include "game/MusicPlayer.h"
#include "game/OptionsDialog.h"
#include "game/ProfileStore.h"

class PlayScreen;

class Game : public znApp, public znMessageListener
{
public:
    static constexpr int MODE_MENU = 0;
    static constexpr int MODE_PLAY = 1;
    static constexpr int MODE_MAP = 3;
    static constexpr int MODE_AWARDS = 4;
    static constexpr int MODE_END = 6;
    static constexpr float MODE_FADE_IN_TIME = 0.5f;

    Game();
    ~Game() override;

    const char* GetName() override { return "Game"; }
    void HandleParameter(const std::string& name, const std::string& value) override;

    // ---- The kernel's operations ----
    // Null for an id without a mode.
    znGameMode* CreateMode(int id) override;
    void LoadResources() override;
    void FreeResources() override;
    bool InitActiveModes() override;
    bool TermActiveModes() override;
    bool Step(float dt) override;
    bool DrawOverlay() override;
    void OnActivated() override;
    void OnDeactivated() override;

    // Codes no mode handled; always handled. One the table does not name
    // goes on to the menu, if there is one.
    bool OnMessage(const char* code, int value) override;
    // A code the menu did not handle: never back to the menu.
    bool OnMenuMessage(const char* code, int value);

    void PlayMusic(int track);
    void SelectMusicForMode(int mode);

    // The kernel's play time into the store, then the store to save.dat at
    // once. False (and logged) when it could not be written.
    bool Save();

    // False without seed=; else the seed for the next board dealt.
    bool TakeBoardSeed(unsigned& seed);

    // Each registers itself while it exists; null when gone.
    void SetPlayScreen(PlayScreen* screen) { mPlayScreen = screen; }
    PlayScreen* GetPlayScreen() const { return mPlayScreen; }
    void SetMenu(znMessageListener* menu) { mMenu = menu; }

    // 0 adventure, 1 quick game, 2 unending; chosen on the title screen.
    void SetPlayKind(int kind) { mPlayKind = kind; }
    int GetPlayKind() const { return mPlayKind; }
    // The level the city map chose, both counted from 0.
    void SetCityLevel(int city, int level)
    {
        mCity = city;
        mCityLevel = level;
    }
    int GetCity() const { return mCity; }
    int GetCityLevel() const { return mCityLevel; }
    // The message the city map shows once at its next start; 0 for none.
    void SetMapMessage(znResourceId title, znResourceId text)
    {
        mMapMessageTitle = title;
        mMapMessageText = text;
    }
    znResourceId GetMapMessageTitle() const { return mMapMessageTitle; }
    znResourceId GetMapMessageText() const { return mMapMessageText; }
    // The map's help box shows once a run.
    void SetMapHelpShown() { mMapHelpShown = true; }
    bool IsMapHelpShown() const { return mMapHelpShown; }
    // The end sequence follows the last level completed.
    void SetEndSequence(bool on) { mEndSequence = on; }
    bool IsEndSequence() const { return mEndSequence; }

    ProfileStore& GetStore() { return mStore; }
    AwardPage& GetAwards() { return mAwards; }
    const LevelTable& GetLevels() const { return mLevels; }
    LevelTable& GetLevels() { return mLevels; }
    const MusicPlayer& GetMusic() const { return mMusic; }
    OptionsDialog& GetOptions() { return mOptions; }

private:
    typedef bool (Game::*CodeAction)(int mode);
    struct CodeRow
    {
        const char* code;
        CodeAction action;
        int mode;
    };
    static const CodeRow CODES[];

    typedef znGameMode* (*ModeMaker)();
    template <class Mode> static znGameMode* Make() { return new (std::nothrow) Mode(); }
    struct ModeRow
    {
        int id;
        ModeMaker make;
    };
    static const ModeRow MODES[];

    bool Route(const char* code, int value, bool fromMenu);
    bool SwitchTo(int mode);
    bool QuitGame(int mode);
    bool Ignore(int mode);
    bool OpenOptions(int mode);

    void LoadLevelsAndLists();
    void HideSystemCursor(bool hide);
    void LoadingPause();
    void AddProfilePlayTime(float dt);
    void FollowFade();

    MngTutorial mTutorial;
    ProfileStore mStore;
    AwardPage mAwards{mStore};
    LevelTable mLevels;
    MusicPlayer mMusic;
    AppOptionsDisplay mDisplay{*this};
    OptionsDialog mOptions{*this, mDisplay};
    znTimeSum mProfilePlayTime;
    PlayScreen* mPlayScreen;
    znMessageListener* mMenu;
    // The fade running is the one the factory started.
    bool mModeFadingIn;
    int mPlayKind;
    bool mSeedGiven;
    unsigned mSeed;
    unsigned mBoardsDealt;
    int mSlowLoadMs = 0;
    int mCity = 0;
    int mCityLevel = 0;
    znResourceId mMapMessageTitle = 0;
    znResourceId mMapMessageText = 0;
    bool mMapHelpShown = false;
    bool mEndSequence = false;
};

// The one game, while it exists.
extern Game* gGame;
