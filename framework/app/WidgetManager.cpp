/*
 * Acts as the root of the widget tree: it turns window input into widget callbacks, runs the
 * update and draw passes and keeps a stack of modal widgets. Mouse input looks up a target with
 * GetWidgetAt, or goes to the widget holding the capture, while keys go to the focused widget.
 * When hover or focus moves, the pointer changes before the callback runs, because callbacks may
 * remove widgets or call back in here. A widget leaving the tree has to pass through ForgetWidget
 * and ForgetRemovedWidget, since the manager holds plain pointers.
 */
#include "framework/app/WidgetManager.h"

#include <cstdint>

#include "framework/app/TernAppBase.h"
#include "framework/app/Widget.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "platform/win32/Keyboard.h"

namespace Tern
{

// Every flag but MarkDirty is on, so nodes are repainted only when something marks them. By
// default a modal widget takes Mouse and Focus away from what lies below it.
WidgetManager::WidgetManager(TernAppBase* app)
    : mDefaultTab(nullptr), mCurG(nullptr), mApp(app), mImage(nullptr), mScreenWidth(0), mScreenHeight(0),
      mPopupWidget(nullptr), mMinDeferredOverlayPriority(INT32_MAX), mHasFocus(true), mFocusWidget(nullptr),
      mLastDownWidget(nullptr), mOverWidget(nullptr), mBaseModalWidget(nullptr), mLostFocusFlagsAdd(0),
      mLostFocusFlagsRemove(0), mBelowModalFlagsAdd(0), mBelowModalFlagsRemove(0),
      mDefaultBelowModalFlagsAdd(0), mDefaultBelowModalFlagsRemove(WidgetFlag::Mouse | WidgetFlag::Focus),
      mMouseIn(false), mLastMouseX(0), mLastMouseY(0), mDownButtons(0), mActualDownButtons(0),
      mLastDownButtonId(0), mWidgetFlags(WidgetFlag::Update | WidgetFlag::Draw | WidgetFlag::Clip |
                                         WidgetFlag::Mouse | WidgetFlag::Focus)
{
    mWidgetManager = this;
    for (bool& key : mKeyDown)
    {
        key = false;
    }
}

WidgetManager::~WidgetManager()
{
    mPreModalInfoList.clear();
    mDeferredOverlayWidgets.clear();
}

uint32_t WidgetManager::GetWidgetFlags() const
{
    if (mHasFocus)
    {
        return mWidgetFlags;
    }
    return (mWidgetFlags | mLostFocusFlagsAdd) & ~mLostFocusFlagsRemove;
}

// The below-modal word is built from the above-modal one, so the lost-focus masks reach both: 61
// less the default 48 gives 13. Without a modal widget the walk starts above and stays there.
void WidgetManager::InitTraversalFlags(TraversalFlags* flags) const
{
    flags->mAboveModal = GetWidgetFlags();
    flags->mBelowModal = (flags->mAboveModal | mBelowModalFlagsAdd) & ~mBelowModalFlagsRemove;
    flags->mIsAboveModal = mBaseModalWidget == nullptr;
}

bool WidgetManager::UpdateFrame()
{
    // Stored as seen at once, so the root's own Update does not run.
    mUpdateCnt = static_cast<int>(static_cast<uint32_t>(mUpdateCnt) + 1u);
    mLastWMUpdateCount = static_cast<uint32_t>(mUpdateCnt);
    TraversalFlags flags;
    InitTraversalFlags(&flags);
    UpdateAll(flags);
    return mDirty;
}

bool WidgetManager::UpdateFrameF(float fraction)
{
    TraversalFlags flags;
    InitTraversalFlags(&flags);
    UpdateFAll(flags, fraction);
    return mDirty;
}

// Only dirty children of the root are drawn, but each with its whole visible subtree.
bool WidgetManager::DrawDirtyWidgets()
{
    TraversalFlags flags;
    InitTraversalFlags(&flags);
    // The root's flag only tells the updates that something changed since
    // the last draw pass; every pass answers it.
    mDirty = false;

    int dirtyCount = 0;
    for (const Widget* child : mWidgets)
    {
        if (child->mDirty)
        {
            ++dirtyCount;
        }
    }

    mMinDeferredOverlayPriority = INT32_MAX;
    // Drops whatever was queued outside a pass: DeferOverlay has an effect only when called while
    // widgets draw.
    mDeferredOverlayWidgets.clear();

    Graphics g(mImage);
    mCurG = &g;
    // One lock for the whole pass rather than one per software draw.
    DDImage* const surfaceImage = dynamic_cast<DDImage*>(mImage);
    // dynamic_cast yields null for a null image and for one of another type; then nothing is
    // locked and nothing unlocked.
    const bool locked = surfaceImage != nullptr && surfaceImage->LockSurface();
    bool drewAny = false;
    if (dirtyCount > 0)
    {
        const bool is3D = mApp != nullptr && mApp->Is3DAccelerated();
        mDrawIterator = mWidgets.begin();
        while (mDrawIterator != mWidgets.end())
        {
            mDrawIteratorModified = false;
            Widget* const child = *mDrawIterator;
            // Done for clean and hidden children too, or a modal widget that needs no repaint
            // would not switch the flags.
            PassBaseModal(child, flags);
            if (child->mDirty && child->mVisible)
            {
                Graphics childGraphics(g);
                childGraphics.SetFastStretch(!is3D);
                childGraphics.SetLinearBlend(is3D);
                childGraphics.Translate(child->mX, child->mY);
                child->DrawAll(flags, &childGraphics);
                if (!mDrawIteratorModified)
                {
                    child->mDirty = false;
                }
                drewAny = true;
            }
            if (!mDrawIteratorModified)
            {
                ++mDrawIterator;
            }
        }
        mDrawIteratorModified = false;
    }
    DrawQueuedOverlays(INT32_MAX);
    if (locked)
    {
        surfaceImage->UnlockSurface();
    }
    mCurG = nullptr;
    return drewAny;
}

// Draws one priority per round, lowest first. With 1, 3, 3, 5 queued and limit 5, the rounds draw
// 1 and then both 3s, and 5 stays. The first round does not look at the limit, so DrawAll compares
// the minimum with its own priority before calling.
void WidgetManager::DrawQueuedOverlays(int limit)
{
    for (;;)
    {
        bool anyLeft = false;
        int nextMin = INT32_MAX;
        // By index: an overlay may queue another while it draws.
        for (size_t i = 0; i < mDeferredOverlayWidgets.size(); ++i)
        {
            Widget* const widget = mDeferredOverlayWidgets[i].first;
            const int priority = mDeferredOverlayWidgets[i].second;
            if (widget == nullptr)
            {
                continue;
            }
            if (priority == mMinDeferredOverlayPriority)
            {
                // Emptied before drawing, so that a nested call does not draw it twice.
                mDeferredOverlayWidgets[i].first = nullptr;
                if (mCurG != nullptr)
                {
                    Graphics overlayGraphics(*mCurG);
                    overlayGraphics.Translate(widget->mX, widget->mY);
                    widget->DrawOverlay(&overlayGraphics);
                }
            }
            else
            {
                anyLeft = true;
                if (priority < nextMin)
                {
                    nextMin = priority;
                }
            }
        }
        // An overlay queued during the round sits at the end of the list, so the same round has
        // either drawn it or counted it here.
        mMinDeferredOverlayPriority = nextMin;
        if (!anyLeft)
        {
            mDeferredOverlayWidgets.clear();
            mMinDeferredOverlayPriority = INT32_MAX;
            return;
        }
        if (nextMin >= limit)
        {
            return;
        }
    }
}

void WidgetManager::DeferOverlay(Widget* widget, int priority)
{
    if (widget == nullptr)
    {
        return;
    }
    mDeferredOverlayWidgets.push_back(std::make_pair(widget, priority));
    if (priority < mMinDeferredOverlayPriority)
    {
        mMinDeferredOverlayPriority = priority;
    }
}

bool WidgetManager::MouseMotion(int x, int y)
{
    if (mDownButtons != 0)
    {
        MouseDrag(x, y);
    }
    else
    {
        mMouseIn = true;
        MouseMove(x, y);
    }
    return true;
}

bool WidgetManager::MouseDown(int x, int y, MouseCode code)
{
    const int bit = code.GetButtonBit();
    // Follows the real button. mDownButtons can be emptied earlier, when SendMouseUps has released
    // the widget ahead of it.
    mActualDownButtons |= bit;
    MouseMove(x, y);

    // A press outside closes the popup first, and the lookup below then works on the tree without
    // it; the press itself is not swallowed.
    if (mPopupWidget != nullptr && !mPopupWidget->Contains(x, y))
    {
        RemovePopup();
    }

    int localX = 0;
    int localY = 0;
    Widget* target = GetWidgetAt(x, y, &localX, &localY);
    if (mLastDownWidget != nullptr)
    {
        // Captured: the press belongs to the widget already held, in its own
        // coordinates rather than those of whatever lies under the mouse.
        target = mLastDownWidget;
        target->GlobalToLocal(x, y, &localX, &localY);
    }

    mLastDownButtonId = code.GetButtonId();
    // Set even when nothing was hit, so motion until the release counts as a drag without a
    // receiver.
    mDownButtons |= bit;
    mLastDownWidget = target;
    if (target == nullptr)
    {
        return true;
    }
    if (target->WantsFocus())
    {
        SetFocus(target);
    }
    target->mIsDown = true;
    target->MouseDown(localX, localY, code);
    return true;
}

bool WidgetManager::MouseUp(int x, int y, MouseCode code)
{
    const int bit = code.GetButtonBit();
    mActualDownButtons &= ~bit;

    // Only a press still on record gets its release. After ReleaseMouseCapture the bit is gone,
    // and the real release just ends in the other branch.
    if (mLastDownWidget != nullptr && (mDownButtons & bit) != 0)
    {
        Widget* const widget = mLastDownWidget;
        mDownButtons &= ~bit;
        if (mDownButtons == 0)
        {
            // The capture ends with the last button and before the callback, so a widget that
            // removes itself in MouseUp gets no second release from ForgetWidget.
            mLastDownWidget = nullptr;
        }
        widget->mIsDown = false;
        // Relative to the widget's own position in its parent, as buttons
        // and dialogs expect.
        widget->MouseUp(static_cast<int>(int64_t(x) - widget->mX), static_cast<int>(int64_t(y) - widget->mY),
                        code);
    }
    else
    {
        mDownButtons &= ~bit;
    }

    // A drag lets only the captured widget be hovered, so the one now under the mouse gets its
    // enter here.
    MouseMove(x, y);
    return true;
}

bool WidgetManager::MouseExit()
{
    mMouseIn = false;
    ClearOverWidget();
    return true;
}

void WidgetManager::MouseWheel(int delta)
{
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->MouseWheel(delta);
    }
}

bool WidgetManager::KeyChar(char c)
{
    // Ctrl+Tab goes to mDefaultTab instead of the focused widget, and is swallowed when there is
    // none. KeyUp holds back the Tab release to match.
    if (c == '\t' && mKeyDown[VK_CONTROL])
    {
        if (mDefaultTab != nullptr)
        {
            mDefaultTab->KeyChar('\t');
        }
        return true;
    }
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->KeyChar(c);
    }
    return true;
}

bool WidgetManager::KeyDown(int keyCode)
{
    if (keyCode >= 0 && keyCode < NUM_KEYS)
    {
        mKeyDown[keyCode] = true;
    }
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->KeyDown(keyCode);
    }
    return true;
}

bool WidgetManager::KeyUp(int keyCode)
{
    if (keyCode >= 0 && keyCode < NUM_KEYS)
    {
        mKeyDown[keyCode] = false;
    }
    if (keyCode == VK_TAB && mKeyDown[VK_CONTROL])
    {
        return true;
    }
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->KeyUp(keyCode);
    }
    return true;
}

void WidgetManager::GotAppFocus()
{
    if (mHasFocus)
    {
        return;
    }
    mHasFocus = true;
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->GotFocus();
    }
}

void WidgetManager::LostAppFocus()
{
    if (!mHasFocus)
    {
        return;
    }
    mActualDownButtons = 0;
    for (int key = 0; key < NUM_KEYS; ++key)
    {
        // Releases go out before LostFocus, and each KeyUp also clears its entry, so no key counts
        // as held when the focus returns.
        if (mKeyDown[key])
        {
            KeyUp(key);
        }
    }
    mHasFocus = false;
    // mFocusWidget is kept, so that GotAppFocus can give the focus back to it.
    if (mFocusWidget != nullptr)
    {
        mFocusWidget->LostFocus();
    }
}

// Ends the capture as if the held buttons were let go at the last mouse position.
void WidgetManager::ReleaseMouseCapture()
{
    if (mLastDownWidget == nullptr || mDownButtons == 0)
    {
        return;
    }
    Widget* const widget = mLastDownWidget;
    const int buttons = mDownButtons;
    SendMouseUps(widget, buttons);
    mDownButtons = 0;
    mLastDownWidget = nullptr;
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
    {
        return;
    }
    Widget* const old = mFocusWidget;
    mFocusWidget = nullptr;
    if (old != nullptr)
    {
        old->LostFocus();
    }
    // LostFocus may have taken the new widget out of the tree, which cleared its manager; the
    // focus then stays empty.
    if (widget != nullptr && widget->mWidgetManager == this)
    {
        mFocusWidget = widget;
        // In the background only the pointer moves; GotFocus follows in GotAppFocus.
        if (mHasFocus)
        {
            widget->GotFocus();
        }
    }
}

void WidgetManager::PushBaseModal(Widget* widget)
{
    PushBaseModal(widget, mDefaultBelowModalFlagsAdd, mDefaultBelowModalFlagsRemove);
}

// Everything is saved before SetBaseModal, which overwrites the masks and may take the focus away.
void WidgetManager::PushBaseModal(Widget* widget, uint32_t belowFlagsAdd, uint32_t belowFlagsRemove)
{
    PreModalInfo info;
    info.mBaseModalWidget = widget;
    info.mPrevBaseModalWidget = mBaseModalWidget;
    info.mPrevFocusWidget = mFocusWidget;
    info.mPrevBelowModalFlagsAdd = mBelowModalFlagsAdd;
    info.mPrevBelowModalFlagsRemove = mBelowModalFlagsRemove;
    mPreModalInfoList.push_back(info);
    SetBaseModal(widget, belowFlagsAdd, belowFlagsRemove);
}

void WidgetManager::PopBaseModal(Widget* widget)
{
    if (mPreModalInfoList.empty() || mPreModalInfoList.back().mBaseModalWidget != widget)
    {
        return;
    }
    // An entry whose earlier modal widget has left the tree no longer has
    // anything to restore; the one below it is popped too.
    while (!mPreModalInfoList.empty())
    {
        const PreModalInfo info = mPreModalInfoList.back();
        SetBaseModal(info.mPrevBaseModalWidget, info.mPrevBelowModalFlagsAdd,
                     info.mPrevBelowModalFlagsRemove);
        if (mFocusWidget == nullptr && info.mPrevFocusWidget != nullptr)
        {
            mFocusWidget = info.mPrevFocusWidget;
            mFocusWidget->GotFocus();
        }
        mPreModalInfoList.pop_back();
        // With M2 opened over M1, popping M2 brings M1 back and stops here. Had M1 left the tree,
        // ForgetRemovedWidget would have nulled the link, and M1's entry would be popped as well.
        if (info.mPrevBaseModalWidget != nullptr)
        {
            break;
        }
    }
}

void WidgetManager::SetBaseModal(Widget* widget, uint32_t belowFlagsAdd, uint32_t belowFlagsRemove)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsAdd = belowFlagsAdd;
    mBelowModalFlagsRemove = belowFlagsRemove;

    // What lies below can no longer be hit, so its hover and capture end now rather than at the
    // next mouse event. Widgets inside the modal one keep theirs.
    if ((belowFlagsRemove & WidgetFlag::Mouse) != 0)
    {
        if (mOverWidget != nullptr && IsBelow(mOverWidget, widget))
        {
            ClearOverWidget();
        }
        if (mLastDownWidget != nullptr && IsBelow(mLastDownWidget, widget))
        {
            Widget* const held = mLastDownWidget;
            SendMouseUps(held, mDownButtons);
            mDownButtons = 0;
            mLastDownWidget = nullptr;
        }
    }
    if ((belowFlagsRemove & WidgetFlag::Focus) != 0 && mFocusWidget != nullptr &&
        IsBelow(mFocusWidget, widget))
    {
        Widget* const focused = mFocusWidget;
        mFocusWidget = nullptr;
        focused->LostFocus();
    }
}

// Null stands for no hit and for a disabled widget in the way alike; the local position is then
// left as the caller set it.
Widget* WidgetManager::GetWidgetAt(int x, int y, int* localX, int* localY)
{
    bool found = false;
    return FindWidgetAt(x, y, GetWidgetFlags(), &found, localX, localY);
}

void WidgetManager::SetScreenSize(int width, int height)
{
    if (width == mScreenWidth && height == mScreenHeight)
    {
        return;
    }
    mScreenWidth = width;
    mScreenHeight = height;
    // The root covers the screen; dirty marking clips to it.
    mWidth = width;
    mHeight = height;
}

void WidgetManager::RemovePopup()
{
    Widget* const popup = mPopupWidget;
    mPopupWidget = nullptr;
    if (popup != nullptr)
    {
        RemoveWidget(popup);
    }
}

// Ends hover, capture and focus with their callbacks, each pointer cleared first so that a
// callback cannot come back into the same branch.
void WidgetManager::ForgetWidget(Widget* widget)
{
    if (widget == nullptr)
    {
        return;
    }
    if (widget == mOverWidget)
    {
        mOverWidget = nullptr;
        LeaveWidget(widget);
    }
    if (widget == mLastDownWidget)
    {
        mLastDownWidget = nullptr;
        SendMouseUps(widget, mDownButtons);
        mDownButtons = 0;
    }
    if (widget == mFocusWidget)
    {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == mBaseModalWidget)
    {
        // The below-modal masks stay as they are but have no effect: with no base modal widget the
        // walks use the above-modal word throughout.
        mBaseModalWidget = nullptr;
    }
}

// An entry's own mBaseModalWidget is kept, so PopBaseModal still matches a dialog that was removed
// before it is popped.
void WidgetManager::ForgetRemovedWidget(Widget* widget)
{
    for (PreModalInfo& info : mPreModalInfoList)
    {
        if (info.mPrevBaseModalWidget == widget)
        {
            info.mPrevBaseModalWidget = nullptr;
        }
        if (info.mPrevFocusWidget == widget)
        {
            info.mPrevFocusWidget = nullptr;
        }
    }
    if (mDefaultTab == widget)
    {
        mDefaultTab = nullptr;
    }
    for (std::pair<Widget*, int>& entry : mDeferredOverlayWidgets)
    {
        if (entry.first == widget)
        {
            // Emptied, not erased, because DrawQueuedOverlays may be walking the list by index.
            entry.first = nullptr;
        }
    }
}

void WidgetManager::RefreshMouseOver()
{
    if (mLastDownWidget != nullptr)
    {
        if (mOverWidget != nullptr && GetWidgetAt(mLastMouseX, mLastMouseY) != mLastDownWidget)
        {
            ClearOverWidget();
        }
    }
    else if (mMouseIn)
    {
        MouseMove(mLastMouseX, mLastMouseY);
    }
}

void WidgetManager::MouseMove(int x, int y)
{
    const int oldX = mLastMouseX;
    const int oldY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int localX = 0;
    int localY = 0;
    Widget* const widget = GetWidgetAt(x, y, &localX, &localY);

    if (widget == mOverWidget)
    {
        if (widget != nullptr && (x != oldX || y != oldY))
        {
            widget->MouseMove(localX, localY);
        }
        return;
    }

    ClearOverWidget();
    // The old widget's MouseLeave may have taken the new one out of the tree.
    if (widget == nullptr || widget->mWidgetManager != this)
    {
        return;
    }
    mOverWidget = widget;
    EnterWidget(widget);
    // False when MouseEnter moved the hover or removed the widget, as ForgetWidget then clears the
    // pointer.
    if (mOverWidget == widget)
    {
        widget->MouseMove(localX, localY);
    }
}

void WidgetManager::MouseDrag(int x, int y)
{
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;

    if (mOverWidget != nullptr && mOverWidget != mLastDownWidget)
    {
        ClearOverWidget();
    }
    if (mLastDownWidget == nullptr)
    {
        return;
    }

    int localX = 0;
    int localY = 0;
    // Its own coordinates, which may be negative or past its size while the mouse is outside.
    mLastDownWidget->GlobalToLocal(x, y, &localX, &localY);
    mLastDownWidget->MouseDrag(localX, localY);

    // Only the captured widget may be hovered during a drag.
    Widget* const under = GetWidgetAt(x, y);
    // Looked up after MouseDrag, which may have moved or removed the widget. The null test matters
    // then: with both pointers null the comparison alone would be true.
    if (under != nullptr && under == mLastDownWidget)
    {
        if (mOverWidget == nullptr)
        {
            mOverWidget = under;
            EnterWidget(under);
        }
    }
    else if (mOverWidget != nullptr)
    {
        ClearOverWidget();
    }
}

void WidgetManager::EnterWidget(Widget* widget)
{
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mDoFinger)
    {
        widget->ShowFinger(true);
    }
}

void WidgetManager::LeaveWidget(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mDoFinger)
    {
        widget->ShowFinger(false);
    }
}

// Sends one MouseUp for each bit set in buttons, in button order and at the last mouse position.
// Resetting mDownButtons and mLastDownWidget is left to the caller.
void WidgetManager::SendMouseUps(Widget* widget, int buttons)
{
    for (int button = 0; button < MouseCode::NUM_BUTTONS; ++button)
    {
        const MouseCode click = MouseCode::Click(static_cast<MouseCode::Button>(button));
        if ((buttons & click.GetButtonBit()) != 0)
        {
            widget->mIsDown = false;
            widget->MouseUp(static_cast<int>(int64_t(mLastMouseX) - widget->mX),
                            static_cast<int>(int64_t(mLastMouseY) - widget->mY), click);
        }
    }
}

void WidgetManager::ClearOverWidget()
{
    Widget* const over = mOverWidget;
    // Cleared before MouseLeave, so the leave is sent once even if the handler causes another
    // lookup.
    mOverWidget = nullptr;
    if (over != nullptr)
    {
        LeaveWidget(over);
    }
}

} // namespace Tern
