/*
 * Draws shapes, text and images onto a destination image, using a current state of translation,
 * clip rectangle, colour, font and modes. Drawing calls add the translation to the caller's
 * coordinates, apply the clip or pass it on, and hand the pixels to the destination image or the
 * font. The clip is held in destination pixels, so a later translation does not move it. PushState
 * and PopState save and restore the state, while copies let a method narrow the clip without
 * touching its caller's. Coordinate sums are made in 64 bits or double and saturated to int.
 */
#include "framework/graphics/Graphics.h"

#include <climits>
#include <cstdint>

#include "framework/base/HexDigit.h"
#include "framework/graphics/Font.h"

namespace Tern
{

namespace
{

// Truncation toward zero, saturating instead of leaving the int range (a
// plain cast of an out-of-range float is undefined).
int TruncToInt(double value)
{
    // NaN is the only value that differs from itself. It has to be caught here because both range
    // tests below are false for it.
    if (value != value)
    {
        return 0;
    }
    if (value <= -2147483648.0)
    {
        return INT_MIN;
    }
    if (value >= 2147483647.0)
    {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

// Brings 64-bit coordinate sums back to int by saturating: 2147483647 + 1 stays 2147483647 and
// does not wrap to a negative position.
int ClampToInt(int64_t value)
{
    if (value < INT_MIN)
    {
        return INT_MIN;
    }
    if (value > INT_MAX)
    {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

// Anything that is not a hex digit counts as 0, as colour codes are read.
int HexDigit(char c)
{
    const int value = HexDigitValue(c);
    return value < 0 ? 0 : value;
}

// Reads two characters, so at + 1 must be inside the text. "1F" gives 1 * 16 + 15 = 31, and "G5"
// gives 5 because G counts as 0.
int HexByte(const std::string& text, size_t at)
{
    return HexDigit(text[at]) * 16 + HexDigit(text[at + 1]);
}

// Rounds up for a positive n: 10 over 4 gives 13 / 4 = 3. With n at or below zero the result is
// not positive, so a tiling loop that counts up to it does not run. m must be above zero.
int64_t CeilDiv(int64_t n, int64_t m)
{
    return (n + m - 1) / m;
}

} // namespace

// Shared target for every Graphics made without an image, so that mDestImage need not be tested
// for null before each draw.
Image Graphics::sDefaultImage;

// Copies the state field by field, so a state field added later must be added here too, or copies
// and PopState will not carry it. The image and the font are shared through their pointers, not
// duplicated.
void GraphicsState::CopyFrom(const GraphicsState* other)
{
    mDestImage = other->mDestImage;
    mTransX = other->mTransX;
    mTransY = other->mTransY;
    mClipRect = other->mClipRect;
    mColor = other->mColor;
    mFont = other->mFont;
    mDrawMode = other->mDrawMode;
    mColorizeImages = other->mColorizeImages;
    mFastStretch = other->mFastStretch;
    mWriteColoredString = other->mWriteColoredString;
    mLinearBlend = other->mLinearBlend;
}

Graphics::Graphics(Image* destImage)
{
    mDestImage = destImage != nullptr ? destImage : &sDefaultImage;
    mTransX = 0.0f;
    mTransY = 0.0f;
    // Read from mDestImage, not from the parameter, which may be null. The clip starts as the
    // whole destination.
    mClipRect = Rect(0, 0, mDestImage->mWidth, mDestImage->mHeight);
    mColor = Color(0, 0, 0, 255);
    mFont = nullptr;
    mDrawMode = DrawMode::Normal;
    mColorizeImages = false;
    mFastStretch = false;
    mWriteColoredString = true;
    mLinearBlend = false;
}

// Only the drawing state is taken over. The copy's state stack starts empty, so PopState on it
// cannot undo a push made on the original.
Graphics::Graphics(const Graphics& other) : GraphicsState()
{
    CopyFrom(&other);
}

Graphics::~Graphics() {}

// The caller owns the returned object and must delete it.
Graphics* Graphics::CreateCopy() const
{
    return new Graphics(*this);
}

void Graphics::PushState()
{
    mStateStack.push_back(GraphicsState());
    mStateStack.back().CopyFrom(this);
}

void Graphics::PopState()
{
    // A pop without a matching push leaves the state as it is.
    if (mStateStack.empty())
    {
        return;
    }
    // The copy must come before pop_back, which destroys the saved state.
    CopyFrom(&mStateStack.back());
    mStateStack.pop_back();
}

// The sum is made in double because a float cannot hold every int: 16777217 would already be
// rounded. The result is cut toward zero, so -1 with a translation of 0.5 gives 0.
int Graphics::TranslatedX(int x) const
{
    return TruncToInt(double(x) + double(mTransX));
}

int Graphics::TranslatedY(int y) const
{
    return TruncToInt(double(y) + double(mTransY));
}

// The current colour tints images only while colorizing is on; otherwise white is passed. The
// result refers to live state, so it must not be held across a colour change.
const Color& Graphics::ImageColor() const
{
    return mColorizeImages ? mColor : Color::White;
}

// Float transformed draws onto a destination that the 3D device draws take
// the matrix blit, which keeps their subpixel position. While 3D is off the
// software blits draw every destination.
bool Graphics::IsDestDrawnBy3D() const
{
    return false;
}

// Adds to the translation already in force. The clip rectangle stays where it is.
void Graphics::Translate(int dx, int dy)
{
    mTransX += float(dx);
    mTransY += float(dy);
}

// Takes the rectangle in translated coordinates and intersects it with the present clip, so the
// clip can only shrink. To widen it again, wrap the call in PushState and PopState.
void Graphics::ClipRect(int x, int y, int width, int height)
{
    mClipRect = mClipRect.Intersection(Rect(TranslatedX(x), TranslatedY(y), width, height));
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
    {
        return;
    }
    // The image is called even for an empty result.
    const Rect area = mClipRect.Intersection(Rect(TranslatedX(x), TranslatedY(y), width, height));
    mDestImage->FillRect(area, mColor, mDrawMode);
}

void Graphics::FillRect(const Rect& rect)
{
    FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

// The outline covers one pixel more than the size each way: x 5 with width 10 touches columns 5 to
// 15.
void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
    {
        return;
    }
    const int tx = TranslatedX(x);
    const int ty = TranslatedY(y);
    const int outerWidth = ClampToInt(int64_t(width) + 1);
    const int outerHeight = ClampToInt(int64_t(height) + 1);
    const Rect outline(tx, ty, outerWidth, outerHeight);
    // A fully visible outline goes to the image in one call. Otherwise it is built from four
    // filled strips, each cut by the clip on its own.
    if (mClipRect.Intersection(outline) == outline)
    {
        mDestImage->DrawRect(Rect(tx, ty, width, height), mColor, mDrawMode);
        return;
    }
    const int right = ClampToInt(int64_t(x) + width);
    const int bottom = ClampToInt(int64_t(y) + height);
    const int below = ClampToInt(int64_t(y) + 1);
    // The side strips start one row down and stop one row short, so the corners are not painted
    // twice, which would show with a translucent colour.
    const int innerHeight = ClampToInt(int64_t(height) - 1);
    // These calls take the untranslated coordinates because FillRect adds the translation itself.
    FillRect(x, y, outerWidth, 1);
    FillRect(x, bottom, outerWidth, 1);
    FillRect(x, below, 1, innerHeight);
    FillRect(right, below, 1, innerHeight);
}

void Graphics::DrawString(const std::string& text, int x, int y)
{
    if (mFont == nullptr)
    {
        return;
    }
    mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

// Draws or only measures a stretch of text with inline colour codes, and returns its width. Text
// gathers in piece until a code or the end. "ab^FF0000^cd" draws "ab" in the current colour, then
// "cd" in red, starting after the width of "ab". The last colour stays set after the call, so a
// caller that wants its own back must save it.
int Graphics::WriteColoredString(const std::string& text, int x, int y, int width, int justification,
                                 bool draw, int start, int length)
{
    // Centred and right-aligned text needs its width first. The inner call neither draws nor
    // aligns, so the recursion goes one level deep. With width 100 and 40 measured, x moves by 30
    // for centre and by 60 for right; text that is too wide moves left.
    if (draw && (justification == Justify_Center || justification == Justify_Right))
    {
        const int measured = WriteColoredString(text, x, y, width, Justify_Left, false, start, length);
        const int64_t room = int64_t(width) - measured;
        x = ClampToInt(int64_t(x) + (justification == Justify_Center ? room / 2 : room));
    }

    const size_t size = text.size();
    // A negative start counts as 0 and one past the end as the end. A negative length, or one too
    // long, runs to the end of the text.
    const size_t begin = start < 0 ? 0 : (size_t(start) < size ? size_t(start) : size);
    size_t end = size;
    if (length >= 0 && size_t(length) < size - begin)
    {
        end = begin + size_t(length);
    }

    int64_t offset = 0;
    std::string piece;
    size_t i = begin;
    while (i < end)
    {
        const char c = text[i];
        if (c != '^' || !mWriteColoredString)
        {
            piece.push_back(c);
            ++i;
            continue;
        }
        // "^^" comes first, so a doubled caret near the end is still drawn.
        if (i + 1 < end && text[i + 1] == '^')
        {
            piece.push_back('^');
            i += 2;
            continue;
        }
        // Too short for a whole code, so the rest of the text is dropped. The piece gathered so
        // far is still drawn after the loop.
        if (end - i < 8)
        {
            break;
        }
        const int red = HexByte(text, i + 1);
        const int green = HexByte(text, i + 3);
        const int blue = HexByte(text, i + 5);
        if (draw)
        {
            // The piece is drawn before the colour changes, since it belongs to the old colour.
            // The code carries no alpha, so the current one is kept.
            DrawString(piece, ClampToInt(int64_t(x) + offset), y);
            SetColor(Color(red, green, blue, mColor.mAlpha));
        }
        offset += mFont != nullptr ? mFont->StringWidth(piece) : 0;
        piece.clear();
        i += 8; // caret, six digits and the closing caret, whatever it is
    }
    if (draw)
    {
        DrawString(piece, ClampToInt(int64_t(x) + offset), y);
    }
    return ClampToInt(offset + (mFont != nullptr ? mFont->StringWidth(piece) : 0));
}

// Breaks text into lines at spaces and newlines to fit the rectangle's width, draws them, and
// returns the height used. The rectangle's height is not read, so lines go on below it until the
// clip cuts them. A line spacing of -1 asks for the font's own.
int Graphics::WriteWrapped(const Rect& rect, const std::string& text, int lineSpacing, int justification,
                           int* widestOut)
{
    if (mFont == nullptr)
    {
        if (widestOut != nullptr)
        {
            *widestOut = 0;
        }
        return 0;
    }
    Font* const font = mFont;
    // Colour codes change mColor and must carry over from one line to the next, so the caller's
    // colour is put back only after the last line.
    const Color savedColor = mColor;
    if (lineSpacing == -1)
    {
        lineSpacing = font->GetLineSpacing();
    }

    // y positions here are baselines, so the first line is lowered from the top of the rectangle
    // by the ascent less its padding.
    int64_t baseline = int64_t(rect.mY) + font->GetAscent() - font->GetAscentPadding();
    int widest = 0;
    const auto drawLine = [&](size_t from, size_t to)
    {
        const int lineWidth = WriteColoredString(text, rect.mX, ClampToInt(baseline), rect.mWidth,
                                                 justification, true, int(from), int(to - from));
        if (lineWidth > widest)
        {
            widest = lineWidth;
        }
        baseline += lineSpacing;
    };

    const size_t npos = std::string::npos;
    const size_t size = text.size();
    size_t lineStart = 0;
    size_t lastSpace = npos;
    int64_t lineWidth = 0;
    char previous = 0;
    size_t i = 0;
    while (i < size)
    {
        const size_t charStart = i;
        const char c = text[i];
        if (c == '^' && mWriteColoredString && i + 1 < size)
        {
            if (text[i + 1] != '^')
            {
                // A code cut off by the end of the text ends it here, as the
                // drawing stops there too.
                if (size - i < 8)
                {
                    break;
                }
                // A colour code takes up no width, and previous is left alone, so kerning runs
                // across it as if it were not there.
                i += 8;
                continue;
            }
            ++i; // "^^" measures as one caret
        }
        if (c == ' ')
        {
            lastSpace = i;
        }
        else if (c == '\n')
        {
            lastSpace = i;
            // Making the line too wide forces the wrapping branch below, with the newline as the
            // break position.
            lineWidth = int64_t(rect.mWidth) + 1;
        }
        lineWidth += font->CharWidthKerned(c, previous);
        previous = c;
        // A line that fills the width exactly still fits.
        if (lineWidth <= rect.mWidth)
        {
            ++i;
            continue;
        }

        size_t next;
        if (lastSpace == npos)
        {
            // Always at least one character, so a narrow rectangle still
            // makes progress.
            next = charStart == lineStart ? i + 1 : charStart;
            // With no space to break at, the line ends before the character that did not fit.
            // Using charStart keeps a "^^" pair together.
            drawLine(lineStart, next);
        }
        else
        {
            // The space or newline at the break is not drawn on either line.
            drawLine(lineStart, lastSpace);
            next = lastSpace + 1;
            // After a wrap, further spaces are skipped so that the next line starts with a word.
            // After a newline they are kept as indentation.
            if (text[lastSpace] != '\n')
            {
                while (next < size && text[next] == ' ')
                {
                    ++next;
                }
            }
        }
        // Scanning goes back to the start of the new line, so characters already measured beyond
        // the break are measured again, without kerning against the old line.
        lineStart = next;
        i = next;
        lastSpace = npos;
        lineWidth = 0;
        previous = 0;
    }
    // The last line is drawn even when empty, so an empty text counts as one line and "a\n" as
    // two.
    drawLine(lineStart, size);

    mColor = savedColor;
    if (widestOut != nullptr)
    {
        *widestOut = widest;
    }
    // The baseline has moved on once after the last line, so one spacing is taken off and the
    // descent added. With ascent 10, no padding, descent 3 and spacing 15, two lines give 3 + 40 -
    // 15 = 28.
    return ClampToInt(font->GetDescent() + (baseline - rect.mY) - lineSpacing);
}

// Runs the real wrapping code on a temporary Graphics that takes only the font from this one, so
// this object's colour and state do not change.
int Graphics::MeasureWrappedHeight(int width, const std::string& text, int lineSpacing, int* widestOut)
{
    // The default image's empty clip keeps the pass from drawing anything.
    Graphics measure(nullptr);
    measure.SetFont(mFont);
    return measure.WriteWrapped(Rect(0, 0, width, 0), text, lineSpacing, Justify_Left, widestOut);
}

void Graphics::DrawImage(Image* image, int x, int y)
{
    if (image == nullptr)
    {
        return;
    }
    const int tx = TranslatedX(x);
    const int ty = TranslatedY(y);
    const Rect visible = mClipRect.Intersection(Rect(tx, ty, image->mWidth, image->mHeight));
    if (visible.mWidth < 1 || visible.mHeight < 1)
    {
        return;
    }
    // The part cut off by the clip is skipped in the source as well: an image at x 10 under a clip
    // starting at 15 is read from its column 5.
    const Rect source(ClampToInt(int64_t(visible.mX) - tx), ClampToInt(int64_t(visible.mY) - ty),
                      visible.mWidth, visible.mHeight);
    mDestImage->Blit(image, visible.mX, visible.mY, source, ImageColor(), mDrawMode);
}

void Graphics::DrawImagePart(Image* image, int x, int y, const Rect& srcRect)
{
    if (image == nullptr)
    {
        return;
    }
    // A negative origin would read before the source's first pixel.
    if (srcRect.mX < 0 || srcRect.mY < 0)
    {
        return;
    }
    // A source that reaches past the image is refused whole, not trimmed. The sums are 64-bit so
    // that a huge width cannot wrap round and pass.
    if (int64_t(srcRect.mX) + srcRect.mWidth > image->mWidth ||
        int64_t(srcRect.mY) + srcRect.mHeight > image->mHeight)
    {
        return;
    }
    const int tx = TranslatedX(x);
    const int ty = TranslatedY(y);
    const Rect visible = mClipRect.Intersection(Rect(tx, ty, srcRect.mWidth, srcRect.mHeight));
    if (visible.mWidth < 1 || visible.mHeight < 1)
    {
        return;
    }
    // The same shift as in DrawImage, on top of the part's own origin: a part at column 32 with 5
    // columns clipped is read from 37.
    const Rect source(ClampToInt(int64_t(srcRect.mX) + visible.mX - tx),
                      ClampToInt(int64_t(srcRect.mY) + visible.mY - ty), visible.mWidth, visible.mHeight);
    mDestImage->Blit(image, visible.mX, visible.mY, source, ImageColor(), mDrawMode);
}

// Keeps the fraction of the position and leaves the clipping to the image, which gets the clip
// rectangle with the call.
void Graphics::DrawImagePartF(Image* image, float x, float y, const Rect& srcRect)
{
    if (image == nullptr)
    {
        return;
    }
    mDestImage->BlitF(image, x + mTransX, y + mTransY, srcRect, mClipRect, ImageColor(), mDrawMode);
}

void Graphics::DrawImageStretched(Image* image, const Rect& destRect, const Rect& srcRect)
{
    if (image == nullptr)
    {
        return;
    }
    const Rect dest(TranslatedX(destRect.mX), TranslatedY(destRect.mY), destRect.mWidth, destRect.mHeight);
    // The full destination and the clip are passed separately. Trimming the destination here would
    // change the scale at which the source is read.
    mDestImage->BlitStretched(image, dest, srcRect, mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX, float centerY,
                                 const Rect* srcRect)
{
    if (image == nullptr)
    {
        return;
    }
    // A null source rectangle means the whole image.
    const Rect source = srcRect != nullptr ? *srcRect : Rect(0, 0, image->mWidth, image->mHeight);
    mDestImage->BlitRotated(image, x + mTransX, y + mTransY, source, mClipRect, ImageColor(), mDrawMode,
                            angle, centerX, centerY);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                                const Rect* srcRect)
{
    DrawImageRotatedF(image, float(x), float(y), angle, float(centerX), float(centerY), srcRect);
}

void Graphics::DrawImageWithMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y)
{
    if (image == nullptr)
    {
        return;
    }
    mDestImage->BlitWithMatrix(image, x + mTransX, y + mTransY, matrix, mClipRect, ImageColor(), mDrawMode,
                               srcRect, mLinearBlend);
}

// The int form cuts rotated and plain positions to whole pixels; the F form below passes their
// fractions on. Scaled draws use whole pixels in both.
void Graphics::DrawImageTransformed(Image* image, const Transform& transform, const Rect& srcRect, float x,
                                    float y)
{
    DrawTransformedImpl(image, transform, srcRect, x, y, false);
}

void Graphics::DrawImageTransformedF(Image* image, const Transform& transform, const Rect& srcRect, float x,
                                     float y)
{
    DrawTransformedImpl(image, transform, srcRect, x, y, true);
}

// x and y say where the middle of the source goes, hence the half sizes taken off below. The
// cheapest blit that can show the transform is chosen, with rotation tested before scale.
void Graphics::DrawTransformedImpl(Image* image, const Transform& transform, const Rect& srcRect, float x,
                                   float y, bool floatMode)
{
    const float halfWidth = float(srcRect.mWidth) * 0.5f;
    const float halfHeight = float(srcRect.mHeight) * 0.5f;
    const Transform& t = transform;

    // Simple transforms keep to the cheaper rotate, stretch and plain blits.
    if (!t.mComplex && !(floatMode && IsDestDrawnBy3D()))
    {
        // The scale factors are not looked at on this path, so it relies on mComplex being set for
        // a transform that needs both.
        if (t.mHaveRot)
        {
            // The turning point is given from the source's corner. A source 20 wide with a
            // pre-translation of 4 turns about 10 - 4 = 6.
            const float centerX = halfWidth - t.mPreTransX;
            const float centerY = halfHeight - t.mPreTransY;
            const float px = t.mPostTransX + x - centerX + 0.5f;
            const float py = t.mPostTransY + y - centerY + 0.5f;
            if (floatMode)
            {
                DrawImageRotatedF(image, px, py, t.mRot, centerX, centerY, &srcRect);
            }
            else
            {
                DrawImageRotated(image, TruncToInt(px), TruncToInt(py), t.mRot, TruncToInt(centerX),
                                 TruncToInt(centerY), &srcRect);
            }
            return;
        }
        if (t.mHaveScale)
        {
            // The destination grows around its middle: a source 10 wide at scale 2 and x 50, with
            // no translation, covers 40 to 60.
            const float scaledHalfWidth = halfWidth * t.mScaleX;
            const float scaledHalfHeight = halfHeight * t.mScaleY;
            const Rect dest(TruncToInt(t.mPostTransX + x - scaledHalfWidth),
                            TruncToInt(t.mPostTransY + y - scaledHalfHeight),
                            TruncToInt(2.0f * scaledHalfWidth), TruncToInt(2.0f * scaledHalfHeight));
            DrawImageStretched(image, dest, srcRect);
            return;
        }
        // The added half makes the later truncation round to the nearest pixel for positive
        // positions: 7.6 becomes 8.1 and then 8.
        const float px = t.mPostTransX + t.mPreTransX + x - halfWidth + 0.5f;
        const float py = t.mPostTransY + t.mPreTransY + y - halfHeight + 0.5f;
        if (floatMode)
        {
            DrawImagePartF(image, px, py, srcRect);
        }
        else
        {
            DrawImagePart(image, TruncToInt(px), TruncToInt(py), srcRect);
        }
        return;
    }

    // GetMatrix rebuilds a dirty cache, so work on a copy of the caller's.
    Transform full = transform;
    DrawImageWithMatrix(image, full.GetMatrix(), srcRect, x, y);
}

void Graphics::DrawNineSlice(const Rect& destRect, Image* image)
{
    if (image == nullptr)
    {
        return;
    }
    DrawNineSlicePart(Rect(0, 0, image->mWidth, image->mHeight), destRect, image);
}

// Fills a rectangle from a source cut three by three: the corners are drawn once at their own
// size, while the edges and the centre are repeated, not stretched.
void Graphics::DrawNineSlicePart(const Rect& srcRect, const Rect& destRect, Image* image)
{
    // An empty source has no middle to tile by (it would divide by zero).
    if (image == nullptr || srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
    {
        return;
    }
    const int64_t sx = srcRect.mX;
    const int64_t sy = srcRect.mY;
    const int64_t dx = destRect.mX;
    const int64_t dy = destRect.mY;
    const int64_t dw = destRect.mWidth;
    const int64_t dh = destRect.mHeight;
    const int cw = srcRect.mWidth / 3;
    const int ch = srcRect.mHeight / 3;
    // The middle takes what the thirds leave over: a width of 10 splits into 3, 4 and 3. It is at
    // least 1 for any source let through above, so the tile counts never divide by zero.
    const int mw = srcRect.mWidth - 2 * cw;
    const int mh = srcRect.mHeight - 2 * ch;
    const int srcRight = ClampToInt(sx + cw + mw);
    const int srcBottom = ClampToInt(sy + ch + mh);
    const int srcMidX = ClampToInt(sx + cw);
    const int srcMidY = ClampToInt(sy + ch);
    const int destRight = ClampToInt(dx + dw - cw);
    const int destBottom = ClampToInt(dy + dh - ch);

    DrawImagePart(image, destRect.mX, destRect.mY, Rect(srcRect.mX, srcRect.mY, cw, ch));
    DrawImagePart(image, destRight, destRect.mY, Rect(srcRight, srcRect.mY, cw, ch));
    DrawImagePart(image, destRect.mX, destBottom, Rect(srcRect.mX, srcBottom, cw, ch));
    DrawImagePart(image, destRight, destBottom, Rect(srcRight, srcBottom, cw, ch));

    const int64_t midWidth = dw - 2 * int64_t(cw);
    const int64_t midHeight = dh - 2 * int64_t(ch);
    // Rounded up so that no gap is left: 45 pixels of middle with tiles of 4 need 12, and the clip
    // cuts the last one. A destination narrower than its two corners gives no tiles.
    const int64_t across = CeilDiv(midWidth, mw);
    const int64_t down = CeilDiv(midHeight, mh);

    // Each band works on its own copy, because a clip can only shrink and this object's clip must
    // stay as it was for the bands that follow.
    Graphics edges(*this);
    edges.ClipRect(ClampToInt(dx + cw), destRect.mY, ClampToInt(midWidth), destRect.mHeight);
    for (int64_t i = 0; i < across; ++i)
    {
        const int tileX = ClampToInt(dx + cw + i * mw);
        edges.DrawImagePart(image, tileX, destRect.mY, Rect(srcMidX, srcRect.mY, mw, ch));
        edges.DrawImagePart(image, tileX, destBottom, Rect(srcMidX, srcBottom, mw, ch));
    }

    Graphics sides(*this);
    // The clip covers only the rows between the corners, so the last tile cannot run over the
    // bottom ones.
    sides.ClipRect(destRect.mX, ClampToInt(dy + ch), destRect.mWidth, ClampToInt(midHeight));
    for (int64_t j = 0; j < down; ++j)
    {
        const int tileY = ClampToInt(dy + ch + j * mh);
        sides.DrawImagePart(image, destRect.mX, tileY, Rect(srcRect.mX, srcMidY, cw, mh));
        sides.DrawImagePart(image, destRight, tileY, Rect(srcRight, srcMidY, cw, mh));
    }

    Graphics centre(*this);
    // Clipped on all four sides, since the centre tiles may run over both to the right and below.
    centre.ClipRect(ClampToInt(dx + cw), ClampToInt(dy + ch), ClampToInt(midWidth), ClampToInt(midHeight));
    for (int64_t i = 0; i < across; ++i)
    {
        const int tileX = ClampToInt(dx + cw + i * mw);
        for (int64_t j = 0; j < down; ++j)
        {
            const int tileY = ClampToInt(dy + ch + j * mh);
            centre.DrawImagePart(image, tileX, tileY, Rect(srcMidX, srcMidY, mw, mh));
        }
    }
}

} // namespace Tern
