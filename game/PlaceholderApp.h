#pragma once
// Stands in for the game until it is built: the game's engine modules, save
// block and loading over the game's own data (pack, lists, fonts, cursor,
// interface skin, particle templates), then the main menu and the play
// screen's picture in two modes.
//   kestrova [slowload=MS] [fadein=MS]
//     slowload: sleeps MS before each part of the loading, so the bar can be watched
//     fadein: each scene fades in over MS (500), so a fade can be watched

#include <cstdint>
#include <string>

#include "engine/app/znApp.h"
#include "game/GameLoader.h"

class PlaceholderApp : public znApp
{
public:
    static constexpr int SAVE_SIZE = 4332;
    static constexpr int LOADING_PICTURE_ID = GameLoader::LOADING_PICTURE_ID;
    static constexpr int LOADING_STEPS = GameLoader::LOADING_STEPS;
    static constexpr float FADE_IN_TIME = 0.5f;

    PlaceholderApp();

    const char* GetName() override { return "Placeholder"; }
    void HandleParameter(const std::string& name, const std::string& value) override;
    znGameMode* CreateMode(int id) override;
    void LoadResources() override;
    void FreeResources() override;

    int mSlowLoadMs;
    float mFadeInTime;
    uint8_t mSave[SAVE_SIZE];

private:
    void LoadingPause();
};
