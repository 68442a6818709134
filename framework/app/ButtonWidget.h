#pragma once

#include <string>

#include "framework/app/Widget.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

class ButtonListener;
class Font;
class Graphics;
class Image;

// A push button: a label, an optional font and up to four images, or a grey
// bevelled box without images. What happens to it goes to its listener.
class ButtonWidget : public Widget
{
public:
    enum
    {
        BUTTON_LABEL_CENTER = 0,
        BUTTON_LABEL_RIGHT = 1,
        BUTTON_LABEL_LEFT = -1 // any other value too
    };

    int mId;
    std::string mLabel;
    int mLabelJustify;
    Font* mFont; // owned
    // Not owned.
    Image* mButtonImage;
    Image* mOverImage;
    Image* mDownImage;
    Image* mDisabledImage;
    // A width other than 0 names a cell of mButtonImage drawn in place of
    // the matching separate image.
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    bool mInverted;
    bool mBtnNoDraw;
    bool mFrameNoDraw;
    ButtonListener* mButtonListener; // not owned
    // The over image's opacity (0 to 1) and its change per update.
    double mOverAlpha;
    double mOverAlphaSpeed;
    double mOverAlphaFadeInSpeed;

    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int count) override;
    void MouseUpAt(int x, int y) override;

    virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& cell, int x, int y);
    // Keeps a copy; the caller keeps its own font.
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown() const;

    static bool HaveButtonImage(const Image* image, const Rect& cell);

protected:
    void EnsureDefaultFont();
    // The label's top-left in button coordinates.
    void GetLabelPosition(int* x, int* y);
    // Dirtied on entering or leaving when the look changes with hovering.
    void MarkDirtyForHover();

private:
    bool IsPressedLook() const;
    void DrawPressedImages(Graphics* g);
    void DrawIdleImages(Graphics* g);
    void DrawPlainFrame(Graphics* g, bool pressed);
    void FadeOverAlpha();
};

} // namespace Tern
