/*
 * Draws a dialog's button from an image, either as separate cells for the normal, hovered and
 * pressed states or as one image for all of them. Draw leaves everything to ButtonWidget when
 * there is no image; otherwise it paints the box first and the label over it. DrawComponentBox
 * also shifts the Graphics while the button is pressed, and the label relies on that shift.
 */
#include "framework/app/DialogButton.h"

#include "framework/app/TernAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"

namespace Tern
{

namespace
{

const int kDialogButtonColors[2][3] = {{255, 255, 255}, {255, 255, 255}};

} // namespace

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage), mTranslateX(1), mTranslateY(1),
      mTextOffsetX(0), mTextOffsetY(0)
{
    mDoFinger = true;
    SetColors3(kDialogButtonColors, 2);
}

void DialogButton::Draw(Graphics* g)
{
    if (mComponentImage == nullptr)
    {
        ButtonWidget::Draw(g);
        return;
    }
    // An empty label needs no font, and DrawComponentLabel then writes nothing.
    if (mFont == nullptr && !mLabel.empty())
    {
        mFont = new SysFont(gAppBase, "SansSerif", 12, 1, false, false, false);
    }
    const bool pressed = IsButtonDown();
    DrawComponentBox(g, pressed);
    DrawComponentLabel(g);
    if (pressed)
    {
        g->Translate(-1, -1);
    }
}

void DialogButton::DrawComponentBox(Graphics* g, bool pressed)
{
    const Rect box(0, 0, mWidth, mHeight);
    // A normal cell of zero width means the image has no cells.
    if (mNormalRect.mWidth != 0)
    {
        const Rect& cell = pressed ? mDownRect : (mIsOver ? mOverRect : mNormalRect);
        g->DrawNineSlicePart(cell, box, mComponentImage);
        // The shift follows the box here, so only the label moves; without cells it comes first
        // and moves both.
        if (pressed)
        {
            g->Translate(mTranslateX, mTranslateY);
        }
        return;
    }
    if (pressed)
    {
        g->Translate(mTranslateX, mTranslateY);
    }
    g->DrawNineSlice(box, mComponentImage);
}

void DialogButton::DrawComponentLabel(Graphics* g)
{
    g->SetColorizeImages(true);
    g->SetColor(GetColor(mIsOver ? 1 : 0));
    if (mFont != nullptr)
    {
        g->SetFont(mFont);
        const int x = (mWidth - mFont->StringWidth(mLabel)) / 2 + mTextOffsetX;
        const int ascent = mFont->GetAscent();
        // Centres the baseline: height 24, ascent 12 and no padding or offset give (24 + 12 - 2 -
        // 1) / 2 = 16.
        const int y = mTextOffsetY + (mHeight + ascent - ascent / 6 - mFont->GetAscentPadding() - 1) / 2;
        g->DrawString(mLabel, x, y);
    }
    g->SetColorizeImages(false);
}

} // namespace Tern
