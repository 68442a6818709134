#pragma once
// Copying pixels between surfaces of one depth: straight, stretched to the
// nearest pixel, mirrored, with a source colour key; and solid fills. The
// rectangles are checked by the caller.

#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace Platform
{

struct BltSurface
{
    uint8_t* pixels;
    int pitch;
    int width;
    int height;
    int bytesPerPixel;
};

struct BltRequest
{
    // The whole destination rectangle asked for; the source rectangle is
    // mapped onto it.
    RECT dest;
    RECT source;
    // The part of dest actually written (inside dest and the surface).
    RECT clip;
    bool mirrorLeftRight;
    bool mirrorUpDown;
    // Source pixels whose colour bits lie in [keyLow, keyHigh] are skipped.
    bool useKey;
    uint32_t keyMask;
    uint32_t keyLow;
    uint32_t keyHigh;
};

// Source and destination must not share memory.
void BltPixels(const BltSurface& dest, const BltSurface& source, const BltRequest& request);

void FillPixels(const BltSurface& dest, const RECT& area, uint32_t value);

} // namespace Platform
