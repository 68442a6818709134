#include "game/PlaceholderApp.h"

#include <cstdio>
#include <cstdlib>

#include "engine/audio/znAudio.h"
#include "engine/console/znConsole.h"
#include "engine/dev/znDev.h"
#include "engine/file/znFile.h"
#include "engine/interface/znInterface.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/net/znNet.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znSys.h"
#include "game/PlaceholderMode.h"
#include "platform/win32/Clock.h"

namespace
{

const znResourceId kSkinId = znMakeId('B', 'R', 'I', 'K');

struct FontFile
{
    const char* name;
    int flag;
};

// By slot: normal, small, numbers (the counters), combos.
const FontFile kFonts[zn2DPopC::FONT_COUNT] = {
    {"data\\fnt\\fontnrml.fnt", 1},
    {"data\\fnt\\fontsmll.fnt", 0},
    {"data\\fnt\\fontnumbers.fnt", 0},
    {"data\\fnt\\fontcombos.fnt", 0},
};

const char* const kParticleTemplates[] = {
    "data\\prt\\shine.prt",     "data\\prt\\combo2.prt",     "data\\prt\\combo3.prt",
    "data\\prt\\combo4.prt",    "data\\prt\\combo5.prt",     "data\\prt\\combomaxi.prt",
    "data\\prt\\shinesmap.prt", "data\\prt\\boardtoreq.prt", "data\\prt\\flash.prt",
    "data\\prt\\shinereq.prt",  "data\\prt\\shineaward.prt", "data\\prt\\fwstart.prt",
    "data\\prt\\fwexplode.prt",
};

struct Cell
{
    int x;
    int y;
    int width;
    int height;
};

const Cell kCursor = {219, 404, 37, 49};

// A window frame's nine parts and where its title and texts go.
struct FrameStyle
{
    Cell cell;
    int titleOffset;
    int textMargin;
    int topTextOffset;
};

const FrameStyle kFrameStyles[] = {
    {{320, 158, 188, 208}, 100, 75, 55},
    {{176, 190, 32, 40}, 30, 10, -1},
    {{424, 31, 88, 80}, 40, 20, -1},
};

struct Point
{
    int x;
    int y;
};

const Cell kButton = {106, 454, 34, 38};
const Point kButtonHovered = {141, 454};
const Point kButtonPressed = {254, 454};
const Cell kEdit = {176, 454, 30, 38};
const Cell kCaret = {211, 454, 10, 38};
const Cell kCheckBox = {176, 454, 30, 38};
const Point kCheckBoxChecked = {221, 454};

} // namespace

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
    mKernel.mNextModeId = PlaceholderMode::SCENE_MENU;
    mKernel.mLoadingScreenId = LOADING_PICTURE_ID;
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

void PlaceholderApp::LoadingPause()
{
    if (mSlowLoadMs > 0 && !mShutdown)
    {
        Sleep(DWORD(mSlowLoadMs));
    }
}

// The game's order; the lists' lines are the loading steps.
void PlaceholderApp::LoadResources()
{
    const bool packed = gFile.OpenPack("krv.pak");
    znApp::LoadResources();
    gResource.mTotal = LOADING_STEPS;
    LoadingPause();
    gResource.LoadImageList("data\\bitmap.rsc");
    LoadingPause();
    gResource.LoadTextList("data\\texts_en.rsc");
    gAudio.Init();
    gResource.LoadSoundList("data\\sounds.rsc");
    LoadingPause();
    LoadFonts();
    LoadParticleTemplates();
    SetCursor();
    AddStyles();
    std::printf("loaded: %s %d, pack %d, steps %d of %d\n", mKernel.mVersionText, int(mKernel.mVersion),
                packed ? 1 : 0, gResource.mLoaded.load(), gResource.mTotal.load());
    std::fflush(stdout);
}

void PlaceholderApp::LoadFonts()
{
    for (int i = 0; i < zn2DPopC::FONT_COUNT; i++)
    {
        g2DPopC.mFonts[i].Load(kFonts[i].name, kFonts[i].flag);
    }
    std::printf("fonts: %d %d %d %d\n", g2DPopC.mFonts[0].mGlyphs.mCount, g2DPopC.mFonts[1].mGlyphs.mCount,
                g2DPopC.mFonts[2].mGlyphs.mCount, g2DPopC.mFonts[3].mGlyphs.mCount);
}

void PlaceholderApp::LoadParticleTemplates()
{
    int loaded = 0;
    for (const char* file : kParticleTemplates)
    {
        loaded += gParticles.LoadTemplate(file) ? 1 : 0;
    }
    std::printf("particle templates: %d\n", loaded);
}

// Without the picture the system's cursor stays.
void PlaceholderApp::SetCursor()
{
    g2DPopC.mCursorImage = gResource.GetImage(kSkinId);
    g2DPopC.mCursorSrcX = kCursor.x;
    g2DPopC.mCursorSrcY = kCursor.y;
    g2DPopC.mCursorSrcWidth = kCursor.width;
    g2DPopC.mCursorSrcHeight = kCursor.height;
}

void PlaceholderApp::AddStyles()
{
    znImage* const skin = gResource.GetImage(kSkinId);
    for (const FrameStyle& frame : kFrameStyles)
    {
        const Cell& c = frame.cell;
        gInterface.AddFrameStyle(skin, c.x, c.y, c.width, c.height, frame.titleOffset, frame.textMargin,
                                 frame.topTextOffset);
    }
    gInterface.AddButtonStyle(skin, kButton.x, kButton.y, kButton.width, kButton.height, kButtonHovered.x,
                              kButtonHovered.y, kButtonPressed.x, kButtonPressed.y);
    gInterface.AddEditStyle(skin, kEdit.x, kEdit.y, kEdit.width, kEdit.height, kCaret.x, kCaret.y,
                            kCaret.width, kCaret.height);
    gInterface.AddCheckBoxStyle(skin, kCheckBox.x, kCheckBox.y, kCheckBox.width, kCheckBox.height,
                                kCheckBoxChecked.x, kCheckBoxChecked.y);
}

void PlaceholderApp::FreeResources()
{
    for (znFont& font : g2DPopC.mFonts)
    {
        font.Unload();
    }
    g2DPopC.mCursorImage = nullptr;
    gResource.ReleaseSounds();
    gResource.ReleaseTexts();
    gResource.ReleaseImages();
}

znGameMode* PlaceholderApp::CreateMode(int id)
{
    g2DPopC.StartFadeIn(mFadeInTime, nullptr, 0);
    if (id != PlaceholderMode::SCENE_MENU && id != PlaceholderMode::SCENE_PLAY)
    {
        return nullptr;
    }
    return new PlaceholderMode(id);
}
