// Frame presentation: the finished frame from the draw surface (or the
// video-memory back surface) to the screen, with the software cursor drawn
// into it.

#include <cstring>

#include "framework/app/TernAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Rect.h"
#include "platform/win32/Clock.h"
#include "platform/win32/SystemInfo.h"
#include "platform/win32/Window.h"

namespace Tern
{

namespace
{

// A scan-line wait gives up after this long: a beam that never shows is no
// reason to stop presenting.
constexpr DWORD kScanWaitLimitMs = 200;
// Counts failures in a row, as one successful crossing resets mScanWaitFailures. Once it is
// reached, Redraw waits for the vertical blank instead of following scan lines.
constexpr int32_t kScanWaitFailuresBeforeBlank = 3;

DDBLTFX ZeroBltFx()
{
    DDBLTFX fx;
    memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(DDBLTFX);
    return fx;
}

HRESULT Blit(IDirectDrawSurface* dest, RECT& destRect, IDirectDrawSurface* source, RECT& sourceRect)
{
    DDBLTFX fx = ZeroBltFx();
    return dest->Blt(&destRect, source, &sourceRect, DDBLT_WAIT, &fx);
}

} // namespace

bool DDInterface::WaitsForVSync() const
{
    return mApp->mWaitForVSync && !mApp->mSoftVSyncWait;
}

HRESULT DDInterface::WaitForVerticalBlank()
{
    return mDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
}

POINT DDInterface::GetClientOrigin() const
{
    POINT origin = {0, 0};
    if (!ClientToScreen(mHWnd, &origin))
    {
        origin.x = 0;
        origin.y = 0;
    }
    return origin;
}

// Returns false when the display is down, when a 3D error is pending or when the final blit or
// flip fails. A null area presents the full mWidth x mHeight.
bool DDInterface::Redraw(Rect* area)
{
    CritSectLock lock(mCritSect);

    if (!mInitialized)
    {
        return false;
    }
    // From here MoveCursor only records positions. Every later exit has to clear the flag, or the
    // cursor would stop moving between frames.
    mPresenting = true;

    if (mIs3D)
    {
        // A pending 3D error costs this frame: 3D is switched off, and the next Redraw goes on
        // without it.
        if (!gD3DErrorText.empty())
        {
            mPresenting = false;
            mIs3D = false;
            return false;
        }
        mD3DInterface->EndFrame();
    }

    RECT source = {0, 0, mWidth, mHeight};
    if (area != nullptr)
    {
        area->ToRECT(&source);
    }
    const POINT origin = GetClientOrigin();
    // The primary surface is addressed in screen coordinates: with the client origin at x = 100,
    // source 0 to 800 becomes 100 to 900.
    RECT dest = {source.left + origin.x, source.top + origin.y, source.right + origin.x,
                 source.bottom + origin.y};

    HRESULT result = DD_OK;
    const char* operation = "Redraw Windowed";
    if (mWindowed && !mDrawInVideoMemory)
    {
        // One snapshot serves both drawing and restoring, so a mouse move during the frame cannot
        // shift the rectangle that is restored.
        mDrawnCursorX = mCursorX.load();
        mDrawnCursorY = mCursorY.load();
        DrawCursor(mDrawSurface, false);
        if (WaitsForVSync() && mScanWaitFailures < kScanWaitFailuresBeforeBlank)
        {
            result = PresentWindowedSplit(dest, source);
        }
        else
        {
            if (WaitsForVSync())
            {
                WaitForVerticalBlank();
            }
            result = Blit(mPrimarySurface, dest, mDrawSurface, source);
        }
        if (mCursorAreaSaved)
        {
            // What was saved from the frame is what the screen now shows
            // under the cursor, so the cursor thread may move it from there.
            RestoreUnderCursor(mDrawSurface, false);
            mCursorAreaSaved = true;
        }
    }
    else if (mWindowed)
    {
        if (WaitsForVSync())
        {
            WaitForVerticalBlank();
        }
        mDrawnCursorX = mCursorX.load();
        mDrawnCursorY = mCursorY.load();
        DrawCursor(mBackSurface, false);
        result = Blit(mPrimarySurface, dest, mBackSurface, source);
    }
    else if (!mApp->mSystemPopupShown && mApp->mUsePageFlip)
    {
        operation = "Redraw FullScreen Flip";
        if (!mDrawInVideoMemory)
        {
            Blit(mBackSurface, dest, mDrawSurface, source);
        }
        mDrawnCursorX = mCursorX.load();
        mDrawnCursorY = mCursorY.load();
        // The frame was copied to dest, which is in screen coordinates, so the cursor is placed in
        // them too.
        DrawCursor(mBackSurface, true);
        result = mPrimarySurface->Flip(nullptr, DDFLIP_WAIT);
    }
    else
    {
        operation = "Redraw FullScreen Blt";
        result = Blit(mPrimarySurface, dest, mDrawSurface, source);
        // No cursor went out with this frame, so nothing saved matches the
        // screen any more.
        mCursorAreaSaved = false;
    }

    mPresenting = false;
    return !CheckDXError(result, operation);
}

HRESULT DDInterface::PresentWindowedSplit(RECT& dest, RECT& source)
{
    // Positions in screen scan lines; 64 bits, since a window may sit
    // anywhere and scan lines are unsigned.
    const int64_t sourceHeight = int64_t(source.bottom) - source.top;
    int64_t half = mHeight / 2;
    // A partial area may be shorter than half the display. For a source 200 high, half becomes
    // 200, so the first blit takes everything and the second is empty.
    if (half > sourceHeight)
    {
        half = sourceHeight > 0 ? sourceHeight : 0;
    }
    const int64_t split = int64_t(dest.top) + half;
    const int64_t bottom = int64_t(dest.top) + mHeight;
    const int64_t screenHeight = GetSystemMetrics(SM_CYSCREEN);

    bool seenAbove = false;
    bool crossed = false;
    int64_t lastScan = 0;
    DWORD start = GetTickCount();
    for (;;)
    {
        DWORD scan = 0;
        const HRESULT result = mDirectDraw->GetScanLine(&scan);
        if (result == DD_OK)
        {
            lastScan = scan;
            // The beam must first be seen above the split, so that what counts is the moment of
            // crossing and not just any position below it.
            if (split - lastScan > 0 && lastScan < screenHeight)
            {
                seenAbove = true;
            }
            else if (seenAbove)
            {
                crossed = true;
                break;
            }
        }
        else if (result == DDERR_VERTICALBLANKINPROGRESS)
        {
            // The blank after a sighting above the split means the beam went past it between two
            // polls.
            if (seenAbove)
            {
                crossed = true;
                break;
            }
        }
        else
        {
            break;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start >= kScanWaitLimitMs)
        {
            break;
        }
    }

    // Without a crossing the frame still goes out, whole, after a vertical blank.
    if (!crossed)
    {
        ++mScanWaitFailures;
        WaitForVerticalBlank();
        return Blit(mPrimarySurface, dest, mDrawSurface, source);
    }

    mScanWaitFailures = 0;
    const LONG sourceSplit = static_cast<LONG>(source.top + half);
    const LONG destSplit = static_cast<LONG>(split);
    RECT topDest = {dest.left, dest.top, dest.right, destSplit};
    RECT topSource = {source.left, source.top, source.right, sourceSplit};
    Blit(mPrimarySurface, topDest, mDrawSurface, topSource);

    // Until the beam starts a new frame or has passed the window's bottom.
    start = GetTickCount();
    for (;;)
    {
        DWORD scan = 0;
        // A line smaller than lastScan means a new frame has begun. This also ends the wait when
        // the window's bottom lies below the screen and the beam can never reach it.
        if (mDirectDraw->GetScanLine(&scan) == DD_OK &&
            (int64_t(scan) < lastScan || bottom - int64_t(scan) <= 0))
        {
            break;
        }
        // On a timeout the lower part is copied anyway, since the upper one is already on the
        // screen.
        if (GetTickCount() - start >= kScanWaitLimitMs)
        {
            break;
        }
    }

    RECT bottomDest = {dest.left, destSplit, dest.right, dest.bottom};
    RECT bottomSource = {source.left, sourceSplit, source.right, source.bottom};
    return Blit(mPrimarySurface, bottomDest, mDrawSurface, bottomSource);
}

} // namespace Tern
