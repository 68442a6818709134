/*
 * Supplies the common behaviour of on-screen elements: place, visibility, colours, focus, default
 * input handlers and helpers for drawing text and numbers. A change of look or place marks the
 * widget dirty, and a change of place or visibility also has the WidgetManager look again at what
 * is under the mouse. Button events enter through MouseDown and MouseUp, which split the code and
 * call the button handlers. Positions are relative to the parent, so global conversions walk the
 * mParent chain. Sums are made in 64 bits and clamped by Narrow. Without a manager, the steps that
 * need one are skipped.
 */
#include "framework/app/Widget.h"

#include <cstdint>

#include "framework/app/MouseCode.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "platform/win32/Keyboard.h"

namespace Tern
{

// One setting for all widgets; WriteText and WriteWrappedText lend it to the Graphics for the
// length of a call.
bool Widget::sWriteColoredString = true;

namespace
{

// Clamps instead of wrapping: INT32_MAX plus 10 stays INT32_MAX, so a far-off position does not
// jump to the opposite side.
int Narrow(int64_t value)
{
    if (value > INT32_MAX)
    {
        return INT32_MAX;
    }
    if (value < INT32_MIN)
    {
        return INT32_MIN;
    }
    return static_cast<int>(value);
}

} // namespace

Widget::Widget()
    : mVisible(true), mMouseVisible(true), mDisabled(false), mHasFocus(false), mIsDown(false), mIsOver(false),
      mHasTransparencies(false), mInsetLeft(0), mInsetTop(0), mInsetRight(0), mInsetBottom(0),
      mDoFinger(false), mTabPrev(nullptr), mTabNext(nullptr)
{
}

Widget::~Widget() {}

void Widget::Update()
{
    WidgetContainer::Update();
}

void Widget::OrderChanged() {}

void Widget::SetVisible(bool visible)
{
    if (mVisible == visible)
    {
        return;
    }
    mVisible = visible;
    if (visible)
    {
        // A hidden widget is never drawn, so its dirty flag is still set from
        // the hiding; left set, it would stop the marking of what lies on top
        // of it, and of its parent.
        mDirty = false;
        MarkDirty();
    }
    else
    {
        // The area it leaves has to be painted again by whatever lies beneath.
        WidgetContainer::MarkDirtyFull();
    }
    if (mWidgetManager != nullptr)
    {
        // A widget can appear or vanish under a mouse that is not moving, so no mouse message
        // would correct the hover state.
        mWidgetManager->RefreshMouseOver();
    }
}

void Widget::SetColors4(const int colors[][4], int count)
{
    // The old colours all go, so an index at or beyond count falls back to the default in
    // GetColorOr.
    mColors.clear();
    for (int i = 0; i < count; ++i)
    {
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    }
    MarkDirty();
}

void Widget::SetColors3(const int colors[][3], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
    {
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], 255));
    }
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
    {
        return;
    }
    if (size_t(index) >= mColors.size())
    {
        // Skipped entries become opaque black: setting index 3 on an empty list makes four
        // entries. GetColorOr then returns that black for 0 to 2, not the caller's default.
        mColors.resize(size_t(index) + 1, Color(0, 0, 0, 255));
    }
    mColors[size_t(index)] = color;
    MarkDirty();
}

Color Widget::GetColorOr(int index, const Color& defaultColor) const
{
    if (index < 0 || size_t(index) >= mColors.size())
    {
        return defaultColor;
    }
    return mColors[size_t(index)];
}

const Color& Widget::GetColor(int index) const
{
    // Static, because the function returns a reference that must outlive the call. A reference
    // into mColors holds only until the list is next resized or cleared.
    static const Color sBlack(0, 0, 0, 255);
    if (index < 0 || size_t(index) >= mColors.size())
    {
        return sBlack;
    }
    return mColors[size_t(index)];
}

void Widget::SetDisabled(bool disabled)
{
    if (mDisabled == disabled)
    {
        return;
    }
    mDisabled = disabled;
    if (disabled && mWidgetManager != nullptr)
    {
        mWidgetManager->ForgetWidget(this);
    }
    MarkDirty();
    if (!disabled && mWidgetManager != nullptr)
    {
        // The manager's mouse position is global; Contains wants it in the
        // parent's coordinates, which differ for a widget inside a dialog.
        WidgetManager* const manager = mWidgetManager;
        // The walk starts at the parent, not at this widget, because Contains compares with mX
        // itself. With the mouse at 150 and a dialog at 100, parentX is 50, which is inside a
        // widget at 40 that is 20 wide.
        int64_t parentX = manager->mLastMouseX;
        int64_t parentY = manager->mLastMouseY;
        for (const WidgetContainer* node = mParent; node != nullptr; node = node->mParent)
        {
            parentX -= node->mX;
            parentY -= node->mY;
        }
        if (Contains(Narrow(parentX), Narrow(parentY)))
        {
            // Repeats the last mouse position, so a widget enabled under a still mouse reacts
            // without waiting for a movement.
            manager->MouseMove(manager->mLastMouseX, manager->mLastMouseY);
        }
    }
}

void Widget::ShowFinger(bool on)
{
    if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr)
    {
        mWidgetManager->mApp->ShowFinger(on);
    }
}

void Widget::ResizeRect(const Rect& rect)
{
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::Resize(int x, int y, int width, int height)
{
    if (mX == x && mY == y && mWidth == width && mHeight == height)
    {
        return;
    }
    // The old place has to be marked before the fields change, or its area would no longer be
    // known.
    WidgetContainer::MarkDirtyFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    // Marking the old place set the flag already; cleared, the new place
    // gets its own walk, so widgets lying over it are painted again too.
    mDirty = false;
    MarkDirty();
    if (mWidgetManager != nullptr)
    {
        mWidgetManager->RefreshMouseOver();
    }
}

void Widget::Move(int x, int y)
{
    Resize(x, y, mWidth, mHeight);
}

void Widget::LocalToGlobal(int x, int y, int* globalX, int* globalY) const
{
    int64_t outX = x;
    int64_t outY = y;
    // This walk includes the widget itself: local 5 in a widget at 40 inside a dialog at 100 gives
    // 145. GlobalToLocal subtracts the same chain. Clamping only the final sum lets large offsets
    // of opposite sign cancel out.
    for (const WidgetContainer* node = this; node != nullptr; node = node->mParent)
    {
        outX += node->mX;
        outY += node->mY;
    }
    *globalX = Narrow(outX);
    *globalY = Narrow(outY);
}

void Widget::GlobalToLocal(int x, int y, int* localX, int* localY) const
{
    int64_t outX = x;
    int64_t outY = y;
    for (const WidgetContainer* node = this; node != nullptr; node = node->mParent)
    {
        outX -= node->mX;
        outY -= node->mY;
    }
    *localX = Narrow(outX);
    *localY = Narrow(outY);
}

bool Widget::WantsFocus()
{
    return false;
}

void Widget::DrawOverlay(Graphics* g)
{
    (void)g;
}

void Widget::GotFocus()
{
    mHasFocus = true;
}

void Widget::LostFocus()
{
    mHasFocus = false;
}

void Widget::KeyChar(char c)
{
    (void)c;
}

void Widget::KeyDown(int keyCode)
{
    // Only Tab is handled here, so a subclass with its own KeyDown must call this one to keep Tab
    // working. A missing neighbour leaves the focus where it is.
    if (keyCode != VK_TAB || mWidgetManager == nullptr)
    {
        return;
    }
    Widget* const next = mWidgetManager->mKeyDown[VK_SHIFT] ? mTabPrev : mTabNext;
    if (next != nullptr)
    {
        mWidgetManager->SetFocus(next);
    }
}

void Widget::KeyUp(int keyCode)
{
    (void)keyCode;
}

void Widget::MouseEnter() {}

void Widget::MouseLeave() {}

void Widget::MouseMove(int x, int y)
{
    (void)x;
    (void)y;
}

void Widget::MouseDownButton(int x, int y, int button, int clickCount)
{
    (void)x;
    (void)y;
    (void)button;
    (void)clickCount;
}

void Widget::MouseDown(int x, int y, int count)
{
    const MouseCode code(count);
    MouseDownButton(x, y, code.GetButton(), code.GetClickCount());
}

void Widget::MouseUpButton(int x, int y, int button, int clickCount)
{
    (void)x;
    (void)y;
    (void)button;
    (void)clickCount;
}

void Widget::MouseUp(int x, int y, int count)
{
    // The plain release handler runs first, then the one that is told the button and click count.
    MouseUpAt(x, y);
    const MouseCode code(count);
    MouseUpButton(x, y, code.GetButton(), code.GetClickCount());
}

void Widget::MouseUpAt(int x, int y)
{
    (void)x;
    (void)y;
}

void Widget::MouseDrag(int x, int y)
{
    (void)x;
    (void)y;
}

void Widget::MouseWheel(int delta)
{
    (void)delta;
}

bool Widget::IsPointVisible(int x, int y)
{
    (void)x;
    (void)y;
    // Contains tests only the rectangle; by default each point of it counts as visible.
    return true;
}

// Returns the rectangle that covers both text and shadow, or an empty one without a font. y is the
// baseline, so the top lies one ascent above it.
Rect Widget::WriteCenteredLineWithShadow(Graphics* g, int y, const std::string& text, const Color& color,
                                         const Color& shadowColor, int shadowX, int shadowY)
{
    Font* const font = g->GetFont();
    if (font == nullptr)
    {
        return Rect();
    }
    const int width = font->StringWidth(text);
    // Text wider than the widget sticks out evenly: 120 in a width of 100 starts at -10.
    const int x = Narrow((int64_t(mWidth) - width) / 2);
    // The shadow is drawn first so that the text lies over it. The Graphics is left set to the
    // text colour.
    g->SetColor(shadowColor);
    g->DrawString(text, Narrow(int64_t(x) + shadowX), Narrow(int64_t(y) + shadowY));
    g->SetColor(color);
    g->DrawString(text, x, y);

    const int64_t dx = shadowX;
    const int64_t dy = shadowY;
    // A negative shadow offset moves the edge, and either sign adds to the size. Text 50 wide at x
    // 25 with shadowX -2 gives a left edge of 23 and a width of 52.
    return Rect(Narrow(x + (dx < 0 ? dx : 0)), Narrow(y + (dy < 0 ? dy : 0) - font->GetAscent()),
                Narrow(width + (dx < 0 ? -dx : dx)), Narrow(font->GetHeight() + (dy < 0 ? -dy : dy)));
}

Rect Widget::WriteCenteredLine(Graphics* g, int y, const std::string& text)
{
    Font* const font = g->GetFont();
    if (font == nullptr)
    {
        return Rect();
    }
    const int width = font->StringWidth(text);
    const int x = Narrow((int64_t(mWidth) - width) / 2);
    g->DrawString(text, x, y);
    return Rect(x, Narrow(int64_t(y) - font->GetAscent()), width, font->GetHeight());
}

int Widget::WriteText(Graphics* g, const std::string& text, int x, int y, int width, int justification,
                      bool draw, int start, int length)
{
    // The Graphics is shared with other drawing code, so its own setting is put back after the
    // call.
    const bool saved = g->mWriteColoredString;
    g->mWriteColoredString = sWriteColoredString;
    const int result = g->WriteColoredString(text, x, y, width, justification, draw, start, length);
    g->mWriteColoredString = saved;
    return result;
}

int Widget::WriteWrappedText(Graphics* g, const Rect& rect, const std::string& text, int lineSpacing,
                             int justification)
{
    const bool saved = g->mWriteColoredString;
    g->mWriteColoredString = sWriteColoredString;
    const int result = g->WriteWrapped(rect, text, lineSpacing, justification);
    g->mWriteColoredString = saved;
    return result;
}

int Widget::GetWrappedHeight(Graphics* g, int width, const std::string& text, int lineSpacing)
{
    return g->MeasureWrappedHeight(width, text, lineSpacing);
}

// Zero has one digit and 1000 has four. The number must not be negative, as the loop would stop at
// once; DrawNumber passes the magnitude.
int Widget::CountDigits(int64_t number)
{
    int count = 1;
    while (number >= 10)
    {
        number /= 10;
        ++count;
    }
    return count;
}

void Widget::DrawNumber(Graphics* g, int number, int x, int y, Image* digits, int spacing)
{
    if (g == nullptr || digits == nullptr)
    {
        return;
    }
    // The image is a strip of ten equally wide cells, the digits 0 to 9 from left to right. Only
    // the magnitude is drawn, so -42 shows as 42.
    const int cellWidth = digits->mWidth / 10;
    // In 64 bits: the magnitude of INT32_MIN and 10 to the 10th do not fit
    // in 32.
    const int64_t magnitude = number < 0 ? -int64_t(number) : int64_t(number);
    const int count = CountDigits(magnitude);
    int64_t divisor = 1;
    for (int i = 0; i < count; ++i)
    {
        divisor *= 10;
    }

    int64_t offset = 0;
    for (int i = 0; i < count; ++i)
    {
        // The divisor starts one power too high and is lowered before use. For 407 it goes from
        // 1000 to 100, 10 and 1, giving 4, 0 and 7.
        divisor /= 10;
        const int digit = static_cast<int>((magnitude / divisor) % 10);
        const int cellX = Narrow(int64_t(x) + offset);
        // The clip is set on a copy, so it ends with this digit and the caller's Graphics keeps
        // its own.
        Graphics cell(*g);
        cell.ClipRect(cellX, y, cellWidth, digits->mHeight);
        // The whole strip is shifted left until the wanted cell lies in the clip: for a 7 with
        // cells 12 wide, by 84.
        cell.DrawImage(digits, Narrow(int64_t(cellX) - int64_t(cellWidth) * digit), y);
        offset += int64_t(cellWidth) + spacing;
    }
}

bool Widget::Contains(int x, int y) const
{
    // The right and bottom edges are outside: a widget at 10 that is 5 wide holds 10 to 14, and
    // one of zero width holds nothing.
    return x >= mX && int64_t(x) < int64_t(mX) + mWidth && y >= mY && int64_t(y) < int64_t(mY) + mHeight;
}

// The result is in the parent's coordinates, like mX and mY. A width of 100 with insets of 10 and
// 15 leaves 75; insets larger than the widget give a negative size.
Rect Widget::GetInsetRect() const
{
    return Rect(Narrow(int64_t(mX) + mInsetLeft), Narrow(int64_t(mY) + mInsetTop),
                Narrow(int64_t(mWidth) - mInsetLeft - mInsetRight),
                Narrow(int64_t(mHeight) - mInsetTop - mInsetBottom));
}

} // namespace Tern
