#pragma once
// Tips over the play screen: a small box that closes by itself once it has
// been read for 5 s, and a big one that stays until closed. A special block
// hovered for a second explains itself, with a copy of the block drawn in
// the box. The main menu shows text tips through it too. It runs in every
// mode as a manager of the game; it runs its own screens, so a tip never
// blocks the play screen's controls. One exists, reached through gTutorial.

#include "engine/interface/znMessageListener.h"
#include "engine/interface/znScreen.h"
#include "engine/kernel/znManager.h"
#include "engine/layer/znLayer.h"
#include "engine/resource/znResourceId.h"

class Block;
class PlayScreen;

class MngTutorial : public znManager, public znMessageListener
{
public:
    static constexpr int TOPIC_NONE = 0;
    static constexpr int TOPIC_FIRST_LEVEL = 1;
    static constexpr int TOPIC_SPECIAL = 2;
    static constexpr int TOPIC_CLOCK = 3;
    static constexpr float SMALL_TIP_TIME = 5.0f;
    static constexpr float HOVER_TIME = 1.0f;
    static constexpr int SMALL_LINES = 2;
    static constexpr int BIG_LINES = 5;
    static constexpr int LINE_HEIGHT = 20;

    MngTutorial();
    ~MngTutorial() override;

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "MngTutorial"; }
    // "closetut" closes the tip; every code is handled.
    bool OnMessage(const char* code, int value) override;

    // False while a tip shows, or while the play screen shows another page.
    bool ShowTip(int topic, bool big);
    // The tip of a special block's type; the blocked cell has none.
    bool ShowSpecialTip(int kind, int type, bool big);
    // False when that text shows already.
    bool ShowTextTip(znResourceId textId);
    // Once the tip is fully shown, it starts fading out.
    void CloseTip();

    bool IsShowing() const { return mShowing; }
    int GetTopic() const { return mTopic; }
    const znScreen* GetScreen() const { return mScreen; }

    znScreen mSmall;
    znScreen mBig;
    znLayer mLayer;

private:
    bool Refused() const;
    void ChooseScreen(bool big);
    void Wrap(znResourceId textId);
    void Open();
    void RefreshShown(float dt);
    void FollowHover(float dt);
    void DrawBlock(PlayScreen* screen);

    bool mShowing;
    znScreen* mScreen;
    int mTopic;
    int mKind;
    int mType;
    int mLines;
    znResourceId mTextId;
    float mTipClock;
    Block* mHovered;
    float mHoverClock;
    // The hovered block's tip was shown: not again until another is hovered.
    bool mHoverDone;
};

// The one tip manager, while it exists.
extern MngTutorial* gTutorial;
