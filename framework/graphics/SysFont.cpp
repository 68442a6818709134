/*
 * Makes a GDI font, measures text with it and writes text straight onto a DirectDraw surface. Init
 * creates the handle and stores the ascent and height that DrawString needs to turn a baseline
 * into the top of a text cell. StringWidth and DrawString each borrow a device context, select the
 * font, and put the former object back before they give the context up. Each font object owns its
 * handle: a copy creates another from the description of the first, and the destructor deletes it.
 */
#include "framework/graphics/SysFont.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "framework/app/TernAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/PixelOps.h"
#include "platform/ddraw/DDraw.h"

namespace Tern
{

namespace
{

// GDI takes lengths as int, so a longer text is cut at INT_MAX instead of turning negative in the
// cast.
int TextLength(const std::string& text)
{
    return text.size() > size_t(INT_MAX) ? INT_MAX : static_cast<int>(text.size());
}

// Sums are made in 64 bits and narrowed here: a clip at 2147483000 that is 1000 wide ends at
// INT_MAX rather than wrapping to a negative edge.
int ClampToInt(int64_t value)
{
    return value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : static_cast<int>(value));
}

} // namespace

// The handle has to be null before Init runs, because Init deletes whatever handle it finds.
SysFont::SysFont(TernAppBase* app, const std::string& faceName, int pointSize, int charSet, bool bold,
                 bool italic, bool underline)
    : mHFont(nullptr), mApp(app)
{
    std::memset(&mLogFont, 0, sizeof(mLogFont));
    Init(app, faceName, pointSize, charSet, bold, italic, underline, true);
}

SysFont::SysFont(const SysFont& other) : Font(other), mHFont(nullptr), mApp(other.mApp)
{
    // Read the other's font back as the layer holds it; without a handle fall
    // back to what it was asked for.
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof(logFont));
    // GetObjectA returns the number of bytes it stored, so anything but the full structure counts
    // as a failure.
    if (other.mHFont == nullptr ||
        GetObjectA(other.mHFont, sizeof(logFont), &logFont) != int(sizeof(logFont)))
    {
        logFont = other.mLogFont;
    }
    logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    mLogFont = logFont;
    // A null result is kept. Measuring and drawing then skip the selection and use the font
    // already in the context.
    mHFont = CreateFontIndirectA(&logFont);
    // The metrics are taken over rather than measured again, so copying needs no device context.
    mAscent = other.mAscent;
    mHeight = other.mHeight;
}

SysFont::~SysFont()
{
    if (mHFont != nullptr)
    {
        DeleteObject(mHFont);
    }
}

// With no application this is null, and GetDC then lends the context of the whole screen.
HWND SysFont::GetMeasuringWindow() const
{
    return mApp != nullptr ? mApp->mMainWindow : nullptr;
}

void SysFont::Init(TernAppBase* app, const std::string& faceName, int pointSize, int charSet, bool bold,
                   bool italic, bool underline, bool useDeviceResolution)
{
    mApp = app;
    const HWND window = GetMeasuringWindow();
    const HDC dc = GetDC(window);

    const int resolution = useDeviceResolution && dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    // A point is 1/72 inch, so 12 points at 96 dots per inch give 16 pixels, asked for below as
    // -16.
    const int pixelHeight = MulDiv(pointSize, resolution, 72);
    // A negative height asks for the character (em) height, not the cell.
    const int height = ClampToInt(-int64_t(pixelHeight));
    const int weight = bold ? FW_BOLD : FW_NORMAL;

    std::memset(&mLogFont, 0, sizeof(mLogFont));
    mLogFont.lfHeight = height;
    mLogFont.lfWeight = weight;
    mLogFont.lfItalic = italic ? 1 : 0;
    mLogFont.lfUnderline = underline ? 1 : 0;
    mLogFont.lfCharSet = static_cast<BYTE>(charSet);
    mLogFont.lfOutPrecision = OUT_TT_PRECIS;
    mLogFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    mLogFont.lfQuality = ANTIALIASED_QUALITY;
    mLogFont.lfPitchAndFamily = 0;
    // Copies at most 31 characters; the cleared structure supplies the closing zero for a longer
    // name.
    std::strncpy(mLogFont.lfFaceName, faceName.c_str(), LF_FACESIZE - 1);

    // Init may run again on a live font, so the earlier handle is freed before it is overwritten.
    if (mHFont != nullptr)
    {
        DeleteObject(mHFont);
    }
    mHFont = CreateFontA(height, 0, 0, 0, weight, italic ? 1 : 0, underline ? 1 : 0, 0,
                         static_cast<DWORD>(charSet), OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                         0, faceName.c_str());

    // The font exists by now, but without a context the ascent and height keep their former
    // values.
    if (dc == nullptr)
    {
        return;
    }
    const HGDIOBJ previous = mHFont != nullptr ? SelectObject(dc, mHFont) : nullptr;
    TEXTMETRICA metrics;
    std::memset(&metrics, 0, sizeof(metrics));
    if (GetTextMetricsA(dc, &metrics))
    {
        mAscent = metrics.tmAscent;
        mHeight = metrics.tmHeight;
    }
    // The font must leave the context before the context is released, since a font still selected
    // in one should not be deleted.
    if (previous != nullptr)
    {
        SelectObject(dc, previous);
    }
    ReleaseDC(window, dc);
}

int SysFont::StringWidth(const std::string& text)
{
    if (text.empty())
    {
        return 0;
    }
    const HWND window = GetMeasuringWindow();
    const HDC dc = GetDC(window);
    if (dc == nullptr)
    {
        return 0;
    }
    const HGDIOBJ previous = mHFont != nullptr ? SelectObject(dc, mHFont) : nullptr;
    RECT rect = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing and grows the rectangle to fit the text. It starts at left 0, so
    // its right edge is the width. DT_NOPREFIX keeps an ampersand an ordinary character.
    DrawTextExA(dc, text.data(), TextLength(text), &rect, DT_NOPREFIX | DT_CALCRECT, nullptr);
    if (previous != nullptr)
    {
        SelectObject(dc, previous);
    }
    ReleaseDC(window, dc);
    return rect.right;
}

void SysFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                         const Rect& clip)
{
    if (g == nullptr || text.empty())
    {
        // Nothing to write: keep the caller's lock and the memory copies.
        return;
    }
    DDImage* const image = dynamic_cast<DDImage*>(g->mDestImage);
    if (image == nullptr)
    {
        return;
    }
    IDirectDrawSurface* const surface = image->GetSurface();
    if (surface == nullptr)
    {
        return;
    }

    // The font layer cannot draw on a locked surface.
    const bool wasLocked = image->mLockCount > 0;
    // The lock count is left as it is, so the image still counts the caller's lock while the
    // surface is briefly unlocked.
    if (wasLocked)
    {
        surface->Unlock(nullptr);
    }

    HDC dc = nullptr;
    if (SUCCEEDED(surface->GetDC(&dc)) && dc != nullptr)
    {
        const HGDIOBJ previous = mHFont != nullptr ? SelectObject(dc, mHFont) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        // The clip is used in surface coordinates as given; the translation of the graphics
        // context is added to the text position alone.
        IntersectClipRect(dc, clip.mX, clip.mY, ClampToInt(int64_t(clip.mX) + clip.mWidth),
                          ClampToInt(int64_t(clip.mY) + clip.mHeight));
        SetTextColor(dc, RGB(static_cast<BYTE>(ClampChannel(color.mRed)),
                             static_cast<BYTE>(ClampChannel(color.mGreen)),
                             static_cast<BYTE>(ClampChannel(color.mBlue))));

        // The y given is the baseline; the layer places the cell's top.
        const int textX = TruncToInt(double(static_cast<float>(x) + g->mTransX));
        // With y 100 and an ascent of 12 the top is 89, so the twelve rows above the baseline are
        // 89 to 100.
        const int64_t top = int64_t(y) - mAscent + 1;
        const int textY = TruncToInt(double(static_cast<float>(top) + g->mTransY));
        TextOutA(dc, textX, textY, text.data(), TextLength(text));

        if (previous != nullptr)
        {
            SelectObject(dc, previous);
        }
        surface->ReleaseDC(dc);
        // The surface now differs from the memory copies, so they are dropped. Without a context
        // nothing was drawn and they stay.
        image->DropMemoryCopies();
    }

    if (wasLocked)
    {
        // The caller's lock stays valid, with a fresh description.
        surface->Lock(nullptr, &image->mLockedDesc, DDLOCK_WAIT, nullptr);
    }
}

// The caller owns the result. It has its own handle, so either font can be deleted first.
Font* SysFont::Duplicate() const
{
    return new SysFont(*this);
}

} // namespace Tern
