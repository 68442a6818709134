#pragma once
// The game's own data loaded into the engine, step by step, so that each
// program over that data (the game, the content viewer) runs the steps in
// its order: the pack, the three lists, the fonts, the
// particle templates, the cursor and the interface's skin, all cut from
// 'BRIK'. Each step runs on the loading thread; Free undoes them at the end.

#include <string>
#include <vector>

class znModuleManager;

class GameLoader
{
public:
    // One step per line of the image and the sound list.
    static constexpr int LOADING_STEPS = 18;
    static constexpr int LOADING_PICTURE_ID = 107;
    // The window's icon has the same id, of its own resource type.
    static constexpr int ICON_ID = 107;

    // Files that did not load, by name; null = not kept.
    explicit GameLoader(std::vector<std::string>* missing = nullptr) : mMissing(missing) {}

    // The game's eight engine modules in their order, and the screen fade.
    static void AddModules(znModuleManager& kernel);

    bool OpenPack();
    void LoadImages();
    void LoadTexts();
    // The audio module first: the sound list opens its pools.
    void LoadSounds();
    // How many loaded.
    int LoadFonts();
    int LoadParticleTemplates();
    // False when there is no cursor picture: the system's cursor stays.
    bool SetCursor();
    void AddStyles();
    // Fonts, cursor and the three lists.
    static void Free();

private:
    void Miss(const char* what, const char* file);

    std::vector<std::string>* mMissing;
};
