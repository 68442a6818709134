#include "tools/contentview/ContentViewApp.h"

#include <cstdio>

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
#include "platform/win32/Module.h"
#include "platform/win32/Window.h"
#include "tools/contentview/ContentPage.h"
#include "tools/contentview/PageDrawing.h"
#include "tools/contentview/PageTable.h"

namespace
{

const char* const kFontFiles[zn2DPopC::FONT_COUNT] = {
    "data\\fnt\\fontnrml.fnt",
    "data\\fnt\\fontsmll.fnt",
    "data\\fnt\\fontnumbers.fnt",
    "data\\fnt\\fontcombos.fnt",
};

const char* const kParticleFiles[] = {
    "data\\prt\\shine.prt",     "data\\prt\\combo2.prt",     "data\\prt\\combo3.prt",
    "data\\prt\\combo4.prt",    "data\\prt\\combo5.prt",     "data\\prt\\combomaxi.prt",
    "data\\prt\\shinesmap.prt", "data\\prt\\boardtoreq.prt", "data\\prt\\flash.prt",
    "data\\prt\\shinereq.prt",  "data\\prt\\shineaward.prt", "data\\prt\\fwstart.prt",
    "data\\prt\\fwexplode.prt",
};

const znResourceId kBrik = znMakeId('B', 'R', 'I', 'K');

// The skin's parts in the sheet: frames (x, y, w, h, title offset, text
// margin, top text offset).
struct FrameCell
{
    int x, y, width, height, title, margin, top;
};

const FrameCell kFrames[] = {
    {320, 158, 188, 208, 100, 75, 55},
    {176, 190, 32, 40, 30, 10, -1},
    {424, 31, 88, 80, 40, 20, -1},
};

} // namespace

ContentViewApp::ContentViewApp() : mKeepFolder(false)
{
    mProductName = "KestrovaContentView";
    mRegistryKey = "Kestrova\\ContentView";
    mOnlyOneInstance = false;
    mKernel.AddModule(&gSys);
    mKernel.AddModule(&g2DPopC);
    mKernel.AddModule(&gConsole);
    mKernel.AddModule(&gDev);
    mKernel.AddModule(&gAudio);
    mKernel.AddModule(&gNet);
    mKernel.AddModule(&gInterface);
    mKernel.AddModule(&gParticles);
    mKernel.SetFadeControl(&g2DPopC);
    mKernel.mNextModeId = 0;
    mWindowTitle = PageTable::Title(0);
}

void ContentViewApp::HandleParameter(const std::string& name, const std::string& value)
{
    if (name == "page")
    {
        const int page = PageTable::Find(value);
        if (page < 0)
        {
            std::fprintf(stderr, "contentview: no page \"%s\"; starting at \"%s\"\n", value.c_str(),
                         PageTable::At(0).name);
        }
        mKernel.mNextModeId = page < 0 ? 0 : page;
        mWindowTitle = PageTable::Title(mKernel.mNextModeId);
    }
    else if (name == "folder")
    {
        mKeepFolder = SetCurrentDirectoryA(value.c_str()) != 0;
        if (!mKeepFolder)
        {
            std::fprintf(stderr, "contentview: cannot enter the folder %s\n", value.c_str());
        }
    }
}

bool ContentViewApp::KeepWorkingDirectory(const std::string& folder)
{
    (void)folder;
    return mKeepFolder;
}

// The game's loading steps, but for the level table and the window icon.
void ContentViewApp::LoadResources()
{
    gFile.OpenPack("krv.pak");
    znApp::LoadResources();
    gResource.mTotal = LOADING_STEPS;
    gResource.LoadImageList("data\\bitmap.rsc");
    gResource.LoadTextList("data\\texts_en.rsc");
    gAudio.Init();
    gResource.LoadSoundList("data\\sounds.rsc");
    LoadFonts();
    LoadParticles();
    SetCursor();
    AddStyles();
    CheckImages();
    if (gResource.mLoaded != LOADING_STEPS)
    {
        Report("loading steps: " + std::to_string(gResource.mLoaded.load()) + " of " +
               std::to_string(LOADING_STEPS));
    }
}

void ContentViewApp::LoadFonts()
{
    for (int i = 0; i < zn2DPopC::FONT_COUNT; i++)
    {
        if (!g2DPopC.mFonts[i].Load(kFontFiles[i], i == 0 ? 1 : 0))
        {
            Report(std::string("font did not load: ") + kFontFiles[i]);
        }
    }
}

void ContentViewApp::LoadParticles()
{
    for (const char* file : kParticleFiles)
    {
        if (!gParticles.LoadTemplate(file))
        {
            Report(std::string("particles did not load: ") + file);
        }
    }
}

void ContentViewApp::SetCursor()
{
    g2DPopC.mCursorImage = gResource.GetImage(kBrik);
    g2DPopC.mCursorSrcX = 219;
    g2DPopC.mCursorSrcY = 404;
    g2DPopC.mCursorSrcWidth = 37;
    g2DPopC.mCursorSrcHeight = 49;
}

void ContentViewApp::AddStyles()
{
    znImage* const sheet = gResource.GetImage(kBrik);
    for (const FrameCell& frame : kFrames)
    {
        gInterface.AddFrameStyle(sheet, frame.x, frame.y, frame.width, frame.height, frame.title,
                                 frame.margin, frame.top);
    }
    gInterface.AddButtonStyle(sheet, 106, 454, 34, 38, 141, 454, 254, 454);
    gInterface.AddEditStyle(sheet, 176, 454, 30, 38, 211, 454, 10, 38);
    gInterface.AddCheckBoxStyle(sheet, 176, 454, 30, 38, 221, 454);
}

// A list line whose picture is missing leaves its id without pixels.
void ContentViewApp::CheckImages()
{
    int listed = 0;
    for (const znResource::ImageEntry& entry : gResource.mImages)
    {
        if (entry.id == 0)
        {
            continue;
        }
        listed++;
        if (entry.image.mSurface == nullptr)
        {
            Report("image did not load: " + PageDrawing::IdText(entry.id));
        }
    }
    if (listed == 0)
    {
        Report("no images listed: data\\bitmap.rsc");
    }
}

void ContentViewApp::Report(const std::string& problem)
{
    std::fprintf(stderr, "contentview: %s\n", problem.c_str());
    mProblems.push_back(problem);
}

void ContentViewApp::FreeResources()
{
    g2DPopC.mCursorImage = nullptr;
    for (znFont& font : g2DPopC.mFonts)
    {
        font.Unload();
    }
    gResource.ReleaseSounds();
    gResource.ReleaseTexts();
    gResource.ReleaseImages();
}

znGameMode* ContentViewApp::CreateMode(int id)
{
    return new ContentPage(this, id);
}

void ContentViewApp::ShowTitle(int page)
{
    mWindowTitle = PageTable::Title(page);
    if (mMainWindow != nullptr)
    {
        SetWindowTextA(mMainWindow, mWindowTitle.c_str());
    }
}
