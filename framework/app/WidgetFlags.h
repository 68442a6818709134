#pragma once

#include <cstdint>

namespace Tern
{

// One bit per thing a traversal may do at a node. The enumerators convert to
// uint32_t so masks combine with plain | and &.
struct WidgetFlag
{
    enum : uint32_t
    {
        Update = 1,    // run the node's Update
        MarkDirty = 2, // mark the node dirty on every update
        Draw = 4,      // run the node's own Draw
        Clip = 8,      // clip to the node's rectangle
        Mouse = 16,    // the node's children take part in hit tests
        Focus = 32,    // the node may keep the focus while a modal widget is up
    };
};

// The flags one traversal carries. Everything from the base modal widget on
// (in traversal order) uses the above-modal word; everything before it the
// below-modal word.
class TraversalFlags
{
public:
    uint32_t mAboveModal;
    uint32_t mBelowModal;
    bool mIsAboveModal;

    TraversalFlags() : mAboveModal(0), mBelowModal(0), mIsAboveModal(true) {}

    uint32_t GetFlags() const { return mIsAboveModal ? mAboveModal : mBelowModal; }
};

} // namespace Tern
