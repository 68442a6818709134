#pragma once
// The data-driven interface: the current mode's global controls, a current
// screen and a modal box, the control styles, typed keys and the interface
// sounds.

#include "engine/interface/znButton.h"
#include "engine/interface/znCheckBox.h"
#include "engine/interface/znControlStyle.h"
#include "engine/interface/znEditField.h"
#include "engine/interface/znMenuItem.h"
#include "engine/kernel/znModule.h"
#include "engine/layer/znLayer.h"

class znDrawHook;
class znFont;
class znImage;
class znMessageListener;
class znScreen;

class znInterface : public znModule
{
public:
    static constexpr int MENU_ITEM_COUNT = 7;
    static constexpr int BUTTON_COUNT = 10;
    static constexpr int CHECK_BOX_COUNT = 4;
    static constexpr int STYLE_COUNT = 4;
    static constexpr int LAYER_CAPACITY = 64;
    static constexpr int BACK_DEPTH = 200;
    static constexpr int FRONT_DEPTH = 20;

    bool Init() override;
    // Empties the slots, the controls and the styles too.
    bool Term() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    const char* GetName() override { return "znInterface"; }

    // Each fills only its own list, so the loading thread may call them.
    // False when the list is full.
    bool AddFrameStyle(znImage* image, int x, int y, int width, int height, int titleOffset, int textMargin,
                       int topTextOffset);
    // Pressed -1 = as hovered.
    bool AddButtonStyle(znImage* image, int x, int y, int width, int height, int hoveredX, int hoveredY,
                        int pressedX, int pressedY);
    bool AddEditStyle(znImage* image, int x, int y, int width, int height, int caretX, int caretY,
                      int caretWidth, int caretHeight);
    bool AddCheckBoxStyle(znImage* image, int x, int y, int width, int height, int checkedX, int checkedY);
    // An index without a style gives an empty one (nothing drawn, no size).
    const znControlStyle& FrameStyle(int index) const;
    const znControlStyle& ButtonStyle() const;
    const znControlStyle& EditStyle() const;
    const znControlStyle& CheckBoxStyle() const;

    // Shows the background and adds the file's buttons to the free global
    // ones. False when the file cannot be opened.
    bool LoadItf(const char* fileName, znMessageListener* listener);
    // Background off, every global control hidden; the draw hook stays.
    void Clear();
    znButton* FindButton(const char* name);
    void SetDrawHook(znDrawHook* hook) { mDrawHook = hook; }

    // The screen slots; null empties one.
    void SetScreen(znScreen* screen) { mScreen = screen; }
    void SetModal(znScreen* screen) { mModal = screen; }
    znScreen* GetScreen() const { return mScreen; }
    znScreen* GetModal() const { return mModal; }
    bool IsScreenOpen() const { return mScreen != nullptr || mModal != nullptr; }
    // Empties every slot holding the screen.
    void Forget(const znScreen* screen);

    void PlayClickSound();
    void PlayHoverSound();

    // The interface font: zn2DPopC's font 0.
    znFont& Font() const;
    // In the interface font, into its front or back layer, at the alpha.
    void PrintText(bool front, float alpha, int x, int y, const char* text) const;
    // Global buttons do not blink while a screen is open.
    bool BlinkingAllowed() const { return !IsScreenOpen(); }

    znLayer mBack;
    znLayer mFront;
    znMenuItem mMenuItems[MENU_ITEM_COUNT];
    znButton mButtons[BUTTON_COUNT];
    znCheckBox mCheckBoxes[CHECK_BOX_COUNT];
    znEditField mEditField;
    // Not owned; null = none.
    znImage* mBackground = nullptr;
    bool mShowBackground = false;
    bool mSoundsOn = true;

private:
    struct StyleList
    {
        znControlStyle styles[STYLE_COUNT];
        int count = 0;
    };
    typedef void (znInterface::*ItfLine)(const char* arguments, znMessageListener* listener);

    static bool AddStyle(StyleList& list, znImage* image, int x, int y, int width, int height,
                         znControlStyle*& added);
    static const znControlStyle& StyleAt(const StyleList& list, int index);
    // "itf <file> button ..." while tracing.
    void TraceButtons(const char* fileName);
    void ReadBackground(const char* arguments, znMessageListener* listener);
    void ReadButton(const char* arguments, znMessageListener* listener);
    // This frame's typed key, 0 = none.
    char ReadTypedKey();
    // A character the interface font can show, or an editing key.
    bool IsTypedKey(char c) const;
    void UpdateScreens(float dt, int mouseX, int mouseY, bool clicked, char key);
    void UpdateGlobalControls(float dt, int mouseX, int mouseY, bool clicked);
    void HideMenuItems(const char* name);
    void DrawScreens();

    StyleList mFrameStyles;
    StyleList mButtonStyles;
    StyleList mEditStyles;
    StyleList mCheckBoxStyles;
    znDrawHook* mDrawHook = nullptr;
    znScreen* mScreen = nullptr;
    znScreen* mModal = nullptr;
    static constexpr int PENDING_KEYS = 32;
    char mPendingKeys[PENDING_KEYS] = {};
    int mPendingKeyCount = 0;
};

extern znInterface gInterface;
