#pragma once
// One scene of the placeholder over the game's own screens: the main menu
// or the play screen's picture, with texts in the game's four fonts. The
// menu's "chus" opens the new-profile dialog, "options" the options dialog
// (its "sfx" box turns the interface sounds off and on, "optionscheck"
// opens a message box); "quit" ends the program and every other button only
// says its code. A click on empty screen plays a pooled sound and bursts a
// firework there; Space fades to the other scene.
// What happens is written to stdout, line by line, for the end-to-end test:
// where each control is, what opened or closed, what was typed.

#include "engine/interface/znMessageBox.h"
#include "engine/interface/znMessageListener.h"
#include "engine/interface/znScreen.h"
#include "engine/kernel/znGameMode.h"

class znSoundPool;

class PlaceholderMode : public znGameMode, public znMessageListener
{
public:
    // The game's ids of the two modes.
    static constexpr int SCENE_MENU = 0;
    static constexpr int SCENE_PLAY = 1;

    explicit PlaceholderMode(int scene);
    ~PlaceholderMode() override;

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "PlaceholderMode"; }
    bool OnMessage(const char* name, int value) override;

private:
    typedef bool (PlaceholderMode::*CodeAction)(int value);
    struct CodeRow
    {
        const char* code;
        CodeAction action;
    };
    static const CodeRow CODES[];

    bool OpenProfile(int value);
    bool ReportTyped(int value);
    bool CloseProfile(int value);
    bool OpenOptions(int value);
    bool ToggleSounds(int value);
    bool CloseOptions(int value);
    bool OpenBox(int value);
    bool CloseBox(int value);
    bool Quit(int value);

    void Open(znScreen& screen, const char* what);
    void HandleInput();
    bool OverButton(int x, int y);
    void Burst(int x, int y);
    void ReportShown();

    // What the screens' and the box's messages carry.
    static constexpr int FROM_PROFILE = 0;
    static constexpr int FROM_OPTIONS = 1;
    static constexpr int FROM_BOX = 2;

    int mScene;
    float mTime;
    bool mShown;
    znSoundPool* mBurstSound;
    znScreen mProfile;
    znScreen mOptions;
    znMessageBox mBox;
};
