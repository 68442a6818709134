#pragma once

#include <cstdint>
#include <list>

#include "framework/app/WidgetFlags.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

class Graphics;
class Widget;
class WidgetManager;

// A rectangle with an ordered list of child widgets. List order is drawing
// order: the first child is lowest, the last is on top. Children are not
// owned: whoever made a widget deletes it, after removing it.
//
// Children may be removed or re-ordered from inside an update or a draw of
// their siblings; the traversal iterators are moved past a removed entry so
// that no sibling is skipped or visited twice.
class WidgetContainer
{
public:
    typedef std::list<Widget*> WidgetList;

    WidgetList mWidgets;
    WidgetManager* mWidgetManager; // null while detached; the manager points at itself
    WidgetContainer* mParent;      // null for the root
    bool mUpdateIteratorModified;
    WidgetList::iterator mUpdateIterator;
    uint32_t mLastWMUpdateCount;
    int mUpdateCnt;
    bool mDirty;
    int mX; // relative to the parent's origin
    int mY;
    int mWidth;
    int mHeight;
    bool mHasAlpha; // see-through: dirtying it redraws what lies under it
    bool mClip;
    uint32_t mWidgetFlagsAdd;
    uint32_t mWidgetFlagsRemove;
    int mPriority; // against the manager's queued overlays

    // DrawAll walks the list with its own iterator so that a removal during
    // a draw is as safe as one during an update.
    bool mDrawIteratorModified;
    WidgetList::iterator mDrawIterator;

    WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    virtual ~WidgetContainer();

    virtual Rect GetRect() const;
    // Both rectangles in parent coordinates.
    virtual bool Intersects(const WidgetContainer* other) const;
    virtual void MarkChildDirty(WidgetContainer* child);
    virtual void MarkDirty();
    virtual void MarkChildDirtyFull(WidgetContainer* child);
    virtual void MarkDirtyFull();
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(TraversalFlags& flags);
    virtual void UpdateF(float fraction);
    virtual void UpdateFAll(TraversalFlags& flags, float fraction);
    virtual void Draw(Graphics* g);
    virtual void DrawAll(TraversalFlags& flags, Graphics* g);

    void AddWidget(Widget* widget);
    void RemoveWidget(Widget* widget);
    // Puts the widget just above the anchor, or on top when the anchor is
    // not a child.
    void PlaceAbove(Widget* widget, Widget* anchor);
    // True when a comes before b in a pre-order walk of this subtree: a is
    // drawn before (under) b.
    bool IsBelow(const Widget* a, const Widget* b) const;
    void MarkAllDirty();
    // x, y in this container's coordinates. A disabled widget that is hit
    // sets found and returns null: it hides everything under it.
    Widget* FindWidgetAt(int x, int y, uint32_t flags, bool* found, int* outX, int* outY);

protected:
    bool HasChild(const WidgetContainer* widget) const;
    // From the base modal widget on, the traversal uses the above-modal flags.
    void PassBaseModal(const Widget* child, TraversalFlags& flags) const;

private:
    // 0 neither met, 1 a met first, 2 b met first.
    int WalkForBelow(const Widget* a, const Widget* b) const;
    void UnlinkChild(WidgetList::iterator entry);
    // Marks every visible child from 'from' to the top that overlaps child.
    void MarkDirtyOver(WidgetList::iterator from, WidgetContainer* child);
    // The update walk over the children, null at the end.
    Widget* FirstUpdateChild(TraversalFlags& flags);
    Widget* NextUpdateChild(TraversalFlags& flags);
    Widget* UpdateChildAtWalk(TraversalFlags& flags);
};

} // namespace Tern
