#pragma once
// One scene of the placeholder: every kind of draw command over a
// background of its own, text in both fonts and a rising glow. A click plays
// a pooled sound and bursts sparks, Space fades to the other scene, Esc quits.
// The "Dialog" button opens a dialog (a name to type, a check box for the
// interface sounds, a button that opens a message box); while it is open the
// scene takes no input.

#include <cstdint>

#include "engine/interface/znDrawHook.h"
#include "engine/interface/znMessageBox.h"
#include "engine/interface/znMessageListener.h"
#include "engine/interface/znScreen.h"
#include "engine/kernel/znGameMode.h"
#include "engine/layer/znLayer.h"

class znImage;
class znSoundPool;

class PlaceholderMode : public znGameMode, public znMessageListener, public znDrawHook
{
public:
    static constexpr int SCENE_SPRITES = 0;
    static constexpr int SCENE_SECOND = 1;

    explicit PlaceholderMode(int scene);
    ~PlaceholderMode() override;

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "PlaceholderMode"; }
    bool OnMessage(const char* name, int value) override;
    // The scene's background, under the interface's buttons.
    void OnDraw(znLayer& layer) override;

private:
    void PushScene();
    void Burst();
    void HandleInput();

    // What the dialog's and the box's messages carry.
    static constexpr int FROM_DIALOG = 0;
    static constexpr int FROM_BOX = 1;

    int mScene;
    float mTime;
    znLayer mLayer;
    znImage* mSprites;
    znSoundPool* mClick;
    znScreen mDialog;
    znMessageBox mBox;
};
