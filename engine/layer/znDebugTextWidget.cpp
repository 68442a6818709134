/*
 * Paints a line of debug text into an image strip and draws that strip at 0, 0. UpdateF repaints
 * it from mText while the widget is shown, and Draw only copies the result. Font and strip are
 * made on demand.
 */
#include "engine/layer/znDebugTextWidget.h"

#include "framework/app/TernAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"

znDebugTextWidget::znDebugTextWidget()
{
    mMouseVisible = false;
}

znDebugTextWidget::~znDebugTextWidget()
{
    Free();
}

void znDebugTextWidget::Free()
{
    // Clearing the pointers lets both Term and the destructor call this, and lets MakeStrip start
    // afresh.
    delete mImage;
    mImage = nullptr;
    delete mFont;
    mFont = nullptr;
}

// The strip is a surface image of the display, so it needs one.
bool znDebugTextWidget::MakeStrip()
{
    if (Tern::gAppBase == nullptr || Tern::gAppBase->mDDInterface == nullptr)
    {
        return false;
    }
    if (mFont == nullptr)
    {
        mFont = new Tern::SysFont(Tern::gAppBase, "Tahoma", 8);
    }
    if (mImage == nullptr)
    {
        mImage = new Tern::DDImage(Tern::gAppBase->mDDInterface);
        // The height comes from the font, which therefore has to be made first.
        mImage->CreateBlank(STRIP_WIDTH, mFont->GetHeight() + 1);
    }
    return true;
}

void znDebugTextWidget::UpdateF(float fraction)
{
    (void)fraction;
    if (!mShow || !MakeStrip())
    {
        return;
    }
    Tern::Graphics g(mImage);
    g.SetColor(Tern::Color::White);
    g.FillRect(0, 0, mImage->mWidth, mImage->mHeight);
    g.SetFont(mFont);
    g.SetColor(Tern::Color::Black);
    g.DrawString(mText, 2, mFont->GetAscent());
    MarkDirty();
}

void znDebugTextWidget::Draw(Tern::Graphics* g)
{
    // The image is still null before the first successful update and after Free.
    if (mShow && mImage != nullptr)
    {
        g->DrawImage(mImage, 0, 0);
    }
}
