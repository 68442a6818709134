/*
 * Sets up the engine application to run content pages and gathers what loading could not find. The
 * constructor picks page 0, and HandleParameter may then choose another page or change the working
 * directory. LoadResources runs the game's loader and then CheckImages, both adding to mProblems,
 * which ContentPage draws. A mode id is a page index, so CreateMode hands it straight to a new
 * ContentPage.
 */
#include "tools/contentview/ContentViewApp.h"

#include <cstdio>

#include "engine/resource/znResource.h"
#include "game/GameLoader.h"
#include "platform/win32/Module.h"
#include "platform/win32/Window.h"
#include "tools/contentview/ContentPage.h"
#include "tools/contentview/PageDrawing.h"
#include "tools/contentview/PageTable.h"

ContentViewApp::ContentViewApp() : mKeepFolder(false)
{
    mProductName = "KestrovaContentView";
    mRegistryKey = "Kestrova\\ContentView";
    mOnlyOneInstance = false;
    GameLoader::AddModules(mKernel);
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
        // An unknown name falls back to page 0, so the id is a valid index and the title names the
        // page really shown.
        mKernel.mNextModeId = page < 0 ? 0 : page;
        mWindowTitle = PageTable::Title(mKernel.mNextModeId);
    }
    else if (name == "folder")
    {
        // True only if Windows accepted the folder; a later folder parameter that fails sets it
        // back to false.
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
    // The loader writes its problems into the same list that Report adds to.
    GameLoader loader(&mProblems);
    loader.OpenPack();
    znApp::LoadResources();
    gResource.mTotal = LOADING_STEPS;
    loader.LoadImages();
    loader.LoadTexts();
    loader.LoadSounds();
    loader.LoadFonts();
    loader.LoadParticleTemplates();
    // This loop has to run before CheckImages: Report prints each problem as it stores it, so a
    // later loop would print those lines twice.
    for (const std::string& problem : mProblems)
    {
        std::fprintf(stderr, "contentview: %s\n", problem.c_str());
    }
    loader.SetCursor();
    loader.AddStyles();
    CheckImages();
    if (gResource.mLoaded != LOADING_STEPS)
    {
        Report("loading steps: " + std::to_string(gResource.mLoaded.load()) + " of " +
               std::to_string(LOADING_STEPS));
    }
}

// A list line whose picture is missing leaves its id without pixels.
void ContentViewApp::CheckImages()
{
    int listed = 0;
    for (const znResource::ImageEntry& entry : gResource.mImages)
    {
        // An id of 0 marks an entry without a picture, which counts neither as listed nor as
        // missing.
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
    GameLoader::Free();
}

znGameMode* ContentViewApp::CreateMode(int id)
{
    return new ContentPage(this, id);
}

void ContentViewApp::ShowTitle(int page)
{
    mWindowTitle = PageTable::Title(page);
    // Without a window only mWindowTitle changes.
    if (mMainWindow != nullptr)
    {
        SetWindowTextA(mMainWindow, mWindowTitle.c_str());
    }
}
