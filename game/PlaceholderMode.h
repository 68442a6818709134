#pragma once
// One scene of the placeholder: every kind of draw command over a
// background of its own, text in both fonts and a rising glow. A click plays
// a pooled sound and bursts sparks, Space fades to the other scene, Esc quits.

#include <cstdint>

#include "engine/kernel/znGameMode.h"
#include "engine/layer/znLayer.h"

class znImage;
class znSoundPool;

class PlaceholderMode : public znGameMode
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

private:
    void PushScene();
    void Burst();

    int mScene;
    float mTime;
    znLayer mLayer;
    znImage* mSprites;
    znSoundPool* mClick;
};
