#pragma once
// What the surface writers read of a source image: its native (premultiplied,
// display-format) pixels by position, whether palettised or not.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

class NativeDisplay;

namespace SurfaceDraw
{

// Native pixels indexed by pixel position (row x source width + column); a
// palettised source reads them through its indices.
struct NativeDirect
{
    const uint32_t* native;
    uint32_t operator[](size_t i) const { return native[i]; }
};

struct NativeIndexed
{
    const uint32_t* native;
    const uint8_t* indices;
    uint32_t operator[](size_t i) const { return native[indices[i]]; }
};

// The source's native pixels for display, made on first use; null when
// there are none. A picture in memory as straight pixels is converted in one
// pass, and with withRuns its alpha run table is made in the same pass when
// it has none yet.
const uint32_t* NativePixelsOf(MemoryImage* source, const NativeDisplay* display, bool withRuns = false);

// The alpha run table, with the native pixels made first (in one pass with
// the table on a picture's first draw); null when either is missing.
const uint8_t* NativeAlphaRunsOf(MemoryImage* source, const NativeDisplay* display);

// Fetches the source's native pixels (made on first use) and calls body with
// the reader that fits its form; false, without calling, when there are none.
template <typename Body> bool WithNativePixels(MemoryImage* source, const NativeDisplay* display, Body body)
{
    const uint32_t* const native = NativePixelsOf(source, display);
    if (native == nullptr)
    {
        return false;
    }
    if (source->mColorTable != nullptr)
    {
        // The 256-entry form is meaningless without the indices.
        if (source->mColorIndices == nullptr)
        {
            return false;
        }
        body(NativeIndexed{native, source->mColorIndices});
    }
    else
    {
        body(NativeDirect{native});
    }
    return true;
}

} // namespace SurfaceDraw

} // namespace Tern
