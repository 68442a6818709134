/*
 * Keeps a tree of rectangles and walks it to update, draw, hit-test and dirty-mark. Updates and
 * draws go from the lowest child up and pass one TraversalFlags object down by reference; hit
 * tests go from the top child down. Dirty marks climb the other way, and the root alone spreads
 * them to overlapping siblings. The forward walks keep their place in member iterators, so that a
 * callback may remove or move a child: UnlinkChild shifts the walk before the entry is erased.
 */
#include "framework/app/WidgetContainer.h"

#include <algorithm>
#include <cstdint>

#include "framework/app/Widget.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/Graphics.h"

namespace Tern
{

namespace
{

// The left and top edges are inside, the right and bottom ones outside: x 10 with width 5 takes 10
// to 14. A zero or negative size contains nothing.
bool RectContains(const Rect& rect, int x, int y)
{
    return x >= rect.mX && int64_t(x) < int64_t(rect.mX) + rect.mWidth && y >= rect.mY &&
           int64_t(y) < int64_t(rect.mY) + rect.mHeight;
}

uint32_t ApplyMasks(uint32_t flags, uint32_t add, uint32_t remove)
{
    // Removal wins over addition: flags 5, add 8 and remove 12 give 13 & ~12 = 1.
    return (flags | add) & ~remove;
}

// A container's own masks narrow the traversal's flags for its subtree only.
// Passing the base modal widget is not undone: that holds for the rest of
// the traversal.
class SubtreeMasks
{
public:
    // Both words are masked, because the base modal widget may lie inside the subtree and switch
    // the word in force halfway through.
    SubtreeMasks(TraversalFlags& flags, uint32_t add, uint32_t remove)
        : mFlags(flags), mSavedAbove(flags.mAboveModal), mSavedBelow(flags.mBelowModal)
    {
        flags.mAboveModal = ApplyMasks(flags.mAboveModal, add, remove);
        flags.mBelowModal = ApplyMasks(flags.mBelowModal, add, remove);
    }
    ~SubtreeMasks()
    {
        mFlags.mAboveModal = mSavedAbove;
        mFlags.mBelowModal = mSavedBelow;
    }
    SubtreeMasks(const SubtreeMasks&) = delete;
    SubtreeMasks& operator=(const SubtreeMasks&) = delete;

private:
    TraversalFlags& mFlags;
    const uint32_t mSavedAbove;
    const uint32_t mSavedBelow;
};

} // namespace

WidgetContainer::WidgetContainer()
    : mWidgetManager(nullptr), mParent(nullptr), mUpdateIteratorModified(false),
      mUpdateIterator(mWidgets.end()), mLastWMUpdateCount(0), mUpdateCnt(0), mDirty(false), mX(0), mY(0),
      mWidth(0), mHeight(0), mHasAlpha(false), mClip(true), mWidgetFlagsAdd(0), mWidgetFlagsRemove(0),
      mPriority(0), mDrawIteratorModified(false), mDrawIterator(mWidgets.end())
{
}

WidgetContainer::~WidgetContainer() {}

Rect WidgetContainer::GetRect() const
{
    return Rect(mX, mY, mWidth, mHeight);
}

bool WidgetContainer::Intersects(const WidgetContainer* other) const
{
    return int64_t(mX) < int64_t(other->mX) + other->mWidth &&
           int64_t(mY) < int64_t(other->mY) + other->mHeight && int64_t(other->mX) < int64_t(mX) + mWidth &&
           int64_t(other->mY) < int64_t(mY) + mHeight;
}

bool WidgetContainer::HasChild(const WidgetContainer* widget) const
{
    for (const Widget* child : mWidgets)
    {
        if (child == widget)
        {
            return true;
        }
    }
    return false;
}

// The early return also ends the recursion between siblings: MarkDirtyOver comes back here for
// each overlapping one, and each is marked before it spreads further.
void WidgetContainer::MarkChildDirty(WidgetContainer* child)
{
    if (child->mDirty)
    {
        return;
    }
    MarkDirty();
    child->mDirty = true;
    // Deeper levels need no spreading, since DrawAll repaints every visible child of a node
    // whether it is dirty or not.
    if (mParent != nullptr)
    {
        return;
    }

    // Only the root knows its children are what reaches the screen: whatever
    // lies on top of the child has to be painted again over it.
    if (child->mHasAlpha)
    {
        MarkChildDirtyFull(child);
        return;
    }
    WidgetList::iterator it = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (it == mWidgets.end())
    {
        return;
    }
    MarkDirtyOver(++it, child);
}

void WidgetContainer::MarkDirty()
{
    if (mParent != nullptr)
    {
        mParent->MarkChildDirty(this);
    }
    else
    {
        mDirty = true;
    }
}

// Used when the pixels under the child matter too, as for a see-through, new or removed one. It
// does not stop at a child already dirty, because a plain mark may not have reached the siblings
// below.
void WidgetContainer::MarkChildDirtyFull(WidgetContainer* child)
{
    MarkDirtyFull();
    child->mDirty = true;
    if (mParent != nullptr)
    {
        return;
    }
    WidgetList::iterator self = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (self == mWidgets.end())
    {
        return;
    }

    // Only the part on the screen has to be covered. A child at x -20, 100 wide, on a root 640
    // wide leaves x 0 to 79, so lastX is 79.
    const Rect area = child->GetRect().Intersection(Rect(0, 0, mWidth, mHeight));
    const int lastX = static_cast<int>(int64_t(area.mX) + area.mWidth - 1);
    const int lastY = static_cast<int>(int64_t(area.mY) + area.mHeight - 1);

    // Downward: what shows through the child's old area, down to the first
    // opaque widget that covers all of it.
    WidgetList::iterator it = self;
    while (it != mWidgets.begin())
    {
        --it;
        Widget* const below = *it;
        if (!below->mVisible)
        {
            continue;
        }
        // Two opposite corners decide it for a rectangle. Nothing further down can show through
        // such a widget, so the search ends.
        if (!below->mHasTransparencies && !below->mHasAlpha && below->Contains(area.mX, area.mY) &&
            below->Contains(lastX, lastY))
        {
            below->MarkDirty();
            break;
        }
        if (below->Intersects(child))
        {
            MarkChildDirty(below);
        }
    }

    // Upward: everything painted over the area.
    MarkDirtyOver(self, child);
}

void WidgetContainer::MarkDirtyOver(WidgetList::iterator from, WidgetContainer* child)
{
    for (WidgetList::iterator it = from; it != mWidgets.end(); ++it)
    {
        Widget* const above = *it;
        // Each marked sibling spreads in turn: with B over A and C over B, marking A reaches C
        // through B even where C misses A.
        if (above->mVisible && above->Intersects(child))
        {
            MarkChildDirty(above);
        }
    }
}

void WidgetContainer::MarkDirtyFull()
{
    if (mParent != nullptr)
    {
        mParent->MarkChildDirtyFull(this);
    }
    else
    {
        mDirty = true;
    }
}

void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        child->mWidgetManager = manager;
        child->AddedToManager(manager);
    }
    MarkDirty();
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        manager->ForgetWidget(child);
        // The manager keeps no reference to anything of a detached subtree,
        // not only to its top: a saved focus inside a removed dialog would
        // otherwise be handed the focus after the dialog is deleted.
        manager->ForgetRemovedWidget(child);
        child->RemovedFromManager(manager);
        child->mWidgetManager = nullptr;
    }
    if (manager->mPopupWidget != nullptr && static_cast<WidgetContainer*>(manager->mPopupWidget) == this)
    {
        manager->mPopupWidget = nullptr;
    }
}

void WidgetContainer::Update()
{
    // Wraps after 2^31 updates without overflowing a signed value.
    mUpdateCnt = static_cast<int>(static_cast<uint32_t>(mUpdateCnt) + 1u);
}

void WidgetContainer::UpdateAll(TraversalFlags& flags)
{
    const SubtreeMasks masks(flags, mWidgetFlagsAdd, mWidgetFlagsRemove);

    // Read before the children are walked, as meeting the base modal widget among them switches
    // the word in force.
    const uint32_t inForce = flags.GetFlags();
    if ((inForce & WidgetFlag::MarkDirty) != 0)
    {
        MarkDirty();
    }
    if ((inForce & WidgetFlag::Update) != 0)
    {
        // Once per manager update, however often a re-order brings the
        // traversal back here.
        if (mWidgetManager == nullptr)
        {
            Update();
        }
        else
        {
            const uint32_t managerCount = static_cast<uint32_t>(mWidgetManager->mUpdateCnt);
            if (managerCount != mLastWMUpdateCount)
            {
                // Stored before the call, so a traversal that comes back here during Update does
                // not start it again. The first frame runs, since UpdateFrame makes the manager's
                // count 1 and this field starts at 0.
                mLastWMUpdateCount = managerCount;
                Update();
            }
        }
    }

    // Children are walked even without the Update flag, since a child's mWidgetFlagsAdd can bring
    // it back for its own subtree.
    for (Widget* child = FirstUpdateChild(flags); child != nullptr; child = NextUpdateChild(flags))
    {
        child->UpdateAll(flags);
    }
}

Widget* WidgetContainer::FirstUpdateChild(TraversalFlags& flags)
{
    mUpdateIterator = mWidgets.begin();
    return UpdateChildAtWalk(flags);
}

Widget* WidgetContainer::NextUpdateChild(TraversalFlags& flags)
{
    // A child taken out during its update has moved the walk on already.
    if (!mUpdateIteratorModified)
    {
        // With A, B and C, when B removes itself UnlinkChild leaves the walk at C and sets the
        // flag, so stepping again would skip C.
        ++mUpdateIterator;
    }
    return UpdateChildAtWalk(flags);
}

Widget* WidgetContainer::UpdateChildAtWalk(TraversalFlags& flags)
{
    mUpdateIteratorModified = false;
    if (mUpdateIterator == mWidgets.end())
    {
        return nullptr;
    }
    Widget* const child = *mUpdateIterator;
    PassBaseModal(child, flags);
    return child;
}

// Called for the children of each walked node, so a nested modal widget is found too. It comes
// before the child's own turn, which puts the modal widget itself above.
void WidgetContainer::PassBaseModal(const Widget* child, TraversalFlags& flags) const
{
    if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
    {
        flags.mIsAboveModal = true;
    }
}

void WidgetContainer::UpdateF(float fraction)
{
    (void)fraction;
}

void WidgetContainer::UpdateFAll(TraversalFlags& flags, float fraction)
{
    const SubtreeMasks masks(flags, mWidgetFlagsAdd, mWidgetFlagsRemove);

    if ((flags.GetFlags() & WidgetFlag::Update) != 0)
    {
        UpdateF(fraction);
    }

    for (Widget* child = FirstUpdateChild(flags); child != nullptr; child = NextUpdateChild(flags))
    {
        child->UpdateFAll(flags, fraction);
    }
}

void WidgetContainer::Draw(Graphics* g)
{
    (void)g;
}

void WidgetContainer::DrawAll(TraversalFlags& flags, Graphics* g)
{
    // Overlays with a lower priority are drawn first and end up under this node. With nothing
    // queued the minimum is INT32_MAX, which no priority exceeds.
    if (mWidgetManager != nullptr && mPriority > mWidgetManager->mMinDeferredOverlayPriority)
    {
        mWidgetManager->DrawQueuedOverlays(mPriority);
    }

    const SubtreeMasks masks(flags, mWidgetFlagsAdd, mWidgetFlagsRemove);

    if (mClip && (flags.GetFlags() & WidgetFlag::Clip) != 0)
    {
        g->ClipRect(0, 0, mWidth, mHeight);
    }

    if (!mWidgets.empty())
    {
        if ((flags.GetFlags() & WidgetFlag::Draw) != 0)
        {
            // Keeps what Draw changes in g away from the children. A leaf needs no such pair, as
            // each child is handed a Graphics of its own.
            g->PushState();
            Draw(g);
            g->PopState();
        }

        mDrawIterator = mWidgets.begin();
        while (mDrawIterator != mWidgets.end())
        {
            mDrawIteratorModified = false;
            Widget* const child = *mDrawIterator;
            PassBaseModal(child, flags);
            if (child->mVisible)
            {
                Graphics childGraphics(*g);
                childGraphics.Translate(child->mX, child->mY);
                child->DrawAll(flags, &childGraphics);
                // A child that took itself out during its draw is left
                // alone: it may already be queued for deletion.
                if (!mDrawIteratorModified)
                {
                    child->mDirty = false;
                }
            }
            if (!mDrawIteratorModified)
            {
                ++mDrawIterator;
            }
        }
        mDrawIteratorModified = false;
    }
    else if ((flags.GetFlags() & WidgetFlag::Draw) != 0)
    {
        Draw(g);
    }
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (widget == nullptr || HasChild(widget))
    {
        return;
    }
    mWidgets.push_back(widget);
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager != nullptr)
    {
        widget->AddedToManager(mWidgetManager);
        widget->MarkDirtyFull();
        mWidgetManager->RefreshMouseOver();
    }
    MarkDirty();
}

// The entry must not be end(). The walks step off it before the erase, since an erased list
// iterator cannot be advanced; std::list keeps the others valid. Outside a walk both iterators
// rest at end() and match nothing.
void WidgetContainer::UnlinkChild(WidgetList::iterator entry)
{
    if (entry == mUpdateIterator)
    {
        ++mUpdateIterator;
        mUpdateIteratorModified = true;
    }
    if (entry == mDrawIterator)
    {
        ++mDrawIterator;
        mDrawIteratorModified = true;
    }
    mWidgets.erase(entry);
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    if (widget == nullptr || !HasChild(widget))
    {
        return;
    }
    WidgetManager* const manager = mWidgetManager;
    if (manager != nullptr)
    {
        manager->ForgetWidget(widget);
        manager->ForgetRemovedWidget(widget);
        widget->RemovedFromManager(manager);
        // Needs the widget still in the list, because its position tells which siblings lie below
        // and above its old area.
        MarkChildDirtyFull(widget);
    }
    // Null from here on, which is how SetFocus and MouseMove in the manager recognise a widget
    // that has left.
    widget->mWidgetManager = nullptr;
    widget->mParent = nullptr;

    // The callbacks above may already have taken it out.
    const WidgetList::iterator entry = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (entry != mWidgets.end())
    {
        UnlinkChild(entry);
    }
}

void WidgetContainer::PlaceAbove(Widget* widget, Widget* anchor)
{
    const WidgetList::iterator entry = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (entry == mWidgets.end())
    {
        return;
    }
    // Taken out before the anchor is looked up, so a widget given as its own anchor is not found
    // and goes on top. With A, B and C, placing A above B gives B, A, C.
    UnlinkChild(entry);
    WidgetList::iterator place = std::find(mWidgets.begin(), mWidgets.end(), anchor);
    if (place != mWidgets.end())
    {
        ++place;
    }
    mWidgets.insert(place, widget);
    widget->OrderChanged();
}

// Depth first, and it stops at whichever of the two it meets first, so a parent counts as below
// its own children. A null b matches nothing, so the result is then 1 for an a inside the subtree.
int WidgetContainer::WalkForBelow(const Widget* a, const Widget* b) const
{
    for (const Widget* child : mWidgets)
    {
        // A widget is not below itself.
        if (child == b)
        {
            return 2;
        }
        if (child == a)
        {
            return 1;
        }
        const int result = static_cast<const WidgetContainer*>(child)->WalkForBelow(a, b);
        if (result != 0)
        {
            return result;
        }
    }
    return 0;
}

bool WidgetContainer::IsBelow(const Widget* a, const Widget* b) const
{
    return WalkForBelow(a, b) == 1;
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : mWidgets)
    {
        child->mDirty = true;
        child->MarkAllDirty();
    }
}

Widget* WidgetContainer::FindWidgetAt(int x, int y, uint32_t flags, bool* found, int* outX, int* outY)
{
    // A by-value copy, so the masks and the modal change below reach this container's subtree
    // only.
    flags = ApplyMasks(flags, mWidgetFlagsAdd, mWidgetFlagsRemove);

    for (WidgetList::reverse_iterator it = mWidgets.rbegin(); it != mWidgets.rend(); ++it)
    {
        Widget* const child = *it;
        if ((flags & WidgetFlag::Mouse) != 0 && child->mVisible)
        {
            const int localX = static_cast<int>(int64_t(x) - child->mX);
            const int localY = static_cast<int>(int64_t(y) - child->mY);
            bool childFound = false;
            // Asked before the child's own rectangle is tested, so a grandchild that sticks out of
            // its parent can still be hit.
            Widget* const inner = child->FindWidgetAt(localX, localY, flags, &childFound, outX, outY);
            if (inner != nullptr || childFound)
            {
                *found = true;
                return inner;
            }
            if (child->mMouseVisible && RectContains(child->GetInsetRect(), x, y))
            {
                *found = true;
                if (child->mDisabled)
                {
                    return nullptr;
                }
                // A see-through point passes the hit on to lower siblings; if they miss as well,
                // found is reset after the loop.
                if (child->IsPointVisible(localX, localY))
                {
                    if (outX != nullptr)
                    {
                        *outX = localX;
                    }
                    if (outY != nullptr)
                    {
                        *outY = localY;
                    }
                    return child;
                }
            }
        }
        // The walk goes downward, so what follows lies under the modal widget. The default masks
        // remove Mouse, which makes the remaining siblings unhittable.
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
        {
            flags = ApplyMasks(flags, mWidgetManager->mBelowModalFlagsAdd,
                               mWidgetManager->mBelowModalFlagsRemove);
        }
    }
    *found = false;
    return nullptr;
}

} // namespace Tern
