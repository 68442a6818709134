/*
 * Keeps a scrolling window of fixed-size text rows and turns clicks into scrolling or a selection.
 * Init must come before AddRow, since it allocates the rows; Update then moves mFirstVisible by
 * one row for an arrow click or passes the click to SelectAt, which sets mSelected.
 */
#include "engine/interface/znListBox.h"

#include <cstdio>

namespace
{

// The arrows: their place from the list's corner and their clickable size.
constexpr int ARROW_LEFT_OF_RIGHT = 50;
constexpr int ARROW_MARGIN = 20;
constexpr int ARROW_WIDTH = 28;
constexpr int ARROW_HEIGHT = 40;
// The part of the width left of the arrows selects rows.
constexpr int ROWS_RIGHT_MARGIN = 60;
// Where the mouse is taken to be, above its position, to pick a row.
constexpr int ROW_PICK_LIFT = 17;

} // namespace

znListBox::~znListBox()
{
    delete[] mRows;
}

void znListBox::Init(const char* name, int x, int y, int capacity, int width, int visibleRows)
{
    Release();
    SetName(name);
    mX = x;
    mY = y;
    mCapacity = capacity >= 0 && capacity <= MAX_CAPACITY ? capacity : 0;
    // One spare row keeps the array non-empty at capacity 0; AddRow still stops at mCapacity.
    mRows = new char[size_t(mCapacity) + 1][ROW_SIZE];
    mWidth = width;
    mVisibleRows = visibleRows;
    mUpX = mX + width - ARROW_LEFT_OF_RIGHT;
    mUpY = mY + ARROW_MARGIN;
    mDownX = mUpX;
    // With y 100 and 5 rows of 30, the up arrow is at 120 and the down arrow at 100 + 150 - 20 =
    // 230.
    mDownY = mY + visibleRows * ROW_HEIGHT - ARROW_MARGIN;
    mHidden = false;
    mDisabled = false;
}

void znListBox::Release()
{
    delete[] mRows;
    mRows = nullptr;
    mCapacity = 0;
    mRowCount = 0;
    mFirstVisible = 0;
    mSelected = -1;
    mUpShown = false;
    mDownShown = false;
    mHidden = true;
}

bool znListBox::AddRow(const char* text)
{
    if (mRowCount >= mCapacity)
    {
        return false;
    }
    snprintf(mRows[mRowCount], ROW_SIZE, "%s", text != nullptr ? text : "");
    ++mRowCount;
    return true;
}

bool znListBox::OnArrow(int arrowX, int arrowY, int mouseX, int mouseY) const
{
    return mouseX >= arrowX && mouseX <= arrowX + ARROW_WIDTH && mouseY >= arrowY &&
           mouseY <= arrowY + ARROW_HEIGHT;
}

void znListBox::SelectAt(int mouseX, int mouseY)
{
    // List at y 100, click at 150: 150 - 17 - 100 = 33, so visible row 1, or row 3 when two are
    // scrolled off. A negative value is refused before the division, which would round -5 / 30 to
    // row 0.
    const int pickY = mouseY - ROW_PICK_LIFT - mY;
    if (mouseX < mX || mouseX > mX + mWidth - ROWS_RIGHT_MARGIN || pickY < 0)
    {
        return;
    }
    const int visible = pickY / ROW_HEIGHT;
    const int row = mFirstVisible + visible;
    if (visible < mVisibleRows && row < mRowCount)
    {
        mSelected = row;
    }
}

void znListBox::Update(float dt, int mouseX, int mouseY, bool clicked)
{
    (void)dt;
    if (mHidden)
    {
        return;
    }
    mUpShown = mFirstVisible > 0;
    mDownShown = mFirstVisible + mVisibleRows < mRowCount;
    if (!clicked)
    {
        return;
    }
    if (mUpShown && OnArrow(mUpX, mUpY, mouseX, mouseY))
    {
        --mFirstVisible;
    }
    else if (mDownShown && OnArrow(mDownX, mDownY, mouseX, mouseY))
    {
        ++mFirstVisible;
    }
    else
    {
        SelectAt(mouseX, mouseY);
    }
}
