#pragma once
// The content viewer: the engine with the game's modules, loading every list
// of the data folder the way the game does, then one page of content at a
// time. Right / Page Down and Left / Page Up step through the pages.
//   contentview [page=NAME] [folder=PATH]
//     page: the page shown first (PageTable's names)
//     folder: the folder holding data/ (and krv.pak); else the program's

#include <string>
#include <vector>

#include "engine/app/znApp.h"
#include "game/GameLoader.h"

class ContentViewApp : public znApp
{
public:
    static constexpr int LOADING_STEPS = GameLoader::LOADING_STEPS;

    ContentViewApp();

    const char* GetName() override { return "ContentView"; }
    void HandleParameter(const std::string& name, const std::string& value) override;
    bool KeepWorkingDirectory(const std::string& folder) override;
    znGameMode* CreateMode(int id) override;
    void LoadResources() override;
    void FreeResources() override;

    // The page's name into the window's title.
    void ShowTitle(int page);

    // What loading could not find, one line each; shown on every page.
    std::vector<std::string> mProblems;

private:
    void CheckImages();
    void Report(const std::string& problem);

    bool mKeepFolder;
};
