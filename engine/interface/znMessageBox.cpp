#include "engine/interface/znMessageBox.h"

#include <cstdio>

#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/interface/znInterfaceTrace.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znTrace.h"
#include "platform/win32/Keyboard.h"

namespace
{

constexpr char KEY_RETURN = '\r';

// The buttons of each type: name, text id (none = the name is the text) and
// the centre as a fraction of the width.
struct BoxButton
{
    int type;
    const char* name;
    znResourceId textId;
    float centre;
};

const BoxButton BOX_BUTTONS[] = {
    {znMessageBox::TYPE_YES_NO, "yes", znMakeId('M', 'B', 'Y', 'E'), 0.25f},
    {znMessageBox::TYPE_YES_NO, "no", znMakeId('M', 'B', 'N', 'O'), 0.75f},
    {znMessageBox::TYPE_OK_CANCEL, "ok", znMakeId('M', 'B', 'O', 'K'), 0.25f},
    {znMessageBox::TYPE_OK_CANCEL, "cancel", znMakeId('M', 'B', 'C', 'A'), 0.75f},
    {znMessageBox::TYPE_THREE, "1", 0, 0.25f},
    {znMessageBox::TYPE_THREE, "2", 0, 0.5f},
    {znMessageBox::TYPE_THREE, "3", 0, 0.75f},
    {znMessageBox::TYPE_OK, "ok", znMakeId('M', 'B', 'O', 'K'), 0.5f},
};

// Types without their own row take the OK type's.
int ButtonRowOf(int type)
{
    for (const BoxButton& button : BOX_BUTTONS)
    {
        if (button.type == type)
        {
            return type;
        }
    }
    return type == znMessageBox::TYPE_NONE ? type : znMessageBox::TYPE_OK;
}

} // namespace

// A frame whose title sits at or below where its text would start (the
// game's first frame: title 100, text 55) would print the message above its
// own title: the text then starts a blank line below the title.
int znMessageBox::FirstTextLine(const char* title) const
{
    const znControlStyle& style = gInterface.FrameStyle(mStyleIndex);
    if (title == nullptr || title[0] == 0 || style.mTitleOffset < style.mTopTextOffset)
    {
        return -1;
    }
    return style.mTitleOffset / LINE_HEIGHT + 2;
}

void znMessageBox::Show(const char* title, const char* text, int type, znMessageListener* listener, int value,
                        int x, int y)
{
    Reset(listener, value, x, y);
    NameForTrace(title, text);
    mType = type;
    mWidth = type == TYPE_THREE ? WIDE_WIDTH : WIDTH;
    mFadeIn = FADE_TIME;
    mFadeOut = FADE_TIME;
    mTitle.Set(0, 0, znTextLine::ALIGN_CENTRE, true, title);
    const int textHeight = WrapText(text, LINE_HEIGHT, FirstTextLine(title));
    mHeight = textHeight + EXTRA_HEIGHT;
    mX -= mWidth / 2;
    mY -= mHeight / 2;
    AddTypeButtons(mY + textHeight + BUTTON_GAP);
    znScreen::Show(false, false);
}

void znMessageBox::NameForTrace(const char* title, const char* text)
{
    if (!znTrace::IsOn())
    {
        return;
    }
    char titleId[znInterfaceTrace::ID_SIZE];
    char textId[znInterfaceTrace::ID_SIZE];
    znInterfaceTrace::TextId(title, titleId);
    znInterfaceTrace::TextId(text, textId);
    snprintf(mTraceName, sizeof(mTraceName), "box %s %s", titleId, textId);
}

void znMessageBox::AddTypeButtons(int top)
{
    const int row = ButtonRowOf(mType);
    for (const BoxButton& button : BOX_BUTTONS)
    {
        if (button.type != row)
        {
            continue;
        }
        const char* const text = button.textId != 0 ? gResource.GetText(button.textId) : button.name;
        const int centre = mX + static_cast<int>(mWidth * button.centre);
        AddButton(button.name, centre - BUTTON_WIDTH / 2, top, BUTTON_WIDTH, text);
    }
}

void znMessageBox::Update(float dt, int mouseX, int mouseY, bool clicked, char key)
{
    const bool dismissed = clicked || key == KEY_RETURN || gDev.GetKey(VK_ESCAPE).justPressed;
    znScreen::Update(dt, mouseX, mouseY, clicked, key);
    if (mType == TYPE_NONE && dismissed && IsFullyShown())
    {
        StartClosing();
    }
}
