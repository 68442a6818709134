/*
 * Gives the demo player's boxes their common placing and frame. Place must run before DrawFrame,
 * which draws at the stored rectangle and returns where the derived box can start its content.
 */
#include "framework/app/DemoDialog.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Tern
{

void DemoDialog::Place(int screenWidth, int screenHeight)
{
    const int height = GetPreferredHeight();
    // On an 800 by 600 screen a box 100 high lands at 240, 250.
    mRect = Rect((screenWidth - kWidth) / 2, (screenHeight - height) / 2, kWidth, height);
}

int DemoDialog::DrawFrame(Graphics* g, Font* font)
{
    g->SetColor(Color(212, 208, 200));
    g->FillRect(mRect);
    g->SetColor(Color(10, 36, 106));
    g->FillRect(mRect.mX, mRect.mY, mRect.mWidth, kTitleHeight);
    g->SetColor(Color(0, 0, 0));
    g->DrawRect(mRect.mX, mRect.mY, mRect.mWidth - 1, mRect.mHeight - 1);
    g->SetColor(Color(255, 255, 255));
    DrawText(g, font, mTitle, mRect.mX + 6, mRect.mY + 2);
    return mRect.mY + kTitleHeight + 4;
}

void DemoDialog::DrawText(Graphics* g, Font* font, const std::string& text, int x, int top)
{
    // Without a font only the text is left out; the frame is still drawn.
    if (font == nullptr)
    {
        return;
    }
    g->SetFont(font);
    // Callers give the top of the text, and the ascent moves it down to the baseline.
    g->DrawString(text, x, top + font->GetAscent());
}

} // namespace Tern
