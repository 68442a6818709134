#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/WidgetContainer.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

class Graphics;
class Image;

// A visible node of the widget tree: state, a colour table, a hit-test inset
// and tab neighbours, with empty input callbacks for subclasses to fill.
class Widget : public WidgetContainer
{
public:
    bool mVisible;
    bool mMouseVisible; // takes part in hit testing
    bool mDisabled;
    bool mHasFocus;
    bool mIsDown; // a mouse button went down on it and is still held
    bool mIsOver;
    bool mHasTransparencies;
    std::vector<Color> mColors; // meaning per index belongs to the subclass
    int mInsetLeft;
    int mInsetTop;
    int mInsetRight;
    int mInsetBottom;
    bool mDoFinger;   // show the hand cursor while the mouse is over it
    Widget* mTabPrev; // not owned
    Widget* mTabNext; // not owned

    // Whether WriteText and WriteWrappedText obey colour codes; shared by
    // every widget.
    static bool sWriteColoredString;

    Widget();
    ~Widget() override;

    void Update() override;

    virtual void OrderChanged();
    virtual void SetVisible(bool visible);
    // Rows of red, green, blue, alpha.
    virtual void SetColors4(const int colors[][4], int count);
    // Rows of red, green, blue; alpha 255.
    virtual void SetColors3(const int colors[][3], int count);
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColorOr(int index, const Color& defaultColor) const;
    // Opaque black past the end of the table.
    virtual const Color& GetColor(int index) const;
    virtual void SetDisabled(bool disabled);
    virtual void ShowFinger(bool on);
    virtual void ResizeRect(const Rect& rect);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y);
    virtual void LocalToGlobal(int x, int y, int* globalX, int* globalY) const;
    virtual void GlobalToLocal(int x, int y, int* localX, int* localY) const;
    virtual bool WantsFocus();
    virtual void DrawOverlay(Graphics* g);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char c);
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int keyCode);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    // button: a MouseCode::Button; clickCount 2 for a double click.
    virtual void MouseDownButton(int x, int y, int button, int clickCount);
    // count: a MouseCode, split into button and click count for
    // MouseDownButton; MouseUp does the same for MouseUpButton.
    virtual void MouseDown(int x, int y, int count);
    virtual void MouseUpButton(int x, int y, int button, int clickCount);
    virtual void MouseUp(int x, int y, int count);
    virtual void MouseUpAt(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(int delta);
    // x, y in widget coordinates.
    virtual bool IsPointVisible(int x, int y);
    // y is the baseline. Returns the rectangle covered, shadow included.
    virtual Rect WriteCenteredLineWithShadow(Graphics* g, int y, const std::string& text, const Color& color,
                                             const Color& shadowColor, int shadowX, int shadowY);
    virtual Rect WriteCenteredLine(Graphics* g, int y, const std::string& text);
    virtual int WriteText(Graphics* g, const std::string& text, int x, int y, int width, int justification,
                          bool draw, int start, int length);
    virtual int WriteWrappedText(Graphics* g, const Rect& rect, const std::string& text, int lineSpacing,
                                 int justification);
    virtual int GetWrappedHeight(Graphics* g, int width, const std::string& text, int lineSpacing);
    // 0 and negative numbers count 1.
    virtual int CountDigits(int64_t number);
    // digits: one strip of ten equal cells, 0 to 9 from the left. The strip
    // has no minus sign, so a negative number shows its absolute value.
    virtual void DrawNumber(Graphics* g, int number, int x, int y, Image* digits, int spacing);
    // x, y in parent coordinates.
    virtual bool Contains(int x, int y) const;
    // The hit-test area: the rectangle less the insets.
    virtual Rect GetInsetRect() const;
};

} // namespace Tern
