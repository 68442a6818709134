/*
 * Turns mouse events into listener calls and redraw requests, and paints the button from its
 * current state. The mouse handlers and Update share mOverAlpha: entering and leaving set its
 * starting value, Update moves it a step at a time, and DrawIdleImages blends the over image with
 * it. Draw settles the font first, then the pressed look, then the picture or frame, and puts the
 * label on top.
 */
#include "framework/app/ButtonWidget.h"

#include "framework/app/ButtonListener.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/SysFont.h"

namespace Tern
{

namespace
{

// Row 0 colours the label normally, row 1 while the pointer is over it.
const int kDefaultButtonColors[2][3] = {{0, 0, 0}, {0, 0, 0}};

const Color kFaceGrey(212, 212, 212);
const Color kShadeGrey(132, 132, 132);

// The bevel of an imageless button, one rectangle a row: each figure is a
// base plus a factor of the button's width (x, w) or height (y, h).
struct BevelRect
{
    int colour; // 0 black, 1 white, 2 grey
    int x, xw;
    int y, yh;
    int w, ww;
    int h, hh;
};

// Dark edges at the top and left make the face look sunken; kRaisedBevel has the light there
// instead. DrawPlainFrame reads exactly six rows from either table.
const BevelRect kPressedBevel[] = {
    {0, 0, 0, 0, 0, -1, 1, 1, 0}, // black (0, 0, w - 1, 1)
    {0, 0, 0, 0, 0, 1, 0, -1, 1}, // black (0, 0, 1, h - 1)
    {1, 0, 0, -1, 1, 0, 1, 1, 0}, // white (0, h - 1, w, 1)
    {1, -1, 1, 0, 0, 1, 0, 0, 1}, // white (w - 1, 0, 1, h)
    {2, 1, 0, 1, 0, -3, 1, 1, 0}, // grey (1, 1, w - 3, 1)
    {2, 1, 0, 1, 0, 1, 0, -3, 1}, // grey (1, 1, 1, h - 3)
};
const BevelRect kRaisedBevel[] = {
    {1, 0, 0, 0, 0, -1, 1, 1, 0},  // white (0, 0, w - 1, 1)
    {1, 0, 0, 0, 0, 1, 0, -1, 1},  // white (0, 0, 1, h - 1)
    {0, 0, 0, -1, 1, 0, 1, 1, 0},  // black (0, h - 1, w, 1)
    {0, -1, 1, 0, 0, 1, 0, 0, 1},  // black (w - 1, 0, 1, h)
    {2, 1, 0, -2, 1, -2, 1, 1, 0}, // grey (1, h - 2, w - 2, 1)
    {2, -2, 1, 1, 0, 1, 0, -2, 1}, // grey (w - 2, 1, 1, h - 2)
};

Color BevelColour(int colour)
{
    // The index is not checked, so the colour column of the bevel tables must stay within 0 to 2.
    const Color colours[] = {Color(0, 0, 0), Color(255, 255, 255), kShadeGrey};
    return colours[colour];
}

} // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener)
    : mId(id), mLabelJustify(BUTTON_LABEL_CENTER), mFont(nullptr), mButtonImage(nullptr), mOverImage(nullptr),
      mDownImage(nullptr), mDisabledImage(nullptr), mInverted(false), mBtnNoDraw(false), mFrameNoDraw(false),
      mButtonListener(listener), mOverAlpha(0.0), mOverAlphaSpeed(0.0), mOverAlphaFadeInSpeed(0.0)
{
    mHasAlpha = true;
    SetColors3(kDefaultButtonColors, 2);
}

ButtonWidget::~ButtonWidget()
{
    delete mFont;
}

void ButtonWidget::SetFont(Font* font)
{
    // The font passed may be the one held.
    Font* const copy = font != nullptr ? font->Duplicate() : nullptr;
    delete mFont;
    mFont = copy;
}

bool ButtonWidget::IsButtonDown() const
{
    // Dragging the pointer off a held button ends the pressed look although mIsDown is still set;
    // dragging back restores it.
    return mIsDown && mIsOver && !mDisabled;
}

bool ButtonWidget::HaveButtonImage(const Image* image, const Rect& cell)
{
    return image != nullptr || cell.mWidth != 0;
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& cell, int x, int y)
{
    // A cell wins over the separate image. If a cell is set but mButtonImage is null, nothing is
    // drawn, even when image is not null.
    if (cell.mWidth != 0)
    {
        if (mButtonImage != nullptr)
        {
            g->DrawImagePart(mButtonImage, x, y, cell);
        }
    }
    else if (image != nullptr)
    {
        g->DrawImage(image, x, y);
    }
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    if (HaveButtonImage(mDisabledImage, mDisabledRect))
    {
        MarkDirty();
    }
}

void ButtonWidget::MarkDirtyForHover()
{
    // A held button counts too, because crossing its edge changes IsButtonDown and with it the
    // pressed look.
    if (mIsDown || HaveButtonImage(mOverImage, mOverRect) || GetColor(1) != GetColor(0))
    {
        MarkDirty();
    }
}

void ButtonWidget::MouseEnter()
{
    // With no fade-in, what is left of an unfinished fade-out is dropped; otherwise DrawIdleImages
    // would keep blending the over image at that partial opacity instead of drawing it in full.
    if (mOverAlphaFadeInSpeed == 0.0 && mOverAlpha > 0.0)
    {
        mOverAlpha = 0.0;
    }
    MarkDirtyForHover();
    if (mButtonListener != nullptr)
    {
        mButtonListener->OnButtonEnter(mId);
    }
}

void ButtonWidget::MouseLeave()
{
    // Without a fade-out speed the over image vanishes at once. With one, an opacity of 0 means no
    // fade-in was running, so it starts from 1 to have something to fade; a partial fade-in fades
    // back from where it stood.
    if (mOverAlphaSpeed == 0.0 && mOverAlpha > 0.0)
    {
        mOverAlpha = 0.0;
    }
    else if (mOverAlphaSpeed > 0.0 && mOverAlpha == 0.0)
    {
        mOverAlpha = 1.0;
    }
    MarkDirtyForHover();
    if (mButtonListener != nullptr)
    {
        mButtonListener->OnButtonLeave(mId);
    }
}

void ButtonWidget::MouseMove(int x, int y)
{
    if (mButtonListener != nullptr)
    {
        mButtonListener->OnButtonMouseMove(mId, x, y);
    }
}

void ButtonWidget::MouseDown(int x, int y, int count)
{
    Widget::MouseDown(x, y, count);
    if (mButtonListener != nullptr)
    {
        mButtonListener->OnButtonPressedCount(mId, count);
    }
    MarkDirty();
}

void ButtonWidget::MouseUpAt(int x, int y)
{
    (void)x;
    (void)y;
    // A release counts as a click only over the button and with the application in focus. A button
    // without a widget manager reports no clicks.
    const bool appHasFocus = mWidgetManager != nullptr && mWidgetManager->mHasFocus;
    if (mIsOver && appHasFocus && mButtonListener != nullptr)
    {
        mButtonListener->OnButtonClicked(mId);
    }
    MarkDirty();
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver && mButtonListener != nullptr)
    {
        mButtonListener->OnButtonHeldTick(mId);
    }
    // Fading out waits until the button is neither hovered nor held, so dragging off while holding
    // keeps the opacity.
    if (!mIsOver && !mIsDown && mOverAlpha > 0.0)
    {
        FadeOverAlpha();
        MarkDirty();
        return;
    }
    if (mIsOver && mOverAlphaFadeInSpeed > 0.0 && mOverAlpha < 1.0)
    {
        // A speed of 0.3 gives 0.3, 0.6, 0.9 and then 1.2, which is capped at 1.
        mOverAlpha += mOverAlphaFadeInSpeed;
        if (mOverAlpha > 1.0)
        {
            mOverAlpha = 1.0;
        }
        MarkDirty();
    }
}

void ButtonWidget::FadeOverAlpha()
{
    // Without this jump to 0 a speed of 0 would leave the opacity positive, and Update would ask
    // for a redraw every time.
    if (mOverAlphaSpeed <= 0.0)
    {
        mOverAlpha = 0.0;
        return;
    }
    mOverAlpha -= mOverAlphaSpeed;
    if (mOverAlpha < 0.0)
    {
        mOverAlpha = 0.0;
    }
}

void ButtonWidget::EnsureDefaultFont()
{
    // Created on first need; an empty label needs no font, and GetLabelPosition accepts a null
    // one.
    if (mFont == nullptr && !mLabel.empty())
    {
        mFont = new SysFont(gAppBase, "SansSerif", 10, 0, false, false, false);
    }
}

void ButtonWidget::GetLabelPosition(int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (mFont == nullptr)
    {
        return;
    }
    // Centring a 41 wide label in a width of 100 gives x = 29. A label wider than the button gets
    // a negative x and sticks out on both sides.
    const int labelWidth = mFont->StringWidth(mLabel);
    if (mLabelJustify == BUTTON_LABEL_CENTER)
    {
        *x = (mWidth - labelWidth) / 2;
    }
    else if (mLabelJustify == BUTTON_LABEL_RIGHT)
    {
        *x = mWidth - labelWidth;
    }
    // The ascent, less a sixth of it, moves y below the middle: height 30 and ascent 12 give (30 +
    // 12 - 2 - 1) / 2 = 19.
    const int ascent = mFont->GetAscent();
    *y = (mHeight + ascent - ascent / 6 - 1) / 2;
}

bool ButtonWidget::IsPressedLook() const
{
    // The inequality flips the look when mInverted is set: such a button looks pressed at rest and
    // raised while held.
    return IsButtonDown() != mInverted;
}

void ButtonWidget::DrawPressedImages(Graphics* g)
{
    // Without a down image, the over or normal one is shifted by one pixel to suggest the press.
    if (HaveButtonImage(mDownImage, mDownRect))
    {
        DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
    }
    else if (HaveButtonImage(mOverImage, mOverRect))
    {
        DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
    }
    else
    {
        DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
    }
}

void ButtonWidget::DrawIdleImages(Graphics* g)
{
    const bool haveOver = HaveButtonImage(mOverImage, mOverRect);
    // The disabled image is tested first so that hovering or a running fade cannot replace it.
    if (mDisabled && HaveButtonImage(mDisabledImage, mDisabledRect))
    {
        DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
    }
    else if (mOverAlpha > 0.0 && haveOver)
    {
        // The normal image goes underneath and the over image is blended on top; an opacity of 0.5
        // becomes alpha 127. Colorizing is switched off afterwards so that later images are not
        // tinted.
        DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
        g->SetColorizeImages(false);
    }
    else if ((mIsOver || mIsDown) && haveOver)
    {
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
    }
    else
    {
        DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
    }
}

void ButtonWidget::DrawPlainFrame(Graphics* g, bool pressed)
{
    g->SetColor(kFaceGrey);
    g->FillRect(0, 0, mWidth, mHeight);
    const BevelRect* const bevel = pressed ? kPressedBevel : kRaisedBevel;
    for (int i = 0; i < 6; ++i)
    {
        const BevelRect& r = bevel[i];
        g->SetColor(BevelColour(r.colour));
        // For a width of 80, a base of -1 with factor 1 gives x = 79, the last column.
        g->FillRect(r.x + r.xw * mWidth, r.y + r.yh * mHeight, r.w + r.ww * mWidth, r.h + r.hh * mHeight);
    }
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mBtnNoDraw)
    {
        return;
    }
    // Must precede GetLabelPosition, which measures the label with mFont.
    EnsureDefaultFont();
    const bool pressed = IsPressedLook();
    int labelX = 0;
    int labelY = 0;
    GetLabelPosition(&labelX, &labelY);
    g->SetFont(mFont);

    // An over or disabled image alone does not count: the button then gets the plain frame.
    const bool imagesMode = mButtonImage != nullptr || mDownImage != nullptr;
    if (imagesMode)
    {
        if (pressed)
        {
            DrawPressedImages(g);
        }
        else
        {
            DrawIdleImages(g);
        }
    }
    else if (!mFrameNoDraw)
    {
        DrawPlainFrame(g, pressed);
    }

    Color labelColor = GetColor(mIsOver ? 1 : 0);
    if (pressed)
    {
        // A plain pressed button has a black label whatever its colours.
        labelColor = imagesMode ? GetColor(1) : Color(0, 0, 0);
        // The label moves with the press, by the same pixel as the shifted images.
        ++labelX;
        ++labelY;
    }
    g->SetColor(labelColor);
    g->DrawString(mLabel, labelX, labelY);
}

} // namespace Tern
