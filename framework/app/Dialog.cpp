/*
 * Builds, measures, draws and drags a message box and reports which button was clicked. The
 * constructor makes the buttons for the mode with the dialog as their listener; they join and
 * leave the manager along with it, and Resize and OrderChanged keep them in place and on top.
 * GetPreferredHeight and Draw walk the same parts in the same order, so a change of spacing in one
 * belongs in the other too. A click comes back through OnButtonClicked, which sets mResult and so
 * ends the loop in WaitForResult.
 */
#include "framework/app/Dialog.h"

#include <algorithm>

#include "framework/app/DialogButton.h"
#include "framework/app/DialogListener.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/SysFont.h"

namespace Tern
{

namespace
{

// These number the rows of kDefaultDialogColors, so the order here and there must agree. SetColor
// passes the two button text rows on to the buttons.
enum
{
    COLOR_HEADER = 0,
    COLOR_LINES = 1,
    COLOR_FOOTER = 2,
    COLOR_BUTTON_TEXT = 3,
    COLOR_BUTTON_TEXT_HILITE = 4,
    COLOR_BKG = 5,
    COLOR_OUTLINE = 6,
    NUM_COLORS = 7
};

struct DialogColorTable
{
    int mRows[NUM_COLORS][3];
};

const DialogColorTable kDefaultDialogColors = {{
    {255, 255, 255}, // header
    {255, 255, 0},   // lines
    {255, 255, 255}, // footer
    {255, 255, 255}, // button label
    {255, 255, 255}, // button label, hovered
    {80, 80, 80},    // frame fill without an image
    {255, 255, 255}, // frame outline without an image
}};

// Process state: what a dialog without a button image leaves behind lasts.
DialogColorTable gDialogColors = kDefaultDialogColors;

// The buttons each mode makes, by label (null: no second button); a mode
// not listed makes none.
struct ButtonModeRow
{
    int mode;
    bool firstIsFooter; // the footer text labels the one button
    const char* first;
    const char* second;
};

const ButtonModeRow kButtonModes[] = {
    {Dialog::BUTTONS_YES_NO, false, "YES", "NO"},
    {Dialog::BUTTONS_OK_CANCEL, false, "OK", "CANCEL"},
    {Dialog::BUTTONS_FOOTER, true, "", nullptr},
};

// Null for a mode without a row, such as BUTTONS_NONE; the constructor then leaves both button
// pointers null.
const ButtonModeRow* FindButtonMode(int mode)
{
    for (const ButtonModeRow& row : kButtonModes)
    {
        if (row.mode == mode)
        {
            return &row;
        }
    }
    return nullptr;
}

// min(max(v, lo), hi): an empty range (lo > hi) gives hi.
int HoldBetween(int value, int lo, int hi)
{
    return std::min(std::max(value, lo), hi);
}

// Keeps a copy; the font given may be the one held.
void ReplaceFont(Font** held, Font* font)
{
    // The copy comes before the delete, or a font that is the one held would be read after it was
    // freed. Null empties the slot, and EnsureFonts fills it with the default at the next
    // measuring or drawing.
    Font* const copy = font != nullptr ? font->Duplicate() : nullptr;
    delete *held;
    *held = copy;
}

} // namespace

void Dialog::ResetSharedColors()
{
    gDialogColors = kDefaultDialogColors;
}

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool modal,
               const std::string& header, const std::string& lines, const std::string& footer, int buttonMode)
    : mDialogListener(gAppBase), mComponentImage(componentImage), mYesButton(nullptr), mNoButton(nullptr),
      mDialogHeader(header), mDialogFooter(footer), mDialogLines(lines), mButtonMode(buttonMode),
      mHeaderFont(nullptr), mLinesFont(nullptr), mTextAlign(0), mLineSpacingOffset(0),
      mButtonHeight(buttonComponentImage != nullptr ? buttonComponentImage->mHeight : 24),
      mBackgroundInsets{0, 0, 0, 0}, mContentInsets{24, 24, 24, 24}, mSpaceAfterHeader(10), mDragging(false),
      mDragMouseX(0), mDragMouseY(0), mId(id), mIsModal(modal), mResult(kNoResult), mButtonHorzSpacing(8),
      mButtonSidePadding(0)
{
    mHasTransparencies = true;
    mHasAlpha = true;
    mPriority = 1;

    const ButtonModeRow* const row = FindButtonMode(buttonMode);
    if (row != nullptr)
    {
        mYesButton = new DialogButton(buttonComponentImage, ID_YES, this);
        mYesButton->mLabel = row->firstIsFooter ? footer : row->first;
        if (row->second != nullptr)
        {
            mNoButton = new DialogButton(buttonComponentImage, ID_NO, this);
            mNoButton->mLabel = row->second;
        }
    }

    // Runs before SetColors3, so the dialog being made takes the black label rows as well.
    if (buttonComponentImage == nullptr)
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            gDialogColors.mRows[COLOR_BUTTON_TEXT][channel] = 0;
            gDialogColors.mRows[COLOR_BUTTON_TEXT_HILITE][channel] = 0;
        }
    }
    SetColors3(gDialogColors.mRows, NUM_COLORS);
}

// The manager was handed these same button pointers in AddedToManager, so the dialog has to leave
// it before being deleted.
Dialog::~Dialog()
{
    delete mYesButton;
    delete mNoButton;
    delete mHeaderFont;
    delete mLinesFont;
}

void Dialog::SetButtonFont(Font* font)
{
    for (DialogButton* button : {mYesButton, mNoButton})
    {
        if (button != nullptr)
        {
            button->SetFont(font);
        }
    }
}

void Dialog::SetHeaderFont(Font* font)
{
    ReplaceFont(&mHeaderFont, font);
}

void Dialog::SetLinesFont(Font* font)
{
    ReplaceFont(&mLinesFont, font);
}

// Has to run before LinesSpacing or other font use, which follow the pointers unchecked. It fills
// only empty slots, so repeated calls keep the fonts that were set.
void Dialog::EnsureFonts()
{
    if (mHeaderFont == nullptr)
    {
        mHeaderFont = new SysFont(gAppBase, "SansSerif", 14, 0, false, false, false);
    }
    if (mLinesFont == nullptr)
    {
        mLinesFont = new SysFont(gAppBase, "SansSerif", 12, 0, false, false, false);
    }
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    // A button counts its own colours from 0: the label row 3 becomes 0, the hovered row 4 becomes
    // 1, and -1 marks a colour that concerns the dialog alone.
    const int buttonIndex = index == COLOR_BUTTON_TEXT ? 0 : (index == COLOR_BUTTON_TEXT_HILITE ? 1 : -1);
    if (buttonIndex < 0)
    {
        return;
    }
    for (DialogButton* button : {mYesButton, mNoButton})
    {
        if (button != nullptr)
        {
            button->SetColor(buttonIndex, color);
        }
    }
}

void Dialog::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    for (DialogButton* button : {mYesButton, mNoButton})
    {
        if (button != nullptr)
        {
            manager->AddWidget(button);
        }
    }
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    for (DialogButton* button : {mYesButton, mNoButton})
    {
        if (button != nullptr)
        {
            manager->RemoveWidget(button);
        }
    }
}

// The buttons are separate widgets in the manager's order, so when the dialog's place changes they
// must be put above it again or it would cover them.
void Dialog::OrderChanged()
{
    if (mWidgetManager == nullptr)
    {
        return;
    }
    if (mYesButton != nullptr)
    {
        mWidgetManager->PlaceAbove(mYesButton, this);
    }
    if (mNoButton != nullptr)
    {
        mWidgetManager->PlaceAbove(mNoButton, this);
    }
}

void Dialog::Update()
{
    Widget::Update();
}

bool Dialog::IsModal()
{
    return mIsModal;
}

// The width left inside both pairs of insets: with the default 24 at each side and no background
// insets, a dialog 300 wide has 252.
int Dialog::BodyWidth() const
{
    return mWidth - mContentInsets.mLeft - mContentInsets.mRight - mBackgroundInsets.mLeft -
           mBackgroundInsets.mRight;
}

int Dialog::LinesSpacing() const
{
    return mLinesFont->GetLineSpacing() + mLineSpacingOffset;
}

// Works from the width passed in and not from mWidth, so the height can be asked for before the
// dialog is sized.
int Dialog::GetPreferredHeight(int width)
{
    EnsureFonts();
    int height =
        mContentInsets.mTop + mContentInsets.mBottom + mBackgroundInsets.mTop + mBackgroundInsets.mBottom;
    // Set once a part has been counted, so a gap is added only between two parts and not above the
    // first.
    bool somethingBefore = false;
    if (!mDialogHeader.empty())
    {
        height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        somethingBefore = true;
    }
    if (!mDialogLines.empty())
    {
        height += somethingBefore ? mSpaceAfterHeader : 0;
        Graphics g;
        g.SetFont(mLinesFont);
        // The 4 matches the 2 pixels Draw leaves at each side of the lines; a different width
        // would wrap the text differently and give a wrong height.
        const int textWidth = width - mContentInsets.mLeft - mContentInsets.mRight - mBackgroundInsets.mLeft -
                              mBackgroundInsets.mRight - 4;
        height += GetWrappedHeight(&g, textWidth, mDialogLines, LinesSpacing());
        somethingBefore = true;
    }
    // In footer mode the footer text is the button's label and takes no line of its own.
    if (!mDialogFooter.empty() && mButtonMode != BUTTONS_FOOTER)
    {
        height += (somethingBefore ? 8 : 0) + mHeaderFont->GetLineSpacing();
        somethingBefore = true;
    }
    if (mYesButton != nullptr)
    {
        // With the default button height of 24 this adds 40 below text, or 32 when the buttons
        // stand alone.
        height += (somethingBefore ? 8 : 0) + mButtonHeight + 8;
    }
    return height;
}

void Dialog::DrawPlainFrame(Graphics* g)
{
    g->SetColor(GetColorOr(COLOR_OUTLINE, Color(255, 255, 255)));
    g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
    g->SetColor(GetColorOr(COLOR_BKG, Color(80, 80, 80)));
    g->FillRect(13, 13, mWidth - 26, mHeight - 26);
    // The half-transparent shadow is two strips, right and bottom. The right one ends at mHeight -
    // 12, where the bottom one begins, so no pixel is darkened twice.
    g->SetColor(Color(0, 0, 0, 128));
    g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
    g->FillRect(24, mHeight - 12, mWidth - 24, 12);
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    if (mComponentImage != nullptr)
    {
        const Rect box(mBackgroundInsets.mLeft, mBackgroundInsets.mTop,
                       mWidth - mBackgroundInsets.mLeft - mBackgroundInsets.mRight,
                       mHeight - mBackgroundInsets.mTop - mBackgroundInsets.mBottom);
        g->DrawNineSlice(box, mComponentImage);
    }
    else
    {
        DrawPlainFrame(g);
    }

    // Coordinates here start at the dialog's own corner, unlike in LayOutButtons, which adds mX
    // and mY because the buttons are placed on the screen.
    int y = mContentInsets.mTop + mBackgroundInsets.mTop;
    if (!mDialogHeader.empty())
    {
        y += mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(COLOR_HEADER));
        WriteCenteredLine(g, y, mDialogHeader);
        // Moves from the header's baseline to the top of the lines. Together with the step before
        // the text this comes to the height less the ascent padding plus the gap, as
        // GetPreferredHeight counts it.
        y += mHeaderFont->GetHeight() - mHeaderFont->GetAscent() + mSpaceAfterHeader;
    }

    g->SetFont(mLinesFont);
    g->SetColor(GetColor(COLOR_LINES));
    const Rect linesRect(mContentInsets.mLeft + mBackgroundInsets.mLeft + 2, y, BodyWidth() - 4, 0);
    y += WriteWrappedText(g, linesRect, mDialogLines, LinesSpacing(), mTextAlign);

    if (!mDialogFooter.empty() && mButtonMode != BUTTONS_FOOTER)
    {
        y += mHeaderFont->GetLineSpacing() + 8;
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(COLOR_FOOTER));
        WriteCenteredLine(g, y, mDialogFooter);
    }
}

void Dialog::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    // Testing the first button is enough, as no mode makes a second without it.
    if (mYesButton != nullptr)
    {
        LayOutButtons();
    }
}

// With the default insets, spacing and padding, a dialog 300 wide at x 0 gives two buttons (252 -
// 8) / 2 = 122 wide, at 24 and 154, the second ending at 276. A single button takes the whole body
// width and ignores the side padding.
void Dialog::LayOutButtons()
{
    const int bottomY = mY + mHeight - mContentInsets.mBottom - mBackgroundInsets.mBottom - mButtonHeight;
    const int left = mX + mBackgroundInsets.mLeft + mContentInsets.mLeft;
    if (mNoButton == nullptr)
    {
        mYesButton->Resize(left, bottomY, BodyWidth(), mButtonHeight);
        return;
    }
    const int buttonWidth = (BodyWidth() - mButtonHorzSpacing - 2 * mButtonSidePadding) / 2;
    const int firstX = left + mButtonSidePadding;
    mYesButton->Resize(firstX, bottomY, buttonWidth, mButtonHeight);
    mNoButton->Resize(firstX + buttonWidth + mButtonHorzSpacing, bottomY, buttonWidth, mButtonHeight);
}

void Dialog::MouseDown(int x, int y, int count)
{
    // Only a single click takes hold; the second press of a double click does not start a drag.
    if (count == 1)
    {
        if (gAppBase != nullptr)
        {
            gAppBase->SetCursorId(CURSOR_HAND);
        }
        mDragging = true;
        mDragMouseX = x;
        mDragMouseY = y;
    }
    Widget::MouseDown(x, y, count);
}

void Dialog::MouseDrag(int x, int y)
{
    if (!mDragging || mWidgetManager == nullptr)
    {
        return;
    }
    // The box may stand out of the screen by up to 8 pixels. If it is wider than the screen
    // allows, the upper limit wins: 320 wide on a screen of 300 is held at -12.
    const int newX = HoldBetween(mX + x - mDragMouseX, -8, mWidgetManager->mScreenWidth - mWidth + 8);
    const int newY = HoldBetween(mY + y - mDragMouseY, -8, mWidgetManager->mScreenHeight - mHeight + 8);
    // The grab point is worked out anew from the old mX, hence before Move. In a free drag it
    // stays the same; once an edge stops the box it follows the mouse. Held at 50 with mX 100 and
    // x -80, the box wants -30, stops at -8, and the grab point becomes 28, so moving back takes
    // effect at once.
    mDragMouseX = HoldBetween(x + mX - newX, 8, mWidth - 9);
    mDragMouseY = HoldBetween(y + mY - newY, 8, mHeight - 9);
    Move(newX, newY);
}

void Dialog::MouseUpAt(int x, int y)
{
    (void)x;
    (void)y;
    if (!mDragging)
    {
        return;
    }
    if (gAppBase != nullptr)
    {
        gAppBase->SetCursorId(CURSOR_POINTER);
    }
    mDragging = false;
}

int Dialog::WaitForResult(bool closeAfter)
{
    TernAppBase* const app = gAppBase;
    if (app == nullptr)
    {
        return mResult;
    }
    // A dialog closed by code inside the wait stays readable until the
    // outermost wait has returned.
    ++app->mDialogWaitDepth;
    bool updated = false;
    // One step runs before the conditions are looked at, even if a result is already there. The
    // loop also ends when the application stops or the dialog has left the manager; without a
    // click the caller then gets kNoResult.
    bool goesOn = app->PumpAndStep(updated);
    while (goesOn && mWidgetManager != nullptr && mResult == kNoResult)
    {
        goesOn = app->PumpAndStep(updated);
    }
    --app->mDialogWaitDepth;
    // Taken before the dialog is closed, so the return value needs nothing from it afterwards.
    const int result = mResult;
    if (closeAfter)
    {
        app->CloseDialogById(mId);
    }
    return result;
}

// A press is only passed on; mResult waits for the click.
void Dialog::OnButtonPressed(int id)
{
    if ((id == ID_YES || id == ID_NO) && mDialogListener != nullptr)
    {
        mDialogListener->OnDialogButtonPressed(mId, id);
    }
}

void Dialog::OnButtonClicked(int id)
{
    if (id != ID_YES && id != ID_NO)
    {
        return;
    }
    // Stored before the listener is told, so a listener that looks at the dialog finds the result
    // in place.
    mResult = id;
    if (mDialogListener != nullptr)
    {
        mDialogListener->OnDialogButtonClicked(mId, id);
    }
}

} // namespace Tern
