#pragma once
// Stands in for the game until it is built: the engine's first five
// modules, a save block of the game's size, the loading picture and lists
// from data/, and a sprite scene in two modes.
//   kestrova [slowload=MS] [fadein=MS]
//     slowload: sleeps MS before each loading step
//     fadein: each scene fades in over MS (500), so a fade can be watched

#include <cstdint>
#include <string>

#include "engine/app/znApp.h"

class PlaceholderApp : public znApp
{
public:
    static constexpr int SAVE_SIZE = 4332;
    static constexpr int SPLASH_ID = 107;
    // Images and sounds count one step each; the rest stand for what the
    // game will load.
    static constexpr int LOADING_STEPS = 12;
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
    void LoadingStep();
    // The interface font (white) and the text font (gold).
    void LoadFonts();
    void AddStyles();
};
