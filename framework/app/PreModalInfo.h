#pragma once

#include <cstdint>

namespace Tern
{

class Widget;

// What PushBaseModal saves so that PopBaseModal can put it back. Widgets
// removed from the tree are nulled here, never left dangling.
class PreModalInfo
{
public:
    Widget* mBaseModalWidget;     // the widget this entry was pushed for
    Widget* mPrevBaseModalWidget; // the base modal widget before it
    Widget* mPrevFocusWidget;
    uint32_t mPrevBelowModalFlagsAdd;
    uint32_t mPrevBelowModalFlagsRemove;
};

} // namespace Tern
