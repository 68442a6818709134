/*
 * Sets up the kernel with modules, save block, first scene and loading picture, then loads the
 * game data in a fixed order and creates the scene modes. Parameters only change two delays, the
 * pause between loading parts and the length of the scene fade. LoadResources drives a GameLoader
 * through its steps and prints counts that show how far it got.
 */
#include "game/PlaceholderApp.h"

#include <cstdio>
#include <cstdlib>

#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znResource.h"
#include "game/GameLoader.h"
#include "game/PlaceholderMode.h"
#include "platform/win32/Clock.h"

PlaceholderApp::PlaceholderApp() : mSlowLoadMs(0), mFadeInTime(FADE_IN_TIME), mSave()
{
    GameLoader::AddModules(mKernel);
    mKernel.EnableSaving(mSave, SAVE_SIZE);
    mKernel.mNextModeId = PlaceholderMode::SCENE_MENU;
    mKernel.mLoadingScreenId = LOADING_PICTURE_ID;
}

void PlaceholderApp::HandleParameter(const std::string& name, const std::string& value)
{
    if (name == "slowload")
    {
        const long ms = std::strtol(value.c_str(), nullptr, 10);
        // Text without a leading number parses as 0, and whatever lies outside 1 to 10000 turns
        // the pause off.
        mSlowLoadMs = ms > 0 && ms <= 10000 ? int(ms) : 0;
    }
    else if (name == "fadein")
    {
        const long ms = std::strtol(value.c_str(), nullptr, 10);
        // 250 gives 0.25 seconds, while 0 or 20000 falls back to FADE_IN_TIME.
        mFadeInTime = ms > 0 && ms <= 10000 ? float(ms) / 1000.0f : FADE_IN_TIME;
    }
}

void PlaceholderApp::LoadingPause()
{
    // Once shutdown has begun the pause is skipped, so closing during a slow load is not held up
    // further.
    if (mSlowLoadMs > 0 && !mShutdown)
    {
        Sleep(DWORD(mSlowLoadMs));
    }
}

// The game's order; the lists' lines are the loading steps.
void PlaceholderApp::LoadResources()
{
    GameLoader loader;
    const bool packed = loader.OpenPack();
    znApp::LoadResources();
    gResource.mTotal = LOADING_STEPS;
    LoadingPause();
    loader.LoadImages();
    LoadingPause();
    loader.LoadTexts();
    loader.LoadSounds();
    LoadingPause();
    loader.LoadFonts();
    std::printf("fonts: %d %d %d %d\n", g2DPopC.mFonts[0].mGlyphs.mCount, g2DPopC.mFonts[1].mGlyphs.mCount,
                g2DPopC.mFonts[2].mGlyphs.mCount, g2DPopC.mFonts[3].mGlyphs.mCount);
    std::printf("particle templates: %d\n", loader.LoadParticleTemplates());
    loader.SetCursor();
    loader.AddStyles();
    std::printf("loaded: %s %d, pack %d, steps %d of %d\n", mKernel.mVersionText, int(mKernel.mVersion),
                packed ? 1 : 0, gResource.mLoaded.load(), gResource.mTotal.load());
    std::fflush(stdout);
}

void PlaceholderApp::FreeResources()
{
    GameLoader::Free();
}

znGameMode* PlaceholderApp::CreateMode(int id)
{
    // The fade starts before the id is checked, so it also runs for an id that gets no mode.
    g2DPopC.StartFadeIn(mFadeInTime, nullptr, 0);
    if (id != PlaceholderMode::SCENE_MENU && id != PlaceholderMode::SCENE_PLAY)
    {
        return nullptr;
    }
    return new PlaceholderMode(id);
}
