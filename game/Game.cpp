/*
 * Connects the engine's kernel to the game: it creates modes, loads and frees data, and acts on
 * message codes. A code that reaches Route either runs an action from CODES, such as asking the
 * kernel for another mode, or goes on to the menu. CreateMode looks a mode id up in MODES and
 * starts the fade-in, InitActiveModes picks the music, and FollowFade, run in each Step, moves its
 * volume with the fade. Play time counts in the kernel while the game runs and must be copied to
 * the store before a save.
 */
#include "game/Game.h"

#include <cstdlib>
#include <cstring>

#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/math/znMath.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znSys.h"
#include "engine/sys/znTrace.h"
#include "game/GMAwards.h"
#include "game/GMEnd.h"
#include "game/GMGame.h"
#include "game/GMMap.h"
#include "game/GameLoader.h"
#include "game/menu.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Keyboard.h"

Game* gGame = nullptr;

namespace
{

// Held together, they show the data's version.
const int kVersionKeys[] = {VK_CAPITAL, 'V', VK_NUMLOCK};

bool AllHeld(const int* keys, int count)
{
    for (int i = 0; i < count; i++)
    {
        if (!gDev.GetKey(keys[i]).held)
        {
            return false;
        }
    }
    return true;
}

// Exactly one side of the switch is the play screen.
bool CrossesPlay(int from, int to)
{
    // Menu to play gives false != true, so true; menu to map, or play to play, gives false.
    return (from == Game::MODE_PLAY) != (to == Game::MODE_PLAY);
}

} // namespace

// Matched by exact text. The mode column counts for the SwitchTo rows only; the other actions
// ignore it. No row leads to MODE_END.
const Game::CodeRow Game::CODES[] = {
    {"goga", &Game::SwitchTo, MODE_PLAY}, {"gomm", &Game::SwitchTo, MODE_MENU},
    {"goma", &Game::SwitchTo, MODE_MAP},  {"awrd", &Game::SwitchTo, MODE_AWARDS},
    {"quit", &Game::QuitGame, 0},         {"resu", &Game::Ignore, 0},
    {"options", &Game::OpenOptions, 0},
};

const Game::ModeRow Game::MODES[] = {
    {MODE_MENU, &Game::Make<menu>},
    {MODE_PLAY, &Game::Make<GMGame>},
    {MODE_MAP, &Game::Make<GMMap>},
    {MODE_AWARDS, &Game::Make<GMAwards>},
    {MODE_END, &Game::Make<GMEnd>},
};

Game::Game()
    : mPlayScreen(nullptr), mMenu(nullptr), mModeFadingIn(false), mPlayKind(0), mSeedGiven(false), mSeed(0),
      mBoardsDealt(0)
{
    gGame = this;
    GameLoader::AddModules(mKernel);
    mKernel.EnableSaving(mStore.GetBlock(), ProfileStore::SIZE);
    mKernel.AddManager(&mTutorial);
    mKernel.mNextModeId = MODE_MENU;
    mKernel.mLoadingScreenId = GameLoader::LOADING_PICTURE_ID;
}

Game::~Game()
{
    // Clears the pointer only if it still names this object, so another Game that has since
    // registered keeps it.
    if (gGame == this)
    {
        gGame = nullptr;
    }
}

void Game::HandleParameter(const std::string& name, const std::string& value)
{
    if (name == "seed")
    {
        mSeed = unsigned(std::strtoul(value.c_str(), nullptr, 10));
        mSeedGiven = true;
        gSys.SetSeed(mSeed);
    }
    else if (name == "slowload")
    {
        const long ms = std::strtol(value.c_str(), nullptr, 10);
        // A value outside 1 to 10000, or text without a leading number (strtol gives 0), turns the
        // pause off: 10000 is kept, 10001 becomes 0.
        mSlowLoadMs = ms > 0 && ms <= 10000 ? int(ms) : 0;
    }
}

void Game::LoadingPause()
{
    // Skipped once mShutdown is set, so no further sleep delays the end.
    if (mSlowLoadMs > 0 && !mShutdown)
    {
        Sleep(DWORD(mSlowLoadMs));
    }
}

bool Game::TakeBoardSeed(unsigned& seed)
{
    if (!mSeedGiven)
    {
        return false;
    }
    // The count rises after use: with seed=100 the boards get 100, 101, 102.
    seed = mSeed + mBoardsDealt++;
    return true;
}

znGameMode* Game::CreateMode(int id)
{
    g2DPopC.StartFadeIn(MODE_FADE_IN_TIME, nullptr, 0);
    // Set for an id without a mode too; FollowFade clears it once the running fade is no longer a
    // fade-in.
    mModeFadingIn = true;
    for (const ModeRow& row : MODES)
    {
        if (row.id == id && row.make != nullptr)
        {
            return row.make();
        }
    }
    return nullptr;
}

// The steps in their order; the lists' lines fill the loading bar.
void Game::LoadResources()
{
    GameLoader loader;
    const bool packed = loader.OpenPack();
    znApp::LoadResources();
    gResource.mTotal = GameLoader::LOADING_STEPS;
    const bool levels = mLevels.Load();
    SetWindowIcon(GameLoader::ICON_ID);
    LoadingPause();
    loader.LoadImages();
    LoadingPause();
    loader.LoadTexts();
    loader.LoadSounds();
    LoadingPause();
    const int fonts = loader.LoadFonts();
    const int templates = loader.LoadParticleTemplates();
    // The result decides about the system cursor: it is hidden only if the skin picture was found.
    HideSystemCursor(loader.SetCursor());
    loader.AddStyles();
    mOptions.Load();
    mKernel.mPlayTime = mStore.GetPlayTime();
    znTrace::Line("loaded pack %d levels %d steps %d of %d fonts %d templates %d", packed ? 1 : 0,
                  levels ? 1 : 0, gResource.mLoaded.load(), gResource.mTotal.load(), fonts, templates);
}

// The cursor is drawn by the game from now on.
void Game::HideSystemCursor(bool hide)
{
    // ShowCursor moves a counter by one per call instead of setting a state, so repeated calls add
    // up.
    ShowCursor(hide ? FALSE : TRUE);
    g2DPopC.mSystemCursorShown = !hide;
}

void Game::FreeResources()
{
    mAwards.DestroyLayer();
    mStore.SetPlayTime(mKernel.mPlayTime);
    // The music stops before GameLoader::Free releases the sounds.
    mMusic.Stop();
    mOptions.Unload();
    GameLoader::Free();
}

bool Game::InitActiveModes()
{
    const bool result = znApp::InitActiveModes();
    SelectMusicForMode(mKernel.mNextModeId);
    mAwards.Layout();
    return result;
}

bool Game::TermActiveModes()
{
    const bool result = znApp::TermActiveModes();
    mAwards.DestroyLayer();
    return result;
}

bool Game::Step(float dt)
{
    const bool result = znApp::Step(dt);
    AddProfilePlayTime(dt);
    FollowFade();
    return result;
}

void Game::AddProfilePlayTime(float dt)
{
    ProfileStatistics statistics = mStore.GetCurrentProfile().GetStatistics();
    statistics.SetPlayTime(mProfilePlayTime.Add(statistics.GetPlayTime(), dt));
}

// Into and out of the play screen the music fades with the screen; any
// other fade (a switch between two other modes, a page) keeps the track's
// volume.
void Game::FollowFade()
{
    const int state = g2DPopC.GetFadeState();
    if (state != zn2DPopC::FADE_IN)
    {
        // Cleared before the early return below, so the flag also drops while no music plays.
        mModeFadingIn = false;
    }
    if (mMusic.GetSound() == nullptr || (state != zn2DPopC::FADE_IN && state != zn2DPopC::FADE_OUT))
    {
        return;
    }
    const float track = mMusic.GetTrackVolume();
    const float elapsed = g2DPopC.mFadeElapsed;
    const float duration = g2DPopC.mFadeDuration;
    float volume = track;
    // During a fade-out mNextModeId is still the mode being left and mPendingModeId the one to
    // come; in the fade-in the pair is mPrevModeId and mNextModeId.
    if (state == zn2DPopC::FADE_OUT && mKernel.mFadeSwitchPending &&
        CrossesPlay(mKernel.mNextModeId, mKernel.mPendingModeId))
    {
        // From the track's own volume at elapsed 0 down to silence at the full duration.
        volume = znMath::Remap(elapsed, 0.0f, duration, track, 0.0f);
    }
    else if (state == zn2DPopC::FADE_IN && mModeFadingIn &&
             CrossesPlay(mKernel.mPrevModeId, mKernel.mNextModeId))
    {
        volume = znMath::Remap(elapsed, 0.0f, duration, 0.0f, track);
    }
    mMusic.SetVolume(volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume));
}

bool Game::DrawOverlay()
{
    if (AllHeld(kVersionKeys, int(sizeof(kVersionKeys) / sizeof(kVersionKeys[0]))))
    {
        g2DPopC.mFonts[0].Printf(10, 10, "%s %d", mKernel.mVersionText, int(mKernel.mVersion));
    }
    return true;
}

void Game::OnActivated()
{
    znApp::OnActivated();
    mMusic.SetActive(true);
}

void Game::OnDeactivated()
{
    znApp::OnDeactivated();
    mMusic.SetActive(false);
}

void Game::PlayMusic(int track)
{
    mMusic.Play(track, mStore.IsOptionOn(ProfileStore::MUSIC));
}

void Game::SelectMusicForMode(int mode)
{
    if (!mStore.IsOptionOn(ProfileStore::MUSIC))
    {
        PlayMusic(MusicPlayer::NONE);
    }
    else
    {
        PlayMusic(mode == MODE_PLAY ? MusicPlayer::PLAY_TRACK : 0);
    }
    // Set whichever branch ran, so a changed sound option reaches the interface on the next call,
    // even with the music off.
    gInterface.mSoundsOn = mStore.IsOptionOn(ProfileStore::SOUND_EFFECTS);
}

bool Game::Save()
{
    mStore.SetPlayTime(mKernel.mPlayTime);
    return mKernel.WriteSave();
}

bool Game::OnMessage(const char* code, int value)
{
    return Route(code, value, false);
}

bool Game::OnMenuMessage(const char* code, int value)
{
    return Route(code, value, true);
}

bool Game::Route(const char* code, int value, bool fromMenu)
{
    for (const CodeRow& row : CODES)
    {
        if (std::strcmp(row.code, code) == 0)
        {
            return (this->*row.action)(row.mode);
        }
    }
    // A code coming from the menu stops here; sending it back could let the two hand it to each
    // other without end.
    if (!fromMenu && mMenu != nullptr)
    {
        mMenu->OnMessage(code, value);
    }
    return true;
}

bool Game::SwitchTo(int mode)
{
    mKernel.SetNextMode(mode, true);
    return true;
}

bool Game::QuitGame(int)
{
    mKernel.Quit();
    return true;
}

bool Game::Ignore(int)
{
    return true;
}

bool Game::OpenOptions(int)
{
    mOptions.Open();
    return true;
}
