/*
 * Holds the pools of global controls, their styles, two layers and the slots for a screen and a
 * modal one. Refresh gathers the mouse and one typed key and passes them to the open screens or,
 * when there are none, to the global controls; Draw pushes the hook's drawing, the background, the
 * controls and the screens in that order. Styles have to be added before controls are set up,
 * which take sizes from them. A hidden button is a free slot: Clear frees them and LoadItf fills
 * them.
 */
#include "engine/interface/znInterface.h"

#include <cstdio>
#include <cstring>

#include "engine/audio/znSoundPool.h"
#include "engine/dev/znDev.h"
#include "engine/interface/znDrawHook.h"
#include "engine/interface/znInterfaceTrace.h"
#include "engine/interface/znKeyedLineReader.h"
#include "engine/interface/znScreen.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znColors.h"
#include "engine/resource/znImage.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znTrace.h"
#include "platform/win32/Keyboard.h"

znInterface gInterface;

namespace
{

constexpr znResourceId CLICK_SOUND = znMakeId('M', 'N', 'C', 'L');
constexpr znResourceId HOVER_SOUND = znMakeId('M', 'N', 'O', 'V');

// Typed keys that are not glyphs of the interface font.
const char CONTROL_KEYS[] = {'\b', ' ', '\r', '\t'};

void PlayPool(znResourceId id)
{
    znSoundPool* const pool = gResource.GetSoundPool(id);
    // A missing sound is passed over in silence.
    if (pool != nullptr)
    {
        pool->Play();
    }
}

} // namespace

bool znInterface::Init()
{
    mBack.Create("znInterface back", LAYER_CAPACITY, BACK_DEPTH);
    mFront.Create("znInterface front", LAYER_CAPACITY, FRONT_DEPTH);
    return true;
}

bool znInterface::Term()
{
    Clear();
    mBackground = nullptr;
    mScreen = nullptr;
    mModal = nullptr;
    mDrawHook = nullptr;
    // Dropping the count is enough: StyleAt does not reach past it, and AddStyle resets a slot
    // before reuse.
    mFrameStyles.count = 0;
    mButtonStyles.count = 0;
    mEditStyles.count = 0;
    mCheckBoxStyles.count = 0;
    mBack.Destroy();
    mFront.Destroy();
    return true;
}

bool znInterface::AddStyle(StyleList& list, znImage* image, int x, int y, int width, int height,
                           znControlStyle*& added)
{
    // A full list refuses the style and leaves the caller's pointer as it was.
    if (list.count >= STYLE_COUNT)
    {
        return false;
    }
    // Slots fill in order of adding, and that order is the index FrameStyle takes. The reset below
    // clears what an earlier style left, so fields a kind does not set hold their defaults.
    added = &list.styles[list.count++];
    *added = znControlStyle();
    added->mImage = image;
    added->mSrcX = x;
    added->mSrcY = y;
    added->mWidth = width;
    added->mHeight = height;
    return true;
}

bool znInterface::AddFrameStyle(znImage* image, int x, int y, int width, int height, int titleOffset,
                                int textMargin, int topTextOffset)
{
    znControlStyle* style = nullptr;
    if (!AddStyle(mFrameStyles, image, x, y, width, height, style))
    {
        return false;
    }
    style->mTitleOffset = titleOffset;
    style->mTextMargin = textMargin;
    style->mTopTextOffset = topTextOffset;
    return true;
}

bool znInterface::AddButtonStyle(znImage* image, int x, int y, int width, int height, int hoveredX,
                                 int hoveredY, int pressedX, int pressedY)
{
    znControlStyle* style = nullptr;
    if (!AddStyle(mButtonStyles, image, x, y, width, height, style))
    {
        return false;
    }
    style->mAltX = hoveredX;
    style->mAltY = hoveredY;
    // -1 for either makes a blinking button use the hovered position on that axis.
    style->mPressedX = pressedX;
    style->mPressedY = pressedY;
    return true;
}

bool znInterface::AddEditStyle(znImage* image, int x, int y, int width, int height, int caretX, int caretY,
                               int caretWidth, int caretHeight)
{
    znControlStyle* style = nullptr;
    if (!AddStyle(mEditStyles, image, x, y, width, height, style))
    {
        return false;
    }
    // The caret's picture goes where a button keeps its hovered look; znEditField::Draw reads it
    // from there.
    style->mAltX = caretX;
    style->mAltY = caretY;
    style->mCaretWidth = caretWidth;
    style->mCaretHeight = caretHeight;
    return true;
}

bool znInterface::AddCheckBoxStyle(znImage* image, int x, int y, int width, int height, int checkedX,
                                   int checkedY)
{
    znControlStyle* style = nullptr;
    if (!AddStyle(mCheckBoxStyles, image, x, y, width, height, style))
    {
        return false;
    }
    style->mAltX = checkedX;
    style->mAltY = checkedY;
    return true;
}

const znControlStyle& znInterface::StyleAt(const StyleList& list, int index)
{
    // Static, so the returned reference stays valid. Its size is 0 and its image null, so controls
    // can use it without a check.
    static const znControlStyle none;
    return index >= 0 && index < list.count ? list.styles[index] : none;
}

const znControlStyle& znInterface::FrameStyle(int index) const
{
    return StyleAt(mFrameStyles, index);
}

const znControlStyle& znInterface::ButtonStyle() const
{
    // Only the first button style added is used; the edit and check-box styles work the same way.
    return StyleAt(mButtonStyles, 0);
}

const znControlStyle& znInterface::EditStyle() const
{
    return StyleAt(mEditStyles, 0);
}

const znControlStyle& znInterface::CheckBoxStyle() const
{
    return StyleAt(mCheckBoxStyles, 0);
}

void znInterface::Clear()
{
    // The background image is kept and only no longer shown. Screens are not touched.
    mShowBackground = false;
    for (znMenuItem& item : mMenuItems)
    {
        item.mHidden = true;
    }
    for (znButton& button : mButtons)
    {
        button.mHidden = true;
    }
    for (znCheckBox& box : mCheckBoxes)
    {
        box.mHidden = true;
    }
    mEditField.mHidden = true;
}

bool znInterface::LoadItf(const char* fileName, znMessageListener* listener)
{
    // Each key of a line maps to the method reading its arguments, so a new kind of line needs one
    // entry here. Lines with other keys are passed over.
    static const struct
    {
        const char* key;
        ItfLine read;
    } LINES[] = {
        {"bg", &znInterface::ReadBackground},
        {"bt", &znInterface::ReadButton},
    };
    mShowBackground = true;
    // A file without a background line therefore shows none. Buttons already shown stay, and the
    // file's own go into free slots.
    mBackground = nullptr;
    znKeyedLineReader reader(fileName);
    while (reader.NextLine())
    {
        for (const auto& line : LINES)
        {
            if (strcmp(reader.GetKey(), line.key) == 0)
            {
                (this->*line.read)(reader.GetArguments(), listener);
            }
        }
    }
    TraceButtons(fileName);
    // Tells only whether the file opened; lines that could not be read do not make it false.
    return reader.IsOpen();
}

void znInterface::TraceButtons(const char* fileName)
{
    if (!znTrace::IsOn())
    {
        return;
    }
    char what[80];
    snprintf(what, sizeof(what), "itf %s", fileName != nullptr ? fileName : "-");
    znInterfaceTrace::Buttons(what, mButtons, BUTTON_COUNT);
}

void znInterface::ReadBackground(const char* arguments, znMessageListener* listener)
{
    (void)listener;
    char id[5] = {};
    // An id shorter than four characters leaves the background as it was.
    if (sscanf(arguments, "%4s", id) == 1 && strlen(id) == 4)
    {
        mBackground = gResource.GetImage(znIdFromText(id));
    }
}

void znInterface::ReadButton(const char* arguments, znMessageListener* listener)
{
    char name[znControl::NAME_SIZE] = {};
    char textId[5] = {};
    int x = 0;
    int y = 0;
    int width = 0;
    // The 15 and the 4 are the buffer sizes less the terminator and must change with them. All
    // five fields are required: "PLAY 100 200 0 ABCD" is a button of default width, and a line
    // without the text id is dropped.
    if (sscanf(arguments, "%15s %d %d %d %4s", name, &x, &y, &width, textId) != 5)
    {
        return;
    }
    znKeyedLineReader::ClampNumbers({&x, &y, &width});
    for (znButton& button : mButtons)
    {
        // Takes the first free slot; when none is free the button is left out.
        if (button.mHidden)
        {
            const char* const text = strlen(textId) == 4 ? gResource.GetText(znIdFromText(textId)) : nullptr;
            button.Init(name, x, y, width, text, listener, 0);
            return;
        }
    }
}

znButton* znInterface::FindButton(const char* name)
{
    for (znButton& button : mButtons)
    {
        // Hiding keeps the name, so hidden buttons are found too; of equal names the lowest slot
        // wins.
        if (button.HasName(name))
        {
            return &button;
        }
    }
    return nullptr;
}

void znInterface::Forget(const znScreen* screen)
{
    // Both slots are checked, so neither updating nor drawing goes on using the pointer. To be
    // called before a screen is destroyed.
    if (mScreen == screen)
    {
        mScreen = nullptr;
    }
    if (mModal == screen)
    {
        mModal = nullptr;
    }
}

void znInterface::PlayClickSound()
{
    if (mSoundsOn)
    {
        PlayPool(CLICK_SOUND);
    }
}

void znInterface::PlayHoverSound()
{
    if (mSoundsOn)
    {
        PlayPool(HOVER_SOUND);
    }
}

znFont& znInterface::Font() const
{
    return g2DPopC.mFonts[0];
}

void znInterface::PrintText(bool front, float alpha, int x, int y, const char* text) const
{
    znFont& font = Font();
    // The font is shared with other users, so its layer and alpha are put back after printing.
    const bool wasFront = font.mFront;
    const float wasAlpha = font.mAlpha;
    font.mFront = front;
    font.mAlpha = alpha;
    // The text goes in as an argument, so a percent sign in it is printed and not read as a
    // format.
    font.Printf(x, y, "%s", text);
    font.mFront = wasFront;
    font.mAlpha = wasAlpha;
}

bool znInterface::IsTypedKey(char c) const
{
    // The array has no terminator, hence memchr with its size. 0 passes neither test, which lets
    // ReadTypedKey return it for no key.
    return Font().HasChar(c) || memchr(CONTROL_KEYS, c, sizeof(CONTROL_KEYS)) != nullptr;
}

// A screen takes one key a frame. Keys typed faster than that (a slow frame,
// a quick typist) wait in order for the frames that follow instead of being
// dropped.
char znInterface::ReadTypedKey()
{
    for (int i = 0; i < gDev.mTypedCount; ++i)
    {
        const char c = gDev.mTyped[i];
        // Keys beyond a full queue are dropped, as are those the interface cannot type.
        if (mPendingKeyCount < PENDING_KEYS && IsTypedKey(c))
        {
            mPendingKeys[mPendingKeyCount++] = c;
        }
    }
    // The device's keys are used up here, so the next frame does not queue them again.
    gDev.mTypedCount = 0;
    if (mPendingKeyCount == 0)
    {
        return 0;
    }
    const char key = mPendingKeys[0];
    // The ranges overlap, hence memmove. With "abc" waiting, a is returned and "bc" moves to the
    // front.
    memmove(mPendingKeys, mPendingKeys + 1, size_t(mPendingKeyCount - 1));
    --mPendingKeyCount;
    return key;
}

bool znInterface::Refresh(float dt)
{
    int mouseX = -1;
    int mouseY = -1;
    gDev.GetMousePos(mouseX, mouseY);
    const bool clicked = gDev.mKeys[VK_LBUTTON].justPressed;
    // Read before the branch, so the device's keys are taken even when no screen is open.
    const char key = ReadTypedKey();
    if (IsScreenOpen())
    {
        UpdateScreens(dt, mouseX, mouseY, clicked, key);
        return true;
    }
    // No screen takes them: typing does not carry over to the next one.
    mPendingKeyCount = 0;
    UpdateGlobalControls(dt, mouseX, mouseY, clicked);
    return true;
}

// Listeners may fill or empty the slots while a screen updates, so each slot
// is read again after every update.
void znInterface::UpdateScreens(float dt, int mouseX, int mouseY, bool clicked, char key)
{
    // A modal screen holds up the one beneath it, which gets neither time nor input.
    if (mScreen != nullptr && mModal == nullptr)
    {
        mScreen->Update(dt, mouseX, mouseY, clicked, key);
    }
    // Not an else: a modal screen opened by the update above runs in the same frame and gets the
    // same click and key.
    if (mModal != nullptr)
    {
        mModal->Update(dt, mouseX, mouseY, clicked, key);
    }
    // Looked at after both updates, so a screen closed by the modal one goes at once. Only the
    // slot is emptied; the screen is not deleted here.
    if (mScreen != nullptr && mScreen->HasClosed())
    {
        mScreen = nullptr;
    }
    if (mModal != nullptr && mModal->HasClosed())
    {
        mModal = nullptr;
    }
}

void znInterface::UpdateGlobalControls(float dt, int mouseX, int mouseY, bool clicked)
{
    for (znMenuItem& item : mMenuItems)
    {
        if (!item.mHidden && item.Update(dt, mouseX, mouseY, clicked))
        {
            // Items of the same name go together; those later in the loop are then skipped as
            // hidden.
            HideMenuItems(item.mName);
        }
    }
    for (znButton& button : mButtons)
    {
        if (!button.mHidden && button.Update(dt, mouseX, mouseY, clicked))
        {
            // One click reaches one button. The listener may have filled other slots during the
            // call, and those must not get the same click.
            break;
        }
    }
    for (znCheckBox& box : mCheckBoxes)
    {
        if (!box.mHidden)
        {
            box.Update(dt, mouseX, mouseY, clicked);
        }
    }
}

void znInterface::HideMenuItems(const char* name)
{
    char hidden[znControl::NAME_SIZE];
    // Works on a copy, as the caller passes the name of one of the items being changed.
    snprintf(hidden, sizeof(hidden), "%s", name);
    for (znMenuItem& item : mMenuItems)
    {
        if (item.HasName(hidden))
        {
            item.mHidden = true;
        }
    }
}

bool znInterface::Draw()
{
    if (mDrawHook != nullptr)
    {
        mDrawHook->OnDraw(mBack);
    }
    if (mShowBackground && mBackground != nullptr)
    {
        mBack.Push(mBackground, 0, 0, mBackground->mWidth, mBackground->mHeight, 0, 0, 1.0f, ZN_WHITE);
    }
    for (znMenuItem& item : mMenuItems)
    {
        item.Draw(1.0f);
    }
    for (znButton& button : mButtons)
    {
        // Hidden buttons and check boxes return from their own Draw, so no test is needed here.
        button.Draw(false, 1.0f);
    }
    for (znCheckBox& box : mCheckBoxes)
    {
        box.Draw(false, 1.0f);
    }
    DrawScreens();
    return true;
}

void znInterface::DrawScreens()
{
    // The same choice as in UpdateScreens: beneath a modal screen the other is not drawn, while
    // the global controls still are.
    if (mScreen != nullptr && mModal == nullptr)
    {
        mScreen->Draw();
    }
    if (mModal != nullptr)
    {
        mModal->Draw();
    }
}
