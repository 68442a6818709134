/*
 * Edits a short line of text and turns it into a point in the demo. HandleMessage splits window
 * messages into typed characters, keys and mouse clicks; these change mText or end the dialog
 * through Finish, with true for OK or Return and false for CANCEL or Escape. The text is not
 * checked while typing: ParseSeconds makes seconds of it and JumpTarget makes an update count of
 * those. Drawing and hit testing share the same rectangle methods, so a button is hit where it is
 * drawn.
 */
#include "framework/app/DemoJumpDialog.h"

#include <algorithm>
#include <climits>

#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "platform/win32/Keyboard.h"

namespace Tern
{

namespace
{

constexpr int kEditHeight = 20;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 22;
constexpr int kGap = 10;

bool Inside(const Rect& rect, int x, int y)
{
    return x >= rect.mX && y >= rect.mY && x < rect.mX + rect.mWidth && y < rect.mY + rect.mHeight;
}

} // namespace

DemoJumpDialog::DemoJumpDialog(const std::string& text) : DemoDialog("Jump To Time"), mText(text)
{
    // Holds a preset text to the limit HandleChar keeps for typing.
    if (mText.size() > kMaxText)
    {
        mText.resize(kMaxText);
    }
}

// For "1:30" the colon moves 1 into the total, then 30 is gathered and 1 * 60 + 30 gives 90.
// Characters other than digits and colons are skipped, so "1m30" reads as 130, and a text without
// digits gives 0. Holding both values at INT_MAX after each step keeps the 64-bit products from
// overflowing.
int64_t DemoJumpDialog::ParseSeconds(const std::string& text)
{
    int64_t total = 0;
    int64_t number = 0;
    for (const char character : text)
    {
        if (character == ':')
        {
            total = std::min<int64_t>(total * 60 + number, INT_MAX);
            number = 0;
        }
        else if (character >= '0' && character <= '9')
        {
            number = std::min<int64_t>(number * 10 + (character - '0'), INT_MAX);
        }
    }
    return std::min<int64_t>(total * 60 + number, INT_MAX);
}

int32_t DemoJumpDialog::JumpTarget(int64_t seconds, int32_t endUpdate, int32_t frameTimeMs)
{
    const int64_t frameMs = frameTimeMs > 0 ? frameTimeMs : 1;
    // With 10 ms updates, an end at 10000 and 90 seconds this is 10000 - 91000 / 10 = 900. A time
    // longer than the demo gives a negative target, which is returned as it is.
    const int64_t target = endUpdate - (seconds * 1000 + 1000) / frameMs;
    return target < INT_MIN ? INT_MIN : static_cast<int32_t>(target);
}

int DemoJumpDialog::GetPreferredHeight() const
{
    return kTitleHeight + kGap + kEditHeight + kGap + kButtonHeight + kGap;
}

Rect DemoJumpDialog::GetEditRect() const
{
    return Rect(mRect.mX + kGap, mRect.mY + kTitleHeight + kGap, mRect.mWidth - 2 * kGap, kEditHeight);
}

Rect DemoJumpDialog::GetOkRect() const
{
    const int top = mRect.mY + kTitleHeight + 2 * kGap + kEditHeight;
    // The pair is centred: in a dialog 300 wide OK covers 55 to 145 and CANCEL 155 to 245, leaving
    // 55 on both sides.
    return Rect(mRect.mX + mRect.mWidth / 2 - kGap / 2 - kButtonWidth, top, kButtonWidth, kButtonHeight);
}

Rect DemoJumpDialog::GetCancelRect() const
{
    const Rect ok = GetOkRect();
    return Rect(ok.mX + kButtonWidth + kGap, ok.mY, kButtonWidth, kButtonHeight);
}

void DemoJumpDialog::HandleMessage(const MSG& msg)
{
    if (msg.message == WM_CHAR)
    {
        HandleChar(static_cast<char>(msg.wParam));
    }
    else if (msg.message == WM_KEYDOWN)
    {
        HandleKey(static_cast<int>(msg.wParam));
    }
    else if (msg.message == WM_LBUTTONUP)
    {
        HandleClick(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
    }
}

void DemoJumpDialog::HandleChar(char character)
{
    // Backspace, Return and Escape also arrive as WM_CHAR, with codes below 0x20; dropping them
    // here leaves them to HandleKey alone.
    if (character >= 0x20 && character < 0x7F && mText.size() < kMaxText)
    {
        mText.push_back(character);
    }
}

void DemoJumpDialog::HandleKey(int key)
{
    if (key == VK_BACK && !mText.empty())
    {
        mText.pop_back();
    }
    else if (key == VK_RETURN)
    {
        Finish(true);
    }
    else if (key == VK_ESCAPE)
    {
        Finish(false);
    }
}

void DemoJumpDialog::HandleClick(int x, int y)
{
    if (Inside(GetOkRect(), x, y))
    {
        Finish(true);
    }
    else if (Inside(GetCancelRect(), x, y))
    {
        Finish(false);
    }
}

void DemoJumpDialog::Draw(Graphics* g, Font* font)
{
    DrawFrame(g, font);
    const Rect edit = GetEditRect();
    g->SetColor(Color(255, 255, 255));
    g->FillRect(edit);
    g->SetColor(Color(0, 0, 0));
    g->DrawRect(edit.mX, edit.mY, edit.mWidth - 1, edit.mHeight - 1);
    DrawText(g, font, mText + "_", edit.mX + 4, edit.mY + 2);
    DrawButton(g, font, GetOkRect(), "OK");
    DrawButton(g, font, GetCancelRect(), "CANCEL");
}

void DemoJumpDialog::DrawButton(Graphics* g, Font* font, const Rect& rect, const char* label)
{
    g->SetColor(Color(236, 233, 216));
    g->FillRect(rect);
    g->SetColor(Color(0, 0, 0));
    g->DrawRect(rect.mX, rect.mY, rect.mWidth - 1, rect.mHeight - 1);
    const int width = font != nullptr ? font->StringWidth(label) : 0;
    DrawText(g, font, label, rect.mX + (rect.mWidth - width) / 2, rect.mY + 3);
}

} // namespace Tern
