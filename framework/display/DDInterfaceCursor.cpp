// The software cursor: drawn into each presented frame, and moved on the
// screen between frames by the cursor thread through two 64 x 64 save areas.

#include <cstring>

#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "platform/win32/Window.h"

namespace Tern
{

namespace
{

int Max(int a, int b)
{
    return a > b ? a : b;
}

int Min(int a, int b)
{
    return a < b ? a : b;
}

} // namespace

// Source and destination rectangles have to match in size, because Blt stretches when they differ.
// DDBLT_WAIT makes it retry while a surface is busy.
HRESULT DDInterface::CursorBlt(IDirectDrawSurface* dest, RECT* destRect, IDirectDrawSurface* source,
                               RECT* sourceRect)
{
    DDBLTFX fx;
    memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(DDBLTFX);
    return dest->Blt(destRect, source, sourceRect, DDBLT_WAIT, &fx);
}

// The square is centred on (x, y) and clipped to the display, and area and target lose the same
// edges so that they stay equal in size. With a 64-wide square on an 800-wide display, x = 10
// gives left = -22; area then runs from 22 to 64 and target from 0 to 42.
void DDInterface::GetCursorRects(int x, int y, bool screenCoordinates, RECT& area, RECT& target) const
{
    const int left = x - mCursorWidth / 2;
    const int top = y - mCursorHeight / 2;
    int clipLeft = Max(left, 0);
    int clipTop = Max(top, 0);
    int clipRight = Min(left + mCursorWidth, mWidth);
    int clipBottom = Min(top + mCursorHeight, mHeight);
    // A position far outside the display turns the clipped edges round, so both rectangles are
    // made empty instead of being passed on with negative sizes.
    if (clipRight < clipLeft || clipBottom < clipTop)
    {
        clipLeft = 0;
        clipTop = 0;
        clipRight = 0;
        clipBottom = 0;
    }
    area.left = clipLeft - left;
    area.top = clipTop - top;
    area.right = area.left + (clipRight - clipLeft);
    area.bottom = area.top + (clipBottom - clipTop);

    target.left = clipLeft;
    target.top = clipTop;
    target.right = clipRight;
    target.bottom = clipBottom;
    if (screenCoordinates)
    {
        // If ClientToScreen fails, target simply stays in client coordinates.
        POINT origin = {0, 0};
        if (ClientToScreen(mHWnd, &origin))
        {
            target.left += origin.x;
            target.top += origin.y;
            target.right += origin.x;
            target.bottom += origin.y;
        }
    }
}

// A failed query reports 0 x 0. SaveUnder uses the size only after its first blit fails, and with
// zeros it cuts its second attempt down to an empty rectangle.
void DDInterface::GetScreenSize(int* width, int* height)
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = DDSURFACEDESC_DESIGN_SIZE;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    if (FAILED(mPrimarySurface->GetSurfaceDesc(&desc)))
    {
        *width = 0;
        *height = 0;
        return;
    }
    *width = static_cast<int>(desc.dwWidth);
    *height = static_cast<int>(desc.dwHeight);
}

// The whole rectangle is tried first and trimmed only when that fails. On an 800-wide screen, a
// target from 770 to 834 with an area from 0 to 64 has cutRight = 34, which leaves 770 to 800 and
// 0 to 30. Both rectangles take the same cuts, so the saved pixels keep their place inside the
// square.
HRESULT DDInterface::SaveUnder(IDirectDrawSurface* save, RECT& area, IDirectDrawSurface* surface,
                               RECT& target, int screenWidth, int screenHeight)
{
    HRESULT result = CursorBlt(save, &area, surface, &target);
    if (result == DD_OK)
    {
        return result;
    }
    // The square reaches past the screen (a window near its edge): save the
    // part that is on it.
    const LONG cutLeft = target.left < 0 ? -target.left : 0;
    const LONG cutTop = target.top < 0 ? -target.top : 0;
    const LONG cutRight = target.right > screenWidth ? target.right - screenWidth : 0;
    const LONG cutBottom = target.bottom > screenHeight ? target.bottom - screenHeight : 0;
    RECT cutTarget = {target.left + cutLeft, target.top + cutTop, target.right - cutRight,
                      target.bottom - cutBottom};
    RECT cutArea = {area.left + cutLeft, area.top + cutTop, area.right - cutRight, area.bottom - cutBottom};
    if (cutTarget.right < cutTarget.left || cutTarget.bottom < cutTarget.top)
    {
        // Wholly off the screen: nothing to save.
        cutTarget = {0, 0, 0, 0};
        cutArea = {0, 0, 0, 0};
    }
    return CursorBlt(save, &cutArea, surface, &cutTarget);
}

void DDInterface::DrawCursorImage(DDImage* image, int x, int y)
{
    Graphics graphics(image);
    graphics.DrawImage(mCursorImage, x, y);
}

// Only the pointer is compared and kept: passing the same image again does nothing, and the image
// has to stay alive as long as it is the cursor. Null makes the next DrawCursor or MoveDrawnCursor
// return without drawing.
bool DDInterface::SetCursorImage(Image* image)
{
    CritSectLock lock(mCritSect);
    if (image == mCursorImage)
    {
        return false;
    }
    mCursorImage = image;
    PrepareCursorImage();
    return true;
}

void DDInterface::PrepareCursorImage()
{
    // Drawing the picture builds whatever the blitters cache from it. Done
    // here on the main thread, the cursor thread later only reads them.
    if (mCursorImage != nullptr && mNewCursorAreaImage != nullptr)
    {
        // The new save area serves as scratch space here; DrawCursor and MoveDrawnCursor both
        // write a background into it before they use it.
        DrawCursorImage(mNewCursorAreaImage, (mCursorWidth - mCursorImage->GetWidth()) / 2,
                        (mCursorHeight - mCursorImage->GetHeight()) / 2);
    }
}

// Draws at mDrawnCursorX and mDrawnCursorY, so callers set those first, and they hold mCritSect.
// The background goes into the old save area before any cursor pixel reaches the surface.
void DDInterface::DrawCursor(IDirectDrawSurface* surface, bool screenCoordinates)
{
    if (mCursorImage == nullptr || mPrimarySurface == nullptr)
    {
        mCursorAreaSaved = false;
        return;
    }
    int screenWidth = 0;
    int screenHeight = 0;
    GetScreenSize(&screenWidth, &screenHeight);

    const int drawnX = mDrawnCursorX.load();
    const int drawnY = mDrawnCursorY.load();
    RECT area;
    RECT target;
    GetCursorRects(drawnX, drawnY, screenCoordinates, area, target);

    // A failed save leaves the flag false, so RestoreUnderCursor will not copy stale pixels back.
    mCursorAreaSaved =
        SaveUnder(mOldCursorAreaSurface, area, surface, target, screenWidth, screenHeight) == DD_OK;

    // Centres the picture in the square: a 32-wide picture in a 64-wide square starts at 16.
    const int pictureX = (mCursorWidth - mCursorImage->GetWidth()) / 2;
    const int pictureY = (mCursorHeight - mCursorImage->GetHeight()) / 2;
    if (surface == mDrawSurface && !mIs3D)
    {
        DrawCursorImage(mScreenImage, drawnX - mCursorWidth / 2 + pictureX,
                        drawnY - mCursorHeight / 2 + pictureY);
        return;
    }
    // Background and picture are combined off screen, so the surface gets the finished square in
    // one blit. The old save area is only read here and stays free of the cursor.
    CursorBlt(mNewCursorAreaSurface, &area, mOldCursorAreaSurface, &area);
    DrawCursorImage(mNewCursorAreaImage, pictureX, pictureY);
    CursorBlt(surface, &target, mNewCursorAreaSurface, &area);
}

// Relies on the drawn position being the one the save was made at, so it has to run before that
// position changes. Clearing the flag makes a second call harmless to the surface.
void DDInterface::RestoreUnderCursor(IDirectDrawSurface* surface, bool screenCoordinates)
{
    if (mCursorAreaSaved && mPrimarySurface != nullptr)
    {
        RECT area;
        RECT target;
        GetCursorRects(mDrawnCursorX.load(), mDrawnCursorY.load(), screenCoordinates, area, target);
        CursorBlt(surface, &target, mOldCursorAreaSurface, &area);
    }
    mCursorAreaSaved = false;
}

// Moves the cursor without a new frame: save the new background, repair it where the old cursor
// stood, put the old place back, then draw at the new place. Callers hold the lock and call it
// only while mCursorAreaSaved is true, since the old save area is used as it stands.
void DDInterface::MoveDrawnCursor(IDirectDrawSurface* surface, bool screenCoordinates, int x, int y)
{
    if (mCursorImage == nullptr || mPrimarySurface == nullptr)
    {
        mCursorAreaSaved = false;
        return;
    }
    int screenWidth = 0;
    int screenHeight = 0;
    GetScreenSize(&screenWidth, &screenHeight);

    const int drawnX = mDrawnCursorX.load();
    const int drawnY = mDrawnCursorY.load();
    RECT oldArea;
    RECT oldTarget;
    GetCursorRects(drawnX, drawnY, screenCoordinates, oldArea, oldTarget);
    RECT newArea;
    RECT newTarget;
    GetCursorRects(x, y, screenCoordinates, newArea, newTarget);

    // Taken before the surface changes. Where the squares overlap, this copy still contains the
    // old cursor.
    SaveUnder(mNewCursorAreaSurface, newArea, surface, newTarget, screenWidth, screenHeight);

    const int pictureX = (mCursorWidth - mCursorImage->GetWidth()) / 2;
    const int pictureY = (mCursorHeight - mCursorImage->GetHeight()) / 2;

    // The overlap of the two squares in old-area coordinates; a move of
    // exactly one square's side still takes this road with an empty strip.
    const int dx = x - drawnX;
    const int dy = y - drawnY;
    // With a 64-wide square and dx = 10 the overlap runs from 10 to 64. With dx = 70 it would run
    // from 70 to 64, which is reversed and becomes empty below.
    int overlapLeft = Max(dx, 0);
    int overlapTop = Max(dy, 0);
    int overlapRight = Min(mCursorWidth, mCursorWidth + dx);
    int overlapBottom = Min(mCursorHeight, mCursorHeight + dy);
    if (overlapRight < overlapLeft || overlapBottom < overlapTop)
    {
        overlapLeft = overlapTop = overlapRight = overlapBottom = 0;
    }
    if (overlapRight - overlapLeft > 0 || overlapBottom - overlapTop > 0)
    {
        // Where the old cursor covers the new background, the true
        // background is in the old save.
        RECT from = {overlapLeft, overlapTop, overlapRight, overlapBottom};
        // Subtracting the move turns old-area coordinates into new-area ones: 10 to 64 becomes 0
        // to 54 for dx = 10.
        RECT to = {overlapLeft - dx, overlapTop - dy, overlapRight - dx, overlapBottom - dy};
        CursorBlt(mNewCursorAreaSurface, &to, mOldCursorAreaSurface, &from);
        // The new cursor, pre-drawn where it will stand, so restoring the
        // old place does not flash the background.
        DrawCursorImage(mOldCursorAreaImage, pictureX + dx, pictureY + dy);
    }

    // The old save may now carry part of the new cursor, which is why its clean overlap was copied
    // out beforehand.
    CursorBlt(surface, &oldTarget, mOldCursorAreaSurface, &oldArea);

    // The new background becomes the old save for the next move. This has to happen before the
    // picture is drawn into the new area, or the cursor would be saved as background.
    RECT whole = {0, 0, mCursorWidth, mCursorHeight};
    CursorBlt(mOldCursorAreaSurface, &whole, mNewCursorAreaSurface, &whole);

    DrawCursorImage(mNewCursorAreaImage, pictureX, pictureY);
    CursorBlt(surface, &newTarget, mNewCursorAreaSurface, &newArea);

    // Updated last, because the old rectangles above depend on the previous position.
    mDrawnCursorX = x;
    mDrawnCursorY = y;
}

void DDInterface::MoveCursor(int x, int y)
{
    // Recorded first, so a frame being presented now picks it up.
    mCursorX = x;
    mCursorY = y;
    // Tested before taking the lock, so the cursor thread does not wait for a whole frame,
    // including its wait for the beam.
    if (mPresenting)
    {
        return;
    }

    CritSectLock lock(mCritSect);
    // A display that is down (failed Init, Cleanup) has no surfaces.
    if (!mInitialized)
    {
        return;
    }
    // With a valid save the cursor can be moved; otherwise there is nothing to restore, and it is
    // drawn afresh at the new position.
    if (mCursorAreaSaved)
    {
        MoveDrawnCursor(mPrimarySurface, true, x, y);
    }
    else
    {
        mDrawnCursorX = x;
        mDrawnCursorY = y;
        DrawCursor(mPrimarySurface, true);
    }
}

} // namespace Tern
