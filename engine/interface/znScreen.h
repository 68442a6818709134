#pragma once
// A dialog read from a .dlg file: a frame, texts and controls that fade in,
// report to the owner's listener and fade out once it agrees.

#include "engine/interface/znButton.h"
#include "engine/interface/znCheckBox.h"
#include "engine/interface/znEditField.h"
#include "engine/interface/znListBox.h"
#include "engine/interface/znMenuItem.h"
#include "engine/interface/znTextLine.h"

class znImage;
class znMessageListener;

class znScreen
{
public:
    static constexpr int MENU_ITEM_COUNT = 2;
    static constexpr int BUTTON_COUNT = 12;
    static constexpr int CHECK_BOX_COUNT = 6;
    static constexpr int EDIT_FIELD_COUNT = 4;
    static constexpr int LIST_COUNT = 1;
    static constexpr int TEXT_COUNT = 32;
    static constexpr int BACKGROUND_COUNT = 2;
    static constexpr int DEFAULT_WIDTH = 500;
    // The line index texts start at in a fixed layout.
    static constexpr int FIXED_FIRST_LINE = 5;
    static constexpr int PARAGRAPH_LINE_HEIGHT = 20;

    znScreen() = default;
    // Leaves every interface slot that holds it.
    virtual ~znScreen();
    znScreen(const znScreen&) = delete;
    znScreen& operator=(const znScreen&) = delete;

    // Centre -1 = the screen's centre. The listener takes every control's
    // codes. False when the file cannot be opened (the screen stays empty).
    virtual bool Load(const char* fileName, znMessageListener* listener, int value, int centreX, int centreY,
                      int styleIndex);
    virtual bool IsModal() const { return false; }
    // Fades in from the start; the first edit field takes the focus. Unless
    // told not to, the screen takes its interface slot.
    void Show(bool clearEdits, bool dontRegister);
    virtual void Update(float dt, int mouseX, int mouseY, bool clicked, char key);
    void Draw();
    // Releases the backgrounds; no menu item, check box, edit field or list
    // is left.
    void Unload();
    // Adds the text centred, line by line; a line index of -1 starts where
    // the layout says. Returns the height used: line height x the last index.
    int WrapText(const char* text, int lineHeight, int lineIndex);

    znButton* FindButton(const char* name);
    znCheckBox* FindCheckBox(const char* name);
    znEditField* FindEditField(const char* name);
    // False when there is no such box.
    bool IsChecked(const char* name);

    // Closing has run its fade-out: the slot holder drops the screen.
    bool HasClosed() const;
    void StartClosing();
    void SetInputBlocked(bool blocked) { mInputBlocked = blocked; }
    void SetFixedLayout(bool fixed) { mFixedLayout = fixed; }

    int mX = 0;
    int mY = 0;
    int mWidth = DEFAULT_WIDTH;
    int mHeight = 0;
    float mFadeIn = 0.0f;
    float mFadeOut = 0.0f;
    float mElapsed = 0.0f;
    // 0-255.
    float mAlpha = 0.0f;
    bool mClosing = false;
    int mStyleIndex = 0;

    int mMenuItemCount = 0;
    znMenuItem mMenuItems[MENU_ITEM_COUNT];
    int mButtonCount = 0;
    znButton mButtons[BUTTON_COUNT];
    int mCheckBoxCount = 0;
    znCheckBox mCheckBoxes[CHECK_BOX_COUNT];
    int mEditFieldCount = 0;
    znEditField mEditFields[EDIT_FIELD_COUNT];
    int mListCount = 0;
    znListBox mLists[LIST_COUNT];

    // Owned.
    int mBackgroundCount = 0;
    znImage* mBackgrounds[BACKGROUND_COUNT] = {};
    // The selected part and where it goes from the origin.
    int mBackgroundIndex = -1;
    int mBackgroundSrcX = 0;
    int mBackgroundSrcY = 0;
    int mBackgroundWidth = 0;
    int mBackgroundHeight = 0;
    int mBackgroundX = 0;
    int mBackgroundY = 0;

    znTextLine mTitle;
    int mTextCount = 0;
    znTextLine mTexts[TEXT_COUNT];

    // The trace's name of the screen: "screen <file>" once loaded.
    static constexpr int TRACE_NAME_SIZE = 80;
    char mTraceName[TRACE_NAME_SIZE] = {};

    int mValue = 0;
    znMessageListener* mListener = nullptr;
    znMessageListener* mCheckBoxListener = nullptr;
    znMessageListener* mEditListener = nullptr;

protected:
    // Empties everything the screen holds and takes the listeners.
    void Reset(znMessageListener* listener, int value, int centreX, int centreY);
    // False when the list is full; positions are absolute.
    bool AddButton(const char* name, int x, int y, int width, const char* text);
    bool AddText(int x, int y, int alignment, bool bold, const char* text);
    // Faded in and not closing.
    bool IsFullyShown() const;

private:
    typedef void (znScreen::*DlgLine)(const char* arguments);
    struct DlgKey
    {
        const char* key;
        DlgLine read;
    };
    static const DlgKey DLG_KEYS[];

    void ReadSize(const char* arguments);
    void ReadFade(const char* arguments);
    void ReadBackgroundImage(const char* arguments);
    void ReadBackgroundPart(const char* arguments);
    void ReadButton(const char* arguments);
    void ReadSizedButton(const char* arguments);
    void ReadCheckBox(const char* arguments);
    void ReadEditField(const char* arguments);
    void ReadList(const char* arguments);
    void ReadMenuItem(const char* arguments);
    void ReadText(const char* arguments);
    void ReadBoldText(const char* arguments);
    void ReadParagraph(const char* arguments);
    void ReadTitle(const char* arguments);
    void ReadTextLine(const char* arguments, bool bold);
    void ReleaseBackgrounds();

    void UpdateAlpha();
    void RunPending();
    void UpdateMenuItems(float dt, int mouseX, int mouseY, bool clicked);
    void UpdateButtons(float dt, int mouseX, int mouseY, bool clicked, char key);
    void UpdateCheckBoxes(float dt, int mouseX, int mouseY, bool clicked);
    void UpdateEditFields(float dt, int mouseX, int mouseY, bool clicked, char key);
    void MoveFocus();
    void FocusAlone(int index);
    void MakePending(znControl* control);
    // The line's length that fits in the width, cut at a blank when it can.
    int FittingLength(const char* text, int width) const;
    void DrawBackground(float alpha);
    void DrawTexts(float alpha);

    bool mInputBlocked = false;
    bool mFixedLayout = false;
    // Not owned: one of this screen's menu items or buttons.
    znControl* mPending = nullptr;
};
