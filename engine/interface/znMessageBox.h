#pragma once
// A modal box built in code: a title, wrapped text and a row of buttons
// chosen by its type.

#include "engine/interface/znScreen.h"

class znMessageBox : public znScreen
{
public:
    enum Type
    {
        TYPE_OK = 0,
        TYPE_YES_NO = 1,
        TYPE_OK_CANCEL = 2,
        TYPE_THREE = 3,
        // No button: closes on a click, Enter or Escape once fully shown.
        TYPE_NONE = 4,
    };

    static constexpr int WIDTH = 500;
    static constexpr int WIDE_WIDTH = 700;
    static constexpr float FADE_TIME = 0.2f;
    static constexpr int LINE_HEIGHT = 20;
    // Above and below the text, and from its end to the buttons.
    static constexpr int EXTRA_HEIGHT = 180;
    static constexpr int BUTTON_GAP = 80;
    static constexpr int BUTTON_WIDTH = 150;

    bool IsModal() const override { return true; }
    // Centre -1 = the screen's centre; a null title or text is empty.
    void Show(const char* title, const char* text, int type, znMessageListener* listener, int value, int x,
              int y);
    void Update(float dt, int mouseX, int mouseY, bool clicked, char key) override;

    int mType = TYPE_OK;

private:
    // "box <title id> <text id>" while tracing.
    void NameForTrace(const char* title, const char* text);
    // The wrapped text's first line index; -1 = the frame's own.
    int FirstTextLine(const char* title) const;
    void AddTypeButtons(int top);
};
