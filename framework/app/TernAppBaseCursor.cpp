/*
 * Chooses the mouse pointer from the application's state. The setters store a value and end in
 * UpdateSystemCursor, which works out the result afresh, so their order does not matter. It tries
 * the cases in turn: no display, hidden or mouse outside, an image drawn through the display, and
 * last a system cursor. mSysCursor tells which of the last two was used.
 */
#include "framework/app/TernAppBase.h"
#include "platform/win32/Cursor.h"

namespace Tern
{

namespace
{

HCURSOR SystemCursor(LPCSTR id)
{
    return LoadCursorA(nullptr, id);
}

} // namespace

void TernAppBase::SetCursorId(int id)
{
    mCursorId = id;
    UpdateSystemCursor();
}

void TernAppBase::EnableCustomCursors(bool on)
{
    mCustomCursorsEnabled = on;
    UpdateSystemCursor();
}

void TernAppBase::ShowFinger(bool on)
{
    SetCursorId(on ? CURSOR_HAND : CURSOR_POINTER);
}

void TernAppBase::UpdateSystemCursor()
{
    if (mDDInterface == nullptr)
    {
        return;
    }

    if (mHidden || !mMouseIn)
    {
        SetCursor(SystemCursor(IDC_ARROW));
        return;
    }

    // Ids outside the image table fall through to the system cursors.
    Image* const image = (mCursorId >= 0 && mCursorId < NUM_CURSORS) ? mCursorImages[mCursorId] : nullptr;
    // Playback uses the image even with custom cursors off, since the system pointer follows the
    // real mouse and not the recorded one.
    if (image != nullptr && (mCustomCursorsEnabled || mPlayingDemo))
    {
        if (DisplaySetCursorImage(image))
        {
            mForceRedraw = true;
        }
        if (mPlayingDemo)
        {
            // The real mouse is not the recorded one: show where it is.
            POINT point = {0, 0};
            RECT client = {0, 0, 0, 0};
            bool inside = false;
            if (GetCursorPos(&point) && ScreenToClient(mMainWindow, &point) &&
                GetClientRect(mMainWindow, &client))
            {
                // The right and bottom edges lie outside: a client area 800 wide takes x from 0 to
                // 799.
                inside = point.x >= client.left && point.x < client.right && point.y >= client.top &&
                         point.y < client.bottom;
            }
            SetCursor(SystemCursor(inside ? IDC_NO : IDC_ARROW));
        }
        else
        {
            // A null cursor hides the system pointer, which would otherwise show together with the
            // drawn image.
            SetCursor(nullptr);
        }
        mSysCursor = false;
        return;
    }

    // An override wins over mCursorId, which is looked at only when there is none.
    HCURSOR cursor = mOverrideCursor;
    if (cursor == nullptr)
    {
        switch (mCursorId)
        {
        case CURSOR_ARROW:
            cursor = mArrowCursor;
            break;
        case CURSOR_HAND:
            cursor = mHandCursor;
            break;
        case CURSOR_TEXT:
            cursor = SystemCursor(IDC_IBEAM);
            break;
        case CURSOR_NO:
            cursor = SystemCursor(IDC_NO);
            break;
        case CURSOR_NONE:
            cursor = nullptr;
            break;
        default:
            cursor = SystemCursor(IDC_ARROW);
            break;
        }
    }
    SetCursor(cursor);
    if (DisplaySetCursorImage(nullptr))
    {
        mForceRedraw = true;
    }
    mSysCursor = true;
}

} // namespace Tern
