#pragma once

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "framework/app/MouseCode.h"
#include "framework/app/PreModalInfo.h"
#include "framework/app/WidgetContainer.h"

namespace Tern
{

class Graphics;
class Image;
class TernAppBase;
class Widget;

// The root of the widget tree and the one place input enters it: it tracks
// the widget under the mouse, the one holding the mouse captured, the
// keyboard focus, a stack of modal states, the held keys and a popup. Main
// thread only.
class WidgetManager : public WidgetContainer
{
public:
    // Mouse button bits of the two button masks.
    enum
    {
        BUTTON_LEFT = 1 << MouseCode::BUTTON_LEFT,
        BUTTON_RIGHT = 1 << MouseCode::BUTTON_RIGHT,
        BUTTON_MIDDLE = 1 << MouseCode::BUTTON_MIDDLE,
    };
    enum
    {
        NUM_KEYS = 255
    };

    Widget* mDefaultTab; // gets Tab characters while Ctrl is held
    Graphics* mCurG;     // set only while DrawDirtyWidgets runs
    TernAppBase* mApp;   // may be null
    Image* mImage;       // the screen image; not owned
    int mScreenWidth;
    int mScreenHeight;
    Widget* mPopupWidget; // removed as soon as a button goes down outside it
    std::vector<std::pair<Widget*, int>> mDeferredOverlayWidgets;
    int mMinDeferredOverlayPriority; // INT32_MAX: none queued
    bool mHasFocus;                  // the application has the focus
    Widget* mFocusWidget;
    Widget* mLastDownWidget; // has the mouse captured
    Widget* mOverWidget;
    Widget* mBaseModalWidget;
    uint32_t mLostFocusFlagsAdd;
    uint32_t mLostFocusFlagsRemove;
    uint32_t mBelowModalFlagsAdd;
    uint32_t mBelowModalFlagsRemove;
    uint32_t mDefaultBelowModalFlagsAdd;
    uint32_t mDefaultBelowModalFlagsRemove;
    std::list<PreModalInfo> mPreModalInfoList;
    bool mMouseIn;
    int mLastMouseX;
    int mLastMouseY;
    int mDownButtons;        // held on the last-down widget
    int mActualDownButtons;  // all physically held
    bool mKeyDown[NUM_KEYS]; // by virtual-key code
    int mLastDownButtonId;   // 1 left, -1 right, 2 middle
    uint32_t mWidgetFlags;

    explicit WidgetManager(TernAppBase* app);
    ~WidgetManager() override;

    uint32_t GetWidgetFlags() const;
    void InitTraversalFlags(TraversalFlags* flags) const;

    // One fixed update step; true when something is dirty.
    bool UpdateFrame();
    bool UpdateFrameF(float fraction);
    // True when at least one widget was drawn.
    bool DrawDirtyWidgets();
    void DrawQueuedOverlays(int limit);
    // Queues a widget's DrawOverlay for the current draw pass.
    void DeferOverlay(Widget* widget, int priority);

    bool MouseMotion(int x, int y);
    bool MouseDown(int x, int y, MouseCode code);
    bool MouseUp(int x, int y, MouseCode code);
    bool MouseExit();
    void MouseWheel(int delta);
    bool KeyChar(char c);
    bool KeyDown(int keyCode);
    bool KeyUp(int keyCode);
    void GotAppFocus();
    void LostAppFocus();
    void ReleaseMouseCapture();

    void SetFocus(Widget* widget);
    // Without masks the default pair: nothing added, Mouse and Focus removed.
    void PushBaseModal(Widget* widget);
    void PushBaseModal(Widget* widget, uint32_t belowFlagsAdd, uint32_t belowFlagsRemove);
    void PopBaseModal(Widget* widget);
    void SetBaseModal(Widget* widget, uint32_t belowFlagsAdd, uint32_t belowFlagsRemove);

    Widget* GetWidgetAt(int x, int y, int* localX = nullptr, int* localY = nullptr);
    void SetScreenSize(int width, int height);
    void RemovePopup();

    // Used by the tree itself.
    void ForgetWidget(Widget* widget);
    // Drops a widget leaving the tree from the saved modal states, the
    // default tab and the overlay queue.
    void ForgetRemovedWidget(Widget* widget);
    void RefreshMouseOver();
    void MouseMove(int x, int y);
    void MouseDrag(int x, int y);
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    void SendMouseUps(Widget* widget, int buttons);

private:
    void ClearOverWidget();
};

} // namespace Tern
