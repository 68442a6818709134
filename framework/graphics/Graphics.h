#pragma once

#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/Transform.h"

namespace Tern
{

class Font;

enum Justification
{
    Justify_Left = -1,
    Justify_Center = 0,
    Justify_Right = 1,
};

// Everything a draw depends on; the state stack saves and restores it whole.
class GraphicsState
{
public:
    Image* mDestImage; // not owned
    float mTransX;
    float mTransY;
    Rect mClipRect; // destination pixels, translation already applied
    Color mColor;
    Font* mFont; // not owned, may be null
    DrawMode mDrawMode;
    bool mColorizeImages;     // image draws take the colour; otherwise white
    bool mFastStretch;        // nearest-neighbour stretches
    bool mWriteColoredString; // obey "^RRGGBB^" codes in text
    bool mLinearBlend;        // matrix draws sample bilinearly

    void CopyFrom(const GraphicsState* other);
};

// The drawing context. Every draw translates and clips here, in one fixed
// way, and hands already translated coordinates to one slot of the
// destination image, which does the pixel work. Positions are truncated
// toward zero.
class Graphics : public GraphicsState
{
public:
    // Destination of a Graphics made without one: 0 x 0, so everything is
    // clipped away.
    static Image sDefaultImage;

    std::vector<GraphicsState> mStateStack;

    explicit Graphics(Image* destImage = nullptr);
    // Copies the state; the stack starts empty.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // A new copy the caller owns.
    Graphics* CreateCopy() const;

    void PushState();
    void PopState();

    Font* GetFont() const { return mFont; }
    void SetFont(Font* font) { mFont = font; }
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    DrawMode GetDrawMode() const { return mDrawMode; }
    void SetDrawMode(DrawMode mode) { mDrawMode = mode; }
    bool GetColorizeImages() const { return mColorizeImages; }
    void SetColorizeImages(bool colorize) { mColorizeImages = colorize; }
    void SetFastStretch(bool fastStretch) { mFastStretch = fastStretch; }
    void SetLinearBlend(bool linearBlend) { mLinearBlend = linearBlend; }

    void Translate(int dx, int dy);
    // Narrows the clip; it never grows back except through PopState.
    void ClipRect(int x, int y, int width, int height);

    void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect);
    // An outline covering width + 1 by height + 1 pixels.
    void DrawRect(int x, int y, int width, int height);

    // y is the baseline.
    void DrawString(const std::string& text, int x, int y);
    // Draws (or only measures) text[start, start + length) with inline colour
    // codes; a negative length runs to the end. Returns the width.
    int WriteColoredString(const std::string& text, int x, int y, int width, int justification, bool draw,
                           int start = 0, int length = -1);
    // Word-wraps text into rect.mWidth; a line spacing of -1 takes the font's.
    // Returns the height used.
    int WriteWrapped(const Rect& rect, const std::string& text, int lineSpacing, int justification,
                     int* widestOut = nullptr);
    int MeasureWrappedHeight(int width, const std::string& text, int lineSpacing, int* widestOut = nullptr);

    void DrawImage(Image* image, int x, int y);
    void DrawImagePart(Image* image, int x, int y, const Rect& srcRect);
    void DrawImagePartF(Image* image, float x, float y, const Rect& srcRect);
    void DrawImageStretched(Image* image, const Rect& destRect, const Rect& srcRect);
    // The centre is relative to the drawn rectangle's top-left; no source
    // rectangle means the whole image.
    void DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX, float centerY,
                           const Rect* srcRect = nullptr);
    void DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                          const Rect* srcRect = nullptr);
    void DrawImageWithMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y);
    // The source rectangle is centred on (x, y).
    void DrawImageTransformed(Image* image, const Transform& transform, const Rect& srcRect, float x,
                              float y);
    void DrawImageTransformedF(Image* image, const Transform& transform, const Rect& srcRect, float x,
                               float y);
    // Corners kept, edges and centre tiled; the source is cut in thirds.
    void DrawNineSlice(const Rect& destRect, Image* image);
    void DrawNineSlicePart(const Rect& srcRect, const Rect& destRect, Image* image);

private:
    int TranslatedX(int x) const;
    int TranslatedY(int y) const;
    const Color& ImageColor() const;
    bool IsDestDrawnBy3D() const;
    void DrawTransformedImpl(Image* image, const Transform& transform, const Rect& srcRect, float x, float y,
                             bool floatMode);
};

} // namespace Tern
