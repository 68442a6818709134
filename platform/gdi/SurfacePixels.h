#pragma once
// Pixel writes onto a 16- or 32-bit surface through its channel masks. Bits
// outside the masks (alpha) are kept as they are.

#include <cstdint>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/SurfaceDCBitmap.h"

namespace Platform
{

class SurfacePixels
{
public:
    SurfacePixels();
    // False when the bitmap cannot be drawn on; nothing is drawn then.
    bool Init(const SurfaceDCBitmap& bitmap);
    bool IsValid() const { return valid; }
    int Width() const { return bitmap.width; }
    int Height() const { return bitmap.height; }
    int BitCount() const { return bitmap.bitCount; }

    // The colour as the surface stores it (each channel truncated to its bits).
    uint32_t Pack(COLORREF color) const;
    // Blends coverage (0..255, rows of `pitch` bytes) of the colour in at
    // (x, y), inside the clip rectangle and the surface only.
    void BlendCoverage(int x, int y, const uint8_t* coverage, int width, int rows, int pitch, COLORREF color,
                       const RECT& clip);
    void Fill(const RECT& area, COLORREF color, const RECT& clip);

private:
    struct Channel
    {
        uint32_t mask;
        int shift;
        int bits;
        // Channel value to 8 bits, for channels of up to 8 bits.
        uint8_t expand[256];
    };

    static bool MakeChannel(uint32_t mask, int bitCount, Channel* channel);
    static int Expand(const Channel& channel, uint32_t pixel);
    static void FillExpandTable(Channel* channel);
    static uint32_t Compress(const Channel& channel, int value);
    uint32_t Read(int x, int y) const;
    void Write(int x, int y, uint32_t value);
    // Clip ∩ area ∩ surface; false when empty.
    bool Intersect(const RECT& area, const RECT& clip, RECT* out) const;

    SurfaceDCBitmap bitmap;
    Channel channels[3];
    uint32_t colorBits;
    bool valid;
};

} // namespace Platform
