/*
 * Builds a screen from a keyed text file or from code, then fades it, feeds it input and draws it.
 * Load resets the screen and sends each line to the reader its key names; Show starts the fade and
 * can register the screen with gInterface. Update advances mElapsed, the clock shared by both
 * fades, and turns a click on a button or menu item into mPending, which RunPending reports to the
 * listener one update later. The listener's answer decides whether the screen starts closing.
 */
#include "engine/interface/znScreen.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/interface/znInterface.h"
#include "engine/interface/znInterfaceTrace.h"
#include "engine/interface/znKeyedLineReader.h"
#include "engine/interface/znMessageListener.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znColors.h"
#include "engine/resource/znImage.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znScreenSize.h"

namespace
{

constexpr char KEY_RETURN = '\r';
constexpr char KEY_TAB = '\t';
// Where a blocked screen takes the mouse to be.
constexpr int BLOCKED_MOUSE = -100;
constexpr znResourceId MENU_IMAGE = znMakeId('I', 'N', 'T', 'R');
// A screen's size is a multiple of this.
constexpr int SIZE_STEP = 4;

// Rounds up to a multiple of SIZE_STEP: 5 gives 8 / 4 * 4 = 8, and 8 gives 11 / 4 * 4 = 8.
int RoundUpToStep(int value)
{
    return (value + SIZE_STEP - 1) / SIZE_STEP * SIZE_STEP;
}

template <class Control> Control* FindNamed(Control* controls, int count, const char* name)
{
    for (int i = 0; i < count; ++i)
    {
        if (controls[i].HasName(name))
        {
            return &controls[i];
        }
    }
    return nullptr;
}

// A negative, infinite or NaN time counts as no fade, which keeps the alpha arithmetic finite.
float FadeTime(float seconds)
{
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

} // namespace

// Load compares whole words, so b, bt and bts do not clash. Lines take effect in file order: s
// belongs before the controls and paragraphs, as it sets the origin and width they use.
const znScreen::DlgKey znScreen::DLG_KEYS[] = {
    {"s", &znScreen::ReadSize},
    {"f", &znScreen::ReadFade},
    {"r", &znScreen::ReadBackgroundImage},
    {"b", &znScreen::ReadBackgroundPart},
    {"bt", &znScreen::ReadButton},
    {"bts", &znScreen::ReadSizedButton},
    {"c", &znScreen::ReadCheckBox},
    {"e", &znScreen::ReadEditField},
    {"l", &znScreen::ReadList},
    {"m", &znScreen::ReadMenuItem},
    {"t", &znScreen::ReadText},
    {"tb", &znScreen::ReadBoldText},
    {"ta", &znScreen::ReadParagraph},
    {"ti", &znScreen::ReadTitle},
};

znScreen::~znScreen()
{
    // gInterface holds plain pointers in its slots, so it must drop this screen before the memory
    // goes.
    gInterface.Forget(this);
    ReleaseBackgrounds();
}

void znScreen::ReleaseBackgrounds()
{
    for (znImage*& image : mBackgrounds)
    {
        delete image;
        image = nullptr;
    }
    mBackgroundCount = 0;
    mBackgroundIndex = -1;
}

// Brings the screen back to an empty state for Load or for a box built in code. mX and mY hold the
// centre here; the code that sets the size subtracts half of it.
void znScreen::Reset(znMessageListener* listener, int value, int centreX, int centreY)
{
    Unload();
    mButtonCount = 0;
    mTextCount = 0;
    mTitle = znTextLine();
    mX = centreX == -1 ? gScreenWidth / 2 : centreX;
    mY = centreY == -1 ? gScreenHeight / 2 : centreY;
    mWidth = DEFAULT_WIDTH;
    mHeight = 0;
    mFadeIn = 0.0f;
    mFadeOut = 0.0f;
    mClosing = false;
    mInputBlocked = false;
    mPending = nullptr;
    snprintf(mTraceName, sizeof(mTraceName), "screen -");
    mListener = listener;
    mCheckBoxListener = listener;
    mEditListener = listener;
    mValue = value;
}

bool znScreen::Load(const char* fileName, znMessageListener* listener, int value, int centreX, int centreY,
                    int styleIndex)
{
    Reset(listener, value, centreX, centreY);
    // Must be set before the lines are read, because WrapText takes the margin and first text line
    // from this style.
    mStyleIndex = styleIndex;
    snprintf(mTraceName, sizeof(mTraceName), "screen %s", fileName != nullptr ? fileName : "-");
    znKeyedLineReader reader(fileName);
    while (reader.NextLine())
    {
        for (const DlgKey& key : DLG_KEYS)
        {
            if (strcmp(reader.GetKey(), key.key) == 0)
            {
                (this->*key.read)(reader.GetArguments());
            }
        }
    }
    return reader.IsOpen();
}

void znScreen::Unload()
{
    ReleaseBackgrounds();
    mMenuItemCount = 0;
    mCheckBoxCount = 0;
    mEditFieldCount = 0;
    for (znListBox& list : mLists)
    {
        list.Release();
    }
    mListCount = 0;
}

void znScreen::ReadSize(const char* arguments)
{
    int width = 0;
    int height = 0;
    if (sscanf(arguments, "%d %d", &width, &height) != 2)
    {
        return;
    }
    znKeyedLineReader::ClampNumbers({&width, &height});
    if (width < 0 || height < 0)
    {
        return;
    }
    mWidth = RoundUpToStep(width);
    mHeight = RoundUpToStep(height);
    // From centre to top left corner: centre 400 and width 301, rounded up to 304, give 400 - 152
    // = 248. A second size line would shift the origin again.
    mX -= mWidth / 2;
    mY -= mHeight / 2;
}

void znScreen::ReadFade(const char* arguments)
{
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    if (sscanf(arguments, "%f %f", &fadeIn, &fadeOut) == 2)
    {
        mFadeIn = FadeTime(fadeIn);
        mFadeOut = FadeTime(fadeOut);
    }
}

void znScreen::ReadBackgroundImage(const char* arguments)
{
    char name[100] = {};
    if (mBackgroundCount >= BACKGROUND_COUNT || sscanf(arguments, "%99s", name) != 1)
    {
        return;
    }
    znImage* const image = new znImage();
    image->Load(name, 0);
    mBackgrounds[mBackgroundCount++] = image;
}

void znScreen::ReadBackgroundPart(const char* arguments)
{
    int index = 0;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int p = 0;
    int q = 0;
    if (sscanf(arguments, "%d %d %d %d %d %d %d", &index, &x1, &y1, &x2, &y2, &p, &q) != 7)
    {
        return;
    }
    znKeyedLineReader::ClampNumbers({&x1, &y1, &x2, &y2, &p, &q});
    // The index is checked against the slots, not the images loaded so far, so this line may come
    // before its image line; DrawBackground checks against the loaded count.
    if (index < 0 || index >= BACKGROUND_COUNT || x2 < x1 || y2 < y1)
    {
        return;
    }
    mBackgroundIndex = index;
    mBackgroundSrcX = x1;
    mBackgroundSrcY = y1;
    mBackgroundWidth = x2 - x1;
    mBackgroundHeight = y2 - y1;
    mBackgroundX = p;
    mBackgroundY = q;
}

bool znScreen::AddButton(const char* name, int x, int y, int width, const char* text)
{
    if (mButtonCount >= BUTTON_COUNT)
    {
        return false;
    }
    mButtons[mButtonCount++].Init(name, x, y, width, text, mListener, mValue);
    return true;
}

void znScreen::ReadButton(const char* arguments)
{
    char name[znControl::NAME_SIZE] = {};
    int x = 0;
    int y = 0;
    int textStart = -1;
    // %n stores where the text starts but is not counted in the result, hence 3 for a name and two
    // numbers, and the separate test of textStart.
    if (sscanf(arguments, "%15s %d %d %n", name, &x, &y, &textStart) == 3 && textStart >= 0)
    {
        znKeyedLineReader::ClampNumbers({&x, &y});
        AddButton(name, mX + x, mY + y, 0, arguments + textStart);
    }
}

void znScreen::ReadSizedButton(const char* arguments)
{
    char name[znControl::NAME_SIZE] = {};
    int x = 0;
    int y = 0;
    int width = 0;
    int textStart = -1;
    if (sscanf(arguments, "%15s %d %d %d %n", name, &x, &y, &width, &textStart) == 4 && textStart >= 0)
    {
        znKeyedLineReader::ClampNumbers({&x, &y, &width});
        if (width >= 0)
        {
            AddButton(name, mX + x, mY + y, width, arguments + textStart);
        }
    }
}

void znScreen::ReadCheckBox(const char* arguments)
{
    char name[znControl::NAME_SIZE] = {};
    int x = 0;
    int y = 0;
    if (mCheckBoxCount < CHECK_BOX_COUNT && sscanf(arguments, "%15s %d %d", name, &x, &y) == 3)
    {
        znKeyedLineReader::ClampNumbers({&x, &y});
        mCheckBoxes[mCheckBoxCount++].Init(name, mX + x, mY + y, nullptr);
    }
}

void znScreen::ReadEditField(const char* arguments)
{
    char name[znControl::NAME_SIZE] = {};
    int x = 0;
    int y = 0;
    int width = 0;
    int maxLength = 0;
    if (mEditFieldCount >= EDIT_FIELD_COUNT ||
        sscanf(arguments, "%15s %d %d %d %d", name, &x, &y, &width, &maxLength) != 5)
    {
        return;
    }
    znKeyedLineReader::ClampNumbers({&x, &y, &width});
    znEditField& field = mEditFields[mEditFieldCount];
    field.Init(name, mX + x, mY + y, width, maxLength);
    field.mFocus = mEditFieldCount == 0;
    ++mEditFieldCount;
}

void znScreen::ReadList(const char* arguments)
{
    char name[znControl::NAME_SIZE] = {};
    int x = 0;
    int y = 0;
    int width = 0;
    int visibleRows = 0;
    int capacity = 0;
    if (mListCount >= LIST_COUNT ||
        sscanf(arguments, "%15s %d %d %d %d %d", name, &x, &y, &width, &visibleRows, &capacity) != 6)
    {
        return;
    }
    znKeyedLineReader::ClampNumbers({&x, &y, &width, &visibleRows});
    if (visibleRows < 0 || capacity < 0 || capacity > znListBox::MAX_CAPACITY)
    {
        return;
    }
    mLists[mListCount++].Init(name, mX + x, mY + y, capacity, width, visibleRows);
}

void znScreen::ReadMenuItem(const char* arguments)
{
    char name[znControl::NAME_SIZE] = {};
    int x = 0;
    int y = 0;
    int normalX = 0;
    int normalY = 0;
    int width = 0;
    int height = 0;
    int hoveredX = 0;
    int hoveredY = 0;
    if (mMenuItemCount >= MENU_ITEM_COUNT ||
        sscanf(arguments, "%15s %d %d %d %d %d %d %d %d", name, &x, &y, &normalX, &normalY, &width, &height,
               &hoveredX, &hoveredY) != 9)
    {
        return;
    }
    znKeyedLineReader::ClampNumbers({&x, &y, &normalX, &normalY, &width, &height, &hoveredX, &hoveredY});
    znImage* const image = gResource.GetImage(MENU_IMAGE);
    znMenuItem& item = mMenuItems[mMenuItemCount++];
    // A source x of -1 means no image for that state; the clamping above leaves it intact.
    item.Init(name, x, y, width, height, normalX == -1 ? nullptr : image, normalX, normalY,
              hoveredX == -1 ? nullptr : image, hoveredX, hoveredY, mListener, mValue);
    // Menu items keep their place relative to the screen and get its origin as an offset, while
    // buttons have it added in already.
    item.mOffsetX = mX;
    item.mOffsetY = mY;
}

bool znScreen::AddText(int x, int y, int alignment, bool bold, const char* text)
{
    if (mTextCount >= TEXT_COUNT)
    {
        return false;
    }
    mTexts[mTextCount++].Set(x, y, alignment, bold, text);
    return true;
}

void znScreen::ReadTextLine(const char* arguments, bool bold)
{
    int x = 0;
    int y = 0;
    int alignment = 0;
    int textStart = -1;
    if (sscanf(arguments, "%d %d %d %n", &x, &y, &alignment, &textStart) == 3 && textStart >= 0)
    {
        znKeyedLineReader::ClampNumbers({&x, &y});
        AddText(x, y, alignment, bold, arguments + textStart);
    }
}

void znScreen::ReadText(const char* arguments)
{
    ReadTextLine(arguments, false);
}

void znScreen::ReadBoldText(const char* arguments)
{
    ReadTextLine(arguments, true);
}

void znScreen::ReadParagraph(const char* arguments)
{
    WrapText(arguments, PARAGRAPH_LINE_HEIGHT, -1);
}

void znScreen::ReadTitle(const char* arguments)
{
    mTitle.Set(0, 0, znTextLine::ALIGN_CENTRE, true, arguments);
}

// Counts the characters for the next line by measuring a growing prefix, and prefers to end at a
// blank. If 8 characters of "hello world" fit, the cut would fall inside the second word, so the
// result is 5. It is at least 1, which WrapText needs in order to advance.
int znScreen::FittingLength(const char* text, int width) const
{
    znFont& font = g2DPopC.mFonts[1];
    char line[znTextLine::TEXT_SIZE];
    int length = 0;
    while (text[length] != 0 && length + 1 < znTextLine::TEXT_SIZE)
    {
        memcpy(line, text, size_t(length) + 1);
        line[length + 1] = 0;
        if (font.TextWidth(line) > width)
        {
            break;
        }
        ++length;
    }
    if (length == 0)
    {
        // Not even one character fits: it goes alone, so the text moves on.
        return 1;
    }
    if (text[length] == 0 || text[length] == ' ')
    {
        return length;
    }
    // Inside a word: back to the last blank, unless the word fills the line.
    for (int blank = length - 1; blank > 0; --blank)
    {
        // Index 0 is not tried: a leading blank would give length 0, and WrapText would not
        // advance.
        if (text[blank] == ' ')
        {
            return blank;
        }
    }
    return length;
}

// Cuts the text into centred lines and returns the y just below the last one, from which
// znMessageBox derives its height. With line height 20 and first index 2, three lines land at 40,
// 60 and 80 and the result is 100. Text that finds no free slot in mTexts is dropped.
int znScreen::WrapText(const char* text, int lineHeight, int lineIndex)
{
    const znControlStyle& style = gInterface.FrameStyle(mStyleIndex);
    if (lineIndex == -1)
    {
        // A top offset of 55 at line height 20 gives index 2, so the text starts at 40, on the
        // line grid.
        lineIndex =
            mFixedLayout ? FIXED_FIRST_LINE : (lineHeight > 0 ? style.mTopTextOffset / lineHeight : 0);
    }
    const int width = mWidth - style.mTextMargin;
    const char* rest = text != nullptr ? text : "";
    while (*rest != 0 && mTextCount < TEXT_COUNT)
    {
        const int length = FittingLength(rest, width);
        char line[znTextLine::TEXT_SIZE];
        snprintf(line, sizeof(line), "%.*s", length, rest);
        AddText(mWidth / 2, lineHeight * lineIndex, znTextLine::ALIGN_CENTRE, false, line);
        ++lineIndex;
        rest += length;
        while (*rest == ' ')
        {
            ++rest;
        }
    }
    return lineHeight * lineIndex;
}

void znScreen::Show(bool clearEdits, bool dontRegister)
{
    mElapsed = 0.0f;
    mAlpha = 0.0f;
    mClosing = false;
    mPending = nullptr;
    for (int i = 0; i < mEditFieldCount; ++i)
    {
        mEditFields[i].mFocus = i == 0;
        if (clearEdits)
        {
            mEditFields[i].SetText(nullptr);
        }
    }
    znInterfaceTrace::Buttons(mTraceName, mButtons, mButtonCount);
    if (dontRegister)
    {
        return;
    }
    if (IsModal())
    {
        gInterface.SetModal(this);
    }
    else
    {
        gInterface.SetScreen(this);
    }
}

// The test is strict, so a screen without a fade-out survives the update that starts its closing
// and counts as closed at the next one with a positive dt.
bool znScreen::HasClosed() const
{
    return mClosing && mElapsed > mFadeOut;
}

// mElapsed restarts because it now measures the fade-out; closing during the fade-in begins at
// full alpha.
void znScreen::StartClosing()
{
    mElapsed = 0.0f;
    mClosing = true;
    mAlpha = 255.0f;
}

bool znScreen::IsFullyShown() const
{
    return !mClosing && mElapsed >= mFadeIn;
}

// The name is copied and mPending cleared before the call, since the listener may load or show
// this very screen and so rewrite both. A refusal keeps the screen open; no listener counts as
// agreement.
void znScreen::RunPending()
{
    char name[znControl::NAME_SIZE];
    snprintf(name, sizeof(name), "%s", mPending->mName);
    mPending = nullptr;
    if (mListener == nullptr || mListener->OnMessage(name, mValue))
    {
        StartClosing();
    }
}

// The range is 0 to 255. With fades of 0.2 s, 0.05 s gives 63.75 when opening and 191.25 when
// closing. Neither branch divides by a fade time of 0.
void znScreen::UpdateAlpha()
{
    if (mClosing)
    {
        mAlpha = mFadeOut > 0.0f ? 255.0f * (1.0f - mElapsed / mFadeOut) : 255.0f;
        return;
    }
    mAlpha = mElapsed < mFadeIn ? 255.0f * mElapsed / mFadeIn : 255.0f;
}

// The order matters: the control made pending earlier is answered first, as that may start the
// closing, and a closed screen returns before its controls are touched. Input comes last, so a new
// click on a button waits for the next update.
void znScreen::Update(float dt, int mouseX, int mouseY, bool clicked, char key)
{
    mElapsed += dt;
    if (mPending != nullptr)
    {
        RunPending();
    }
    if (HasClosed())
    {
        return;
    }
    UpdateAlpha();
    // During the fade-out, hover effects still follow the mouse, but clicks and keys no longer
    // reach the controls.
    if (mClosing)
    {
        clicked = false;
        key = 0;
    }
    if (mInputBlocked)
    {
        mouseX = BLOCKED_MOUSE;
        mouseY = BLOCKED_MOUSE;
        clicked = false;
    }
    UpdateMenuItems(dt, mouseX, mouseY, clicked);
    UpdateButtons(dt, mouseX, mouseY, clicked, key);
    UpdateCheckBoxes(dt, mouseX, mouseY, clicked);
    for (int i = 0; i < mListCount; ++i)
    {
        mLists[i].Update(dt, mouseX, mouseY, clicked);
    }
    UpdateEditFields(dt, mouseX, mouseY, clicked, key);
}

void znScreen::MakePending(znControl* control)
{
    gInterface.PlayClickSound();
    mPending = control;
}

// Items are updated with clicked false, so they neither play the sound nor call their listener
// themselves; the screen does both, the call one update later. The first hit wins, as a set
// mPending refuses others.
void znScreen::UpdateMenuItems(float dt, int mouseX, int mouseY, bool clicked)
{
    for (int i = 0; i < mMenuItemCount; ++i)
    {
        znMenuItem& item = mMenuItems[i];
        item.Update(dt, mouseX, mouseY, false);
        if (clicked && item.IsHovered() && mPending == nullptr)
        {
            MakePending(&item);
        }
    }
}

// Enter presses the first usable button whose name contains "ok". Menu items are updated earlier,
// so one clicked in the same update keeps the buttons from becoming pending.
void znScreen::UpdateButtons(float dt, int mouseX, int mouseY, bool clicked, char key)
{
    for (int i = 0; i < mButtonCount; ++i)
    {
        znButton& button = mButtons[i];
        button.Update(dt, mouseX, mouseY, false);
        const bool usable = !button.mHidden && !button.mDisabled;
        const bool pressed = (clicked && button.mHovered) || (key == KEY_RETURN && button.NameContains("ok"));
        if (usable && pressed && mPending == nullptr)
        {
            MakePending(&button);
        }
    }
}

// A check box reports at once, not through mPending, and the listener's answer is ignored, so
// ticking a box does not close the screen by itself.
void znScreen::UpdateCheckBoxes(float dt, int mouseX, int mouseY, bool clicked)
{
    for (int i = 0; i < mCheckBoxCount; ++i)
    {
        znCheckBox& box = mCheckBoxes[i];
        if (!box.Update(dt, mouseX, mouseY, clicked))
        {
            continue;
        }
        gInterface.PlayClickSound();
        if (mCheckBoxListener != nullptr)
        {
            mCheckBoxListener->OnMessage(box.mName, mValue);
        }
    }
}

// With 3 fields the focus goes 0, 1, 2 and back to 0. Without the return, the loop would find the
// focus it had just set and move it again.
void znScreen::MoveFocus()
{
    for (int i = 0; i < mEditFieldCount; ++i)
    {
        if (mEditFields[i].mFocus)
        {
            FocusAlone((i + 1) % mEditFieldCount);
            return;
        }
    }
}

void znScreen::FocusAlone(int index)
{
    for (int i = 0; i < mEditFieldCount; ++i)
    {
        mEditFields[i].mFocus = i == index;
    }
}

void znScreen::UpdateEditFields(float dt, int mouseX, int mouseY, bool clicked, char key)
{
    if (key == KEY_TAB)
    {
        MoveFocus();
    }
    for (int i = 0; i < mEditFieldCount; ++i)
    {
        znEditField& field = mEditFields[i];
        if (field.Update(dt, key))
        {
            // The field that reported has used the key up, so later fields do not get it too.
            key = 0;
            if (mEditListener != nullptr)
            {
                mEditListener->OnMessage(field.mName, mValue);
            }
        }
        if (clicked && !field.mHidden && field.Contains(mouseX, mouseY))
        {
            gInterface.PlayClickSound();
            FocusAlone(i);
        }
    }
}

void znScreen::DrawBackground(float alpha)
{
    if (mBackgroundIndex < 0 || mBackgroundIndex >= mBackgroundCount)
    {
        return;
    }
    gInterface.mFront.Push(mBackgrounds[mBackgroundIndex], mBackgroundSrcX, mBackgroundSrcY, mBackgroundWidth,
                           mBackgroundHeight, mX + mBackgroundX, mY + mBackgroundY, alpha, ZN_WHITE);
}

// The two fonts are shared, so their alpha goes back to 1 afterwards; otherwise later text that
// sets no alpha would print faded.
void znScreen::DrawTexts(float alpha)
{
    znFont* const fonts[] = {&g2DPopC.mFonts[0], &g2DPopC.mFonts[1]};
    for (znFont* font : fonts)
    {
        font->mAlpha = alpha;
    }
    mTitle.mX = mWidth / 2;
    mTitle.mY = gInterface.FrameStyle(mStyleIndex).mTitleOffset;
    mTitle.Draw(mX, mY);
    for (int i = 0; i < mTextCount; ++i)
    {
        mTexts[i].Draw(mX, mY);
    }
    for (znFont* font : fonts)
    {
        font->mAlpha = 1.0f;
    }
}

// Scales mAlpha down to the 0 to 1 range used for drawing. Lists are left out, as the game draws
// their rows.
void znScreen::Draw()
{
    const float alpha = mAlpha / 255.0f;
    gInterface.FrameStyle(mStyleIndex).DrawFrame(gInterface.mFront, mX, mY, mWidth, mHeight, alpha);
    DrawBackground(alpha);
    DrawTexts(alpha);
    for (int i = 0; i < mMenuItemCount; ++i)
    {
        mMenuItems[i].Draw(alpha);
    }
    for (int i = 0; i < mButtonCount; ++i)
    {
        mButtons[i].Draw(true, alpha);
    }
    for (int i = 0; i < mCheckBoxCount; ++i)
    {
        mCheckBoxes[i].Draw(true, alpha);
    }
    for (int i = 0; i < mEditFieldCount; ++i)
    {
        mEditFields[i].Draw(true, alpha);
    }
}

znButton* znScreen::FindButton(const char* name)
{
    return FindNamed(mButtons, mButtonCount, name);
}

znCheckBox* znScreen::FindCheckBox(const char* name)
{
    return FindNamed(mCheckBoxes, mCheckBoxCount, name);
}

znEditField* znScreen::FindEditField(const char* name)
{
    return FindNamed(mEditFields, mEditFieldCount, name);
}

// A name without a check box counts as unchecked, so callers need no null test.
bool znScreen::IsChecked(const char* name)
{
    const znCheckBox* const box = FindCheckBox(name);
    return box != nullptr && box->IsChecked();
}
