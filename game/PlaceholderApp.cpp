#include "game/PlaceholderApp.h"

#include <cstdio>
#include <cstdlib>

#include "engine/audio/znAudio.h"
#include "engine/console/znConsole.h"
#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/net/znNet.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znSys.h"
#include "game/PlaceholderMode.h"
#include "platform/win32/Clock.h"

PlaceholderApp::PlaceholderApp() : mSlowLoadMs(0), mFadeInTime(FADE_IN_TIME), mSave()
{
    mKernel.AddModule(&gSys);
    mKernel.AddModule(&g2DPopC);
    mKernel.AddModule(&gConsole);
    mKernel.AddModule(&gDev);
    mKernel.AddModule(&gAudio);
    mKernel.AddModule(&gNet);
    mKernel.AddModule(&gInterface);
    mKernel.AddModule(&gParticles);
    mKernel.SetFadeControl(&g2DPopC);
    mKernel.EnableSaving(mSave, SAVE_SIZE);
    mKernel.mNextModeId = PlaceholderMode::SCENE_SPRITES;
    mKernel.mLoadingScreenId = SPLASH_ID;
}

void PlaceholderApp::HandleParameter(const std::string& name, const std::string& value)
{
    if (name == "slowload")
    {
        const long ms = std::strtol(value.c_str(), nullptr, 10);
        mSlowLoadMs = ms > 0 && ms <= 10000 ? int(ms) : 0;
    }
    else if (name == "fadein")
    {
        const long ms = std::strtol(value.c_str(), nullptr, 10);
        mFadeInTime = ms > 0 && ms <= 10000 ? float(ms) / 1000.0f : FADE_IN_TIME;
    }
}

void PlaceholderApp::LoadingStep()
{
    if (mSlowLoadMs > 0 && !mShutdown)
    {
        Sleep(DWORD(mSlowLoadMs));
    }
}

void PlaceholderApp::LoadResources()
{
    znApp::LoadResources();
    gResource.mTotal = LOADING_STEPS;
    LoadingStep();
    gResource.LoadImageList("data\\bitmap.rsc");
    LoadingStep();
    LoadFonts();
    AddStyles();
    gParticles.LoadTemplate("data\\burst.prt");
    gParticles.LoadTemplate("data\\glow.prt");
    gResource.LoadTextList("data\\texts_en.rsc");
    LoadingStep();
    gAudio.Init();
    gResource.LoadSoundList("data\\sounds.rsc");
    while (gResource.mLoaded < LOADING_STEPS)
    {
        LoadingStep();
        gResource.mLoaded++;
    }
    std::printf("loaded: %s %d\n", mKernel.mVersionText, int(mKernel.mVersion));
    std::fflush(stdout);
}

void PlaceholderApp::LoadFonts()
{
    const char* const files[] = {"data\\font0.fnt", "data\\font1.fnt"};
    for (int i = 0; i < 2; i++)
    {
        g2DPopC.mFonts[i].Load(files[i], 0);
    }
    std::printf("fonts: %d %d\n", g2DPopC.mFonts[0].mGlyphs.mCount, g2DPopC.mFonts[1].mGlyphs.mCount);
}

// The parts of the interface picture: a window frame, buttons, an edit field
// with its caret, check boxes.
void PlaceholderApp::AddStyles()
{
    znImage* const picture = gResource.GetImage(znMakeId('U', 'I', '0', '1'));
    gInterface.AddFrameStyle(picture, 0, 0, 96, 96, 12, 40, 60);
    gInterface.AddButtonStyle(picture, 0, 96, 150, 32, 150, 96, 300, 96);
    gInterface.AddEditStyle(picture, 0, 128, 200, 28, 200, 132, 2, 20);
    gInterface.AddCheckBoxStyle(picture, 0, 160, 24, 24, 24, 160);
}

void PlaceholderApp::FreeResources()
{
    for (znFont& font : g2DPopC.mFonts)
    {
        font.Unload();
    }
    gResource.ReleaseSounds();
    gResource.ReleaseTexts();
    gResource.ReleaseImages();
}

znGameMode* PlaceholderApp::CreateMode(int id)
{
    g2DPopC.StartFadeIn(mFadeInTime, nullptr, 0);
    if (id != PlaceholderMode::SCENE_SPRITES && id != PlaceholderMode::SCENE_SECOND)
    {
        return nullptr;
    }
    return new PlaceholderMode(id);
}
