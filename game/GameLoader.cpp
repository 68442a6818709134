/*
 * Fills the engine's global objects with the game's pictures, texts, sounds, fonts, particle
 * templates and interface styles. LoadImages has to come before SetCursor and AddStyles, since
 * both fetch the one skin picture by its id and cut their parts from it by the pixel rectangles
 * below. A font or template that fails is left out of the count and reported through Miss, and
 * loading goes on. The loader itself holds only a pointer to the caller's list of misses, which
 * must outlive it.
 */
#include "game/GameLoader.h"

#include "engine/audio/znAudio.h"
#include "engine/console/znConsole.h"
#include "engine/dev/znDev.h"
#include "engine/file/znFile.h"
#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/net/znNet.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znSys.h"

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

// Passed to AddFrameStyle in this order, so a new row belongs at the end if the existing styles
// are to keep their places.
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

// The hovered and pressed pictures give only a corner and share this 34 by 38 size. This cell
// covers x 106 to 139; the hovered one starts at 141.
const Cell kButton = {106, 454, 34, 38};
const Point kButtonHovered = {141, 454};
const Point kButtonPressed = {254, 454};
const Cell kEdit = {176, 454, 30, 38};
const Cell kCaret = {211, 454, 10, 38};
// The same cell as the edit box, so a change to that part of the skin shows in both.
const Cell kCheckBox = {176, 454, 30, 38};
const Point kCheckBoxChecked = {221, 454};

} // namespace

void GameLoader::Miss(const char* what, const char* file)
{
    // Without a list the message is dropped, as in Game::LoadResources, which logs only the
    // counts. With one, an entry reads "font did not load: data\fnt\fontsmll.fnt".
    if (mMissing != nullptr)
    {
        mMissing->push_back(std::string(what) + " did not load: " + file);
    }
}

void GameLoader::AddModules(znModuleManager& kernel)
{
    kernel.AddModule(&gSys);
    kernel.AddModule(&g2DPopC);
    kernel.AddModule(&gConsole);
    kernel.AddModule(&gDev);
    kernel.AddModule(&gAudio);
    kernel.AddModule(&gNet);
    kernel.AddModule(&gInterface);
    kernel.AddModule(&gParticles);
    // The same object whose fade Game starts and reads, so the kernel and the game follow one
    // fade.
    kernel.SetFadeControl(&g2DPopC);
}

bool GameLoader::OpenPack()
{
    return gFile.OpenPack("krv.pak");
}

void GameLoader::LoadImages()
{
    gResource.LoadImageList("data\\bitmap.rsc");
}

void GameLoader::LoadTexts()
{
    gResource.LoadTextList("data\\texts_en.rsc");
}

void GameLoader::LoadSounds()
{
    gAudio.Init();
    gResource.LoadSoundList("data\\sounds.rsc");
}

int GameLoader::LoadFonts()
{
    int loaded = 0;
    for (int i = 0; i < zn2DPopC::FONT_COUNT; i++)
    {
        // Slot i takes row i of kFonts, so the rows must stay in slot order; Game prints its
        // version text with slot 0.
        if (g2DPopC.mFonts[i].Load(kFonts[i].name, kFonts[i].flag))
        {
            loaded++;
        }
        else
        {
            Miss("font", kFonts[i].name);
        }
    }
    return loaded;
}

int GameLoader::LoadParticleTemplates()
{
    int loaded = 0;
    for (const char* file : kParticleTemplates)
    {
        if (gParticles.LoadTemplate(file))
        {
            loaded++;
        }
        else
        {
            Miss("particles", file);
        }
    }
    return loaded;
}

bool GameLoader::SetCursor()
{
    g2DPopC.mCursorImage = gResource.GetImage(kSkinId);
    g2DPopC.mCursorSrcX = kCursor.x;
    g2DPopC.mCursorSrcY = kCursor.y;
    g2DPopC.mCursorSrcWidth = kCursor.width;
    g2DPopC.mCursorSrcHeight = kCursor.height;
    // The source rectangle is set even without a picture; the result tells the caller whether
    // there is one to draw.
    return g2DPopC.mCursorImage != nullptr;
}

void GameLoader::AddStyles()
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

void GameLoader::Free()
{
    for (znFont& font : g2DPopC.mFonts)
    {
        font.Unload();
    }
    // Cleared before the images go, so no pointer to a released picture is left behind.
    g2DPopC.mCursorImage = nullptr;
    gResource.ReleaseSounds();
    gResource.ReleaseTexts();
    gResource.ReleaseImages();
}
