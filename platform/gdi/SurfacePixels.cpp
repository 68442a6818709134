/*
 * Draws solid colours and coverage masks into 16- or 32-bit pixel memory that it borrows and never
 * frees. Init checks the bitmap and turns each colour mask into a channel description; until it
 * succeeds, Fill and BlendCoverage do nothing. Both then clip to the surface first, since Read and
 * Write check no bounds, and go pixel by pixel: read, replace the colour bits, write back.
 */
#include "platform/gdi/SurfacePixels.h"

#include <algorithm>
#include <cstring>

namespace Platform
{

SurfacePixels::SurfacePixels() : bitmap(), channels(), colorBits(0), valid(false) {}

// Splits a mask into shift and width: 0x03E0 gives shift 5 and 5 bits. On failure *channel is left
// untouched.
bool SurfacePixels::MakeChannel(uint32_t mask, int bitCount, Channel* channel)
{
    // The bitCount test comes first because shifting a 32-bit value by 32 is undefined. A 16-bit
    // surface refuses a mask with bits above bit 15.
    if (mask == 0 || (bitCount < 32 && (mask >> bitCount) != 0))
    {
        return false;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
    {
        ++shift;
    }
    int bits = 0;
    // The bound on shift + bits keeps a mask that reaches bit 31 from being shifted by 32.
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1) != 0)
    {
        ++bits;
    }
    // Contiguous masks only, and no wider than 16 bits.
    if (shift + bits < 32 && (mask >> (shift + bits)) != 0)
    {
        return false;
    }
    if (bits > 16)
    {
        return false;
    }
    channel->mask = mask;
    channel->shift = shift;
    channel->bits = bits;
    FillExpandTable(channel);
    return true;
}

void SurfacePixels::FillExpandTable(Channel* channel)
{
    // The table has 256 entries, enough for 8 bits; Expand shifts wider channels down instead.
    if (channel->bits > 8)
    {
        return;
    }
    const uint32_t max = (1u << channel->bits) - 1;
    for (uint32_t value = 0; value <= max; ++value)
    {
        // Adding max / 2 rounds to the nearest value, and the top value lands on 255: with 5 bits,
        // 16 gives (4080 + 15) / 31 = 132 and 31 gives 255.
        channel->expand[value] = uint8_t((value * 255 + max / 2) / max);
    }
}

bool SurfacePixels::Init(const SurfaceDCBitmap& source)
{
    // Cleared first so that a failed second Init does not leave the object drawing with a
    // half-replaced state.
    valid = false;
    bitmap = source;
    if (bitmap.pixels == nullptr || bitmap.width <= 0 || bitmap.height <= 0)
    {
        return false;
    }
    if (bitmap.bitCount != 16 && bitmap.bitCount != 32)
    {
        return false;
    }
    // Compared in 64 bits because width times bytes per pixel can exceed an int. A negative
    // (bottom-up) pitch is refused, as is one shorter than a row.
    if (bitmap.pitch <= 0 || int64_t(bitmap.pitch) < int64_t(bitmap.width) * (bitmap.bitCount / 8))
    {
        return false;
    }
    uint32_t red = bitmap.redMask;
    uint32_t green = bitmap.greenMask;
    uint32_t blue = bitmap.blueMask;
    if (red == 0 && green == 0 && blue == 0)
    {
        if (bitmap.bitCount == 16)
        {
            red = 0x7C00;
            green = 0x03E0;
            blue = 0x001F;
        }
        else
        {
            red = 0xFF0000;
            green = 0x00FF00;
            blue = 0x0000FF;
        }
    }
    if (!MakeChannel(red, bitmap.bitCount, &channels[0]) ||
        !MakeChannel(green, bitmap.bitCount, &channels[1]) ||
        !MakeChannel(blue, bitmap.bitCount, &channels[2]))
    {
        return false;
    }
    // A bit shared by two masks would mix two channels when Pack combines them.
    if ((red & green) != 0 || (red & blue) != 0 || (green & blue) != 0)
    {
        return false;
    }
    colorBits = red | green | blue;
    valid = true;
    return true;
}

int SurfacePixels::Expand(const Channel& channel, uint32_t pixel)
{
    const uint32_t value = (pixel & channel.mask) >> channel.shift;
    if (channel.bits > 8)
    {
        return int(value >> (channel.bits - 8));
    }
    return channel.expand[value];
}

uint32_t SurfacePixels::Compress(const Channel& channel, int value)
{
    const uint32_t v = uint32_t(value) & 0xFF;
    uint32_t scaled = 0;
    if (channel.bits >= 8)
    {
        // Repeats the top bits of v below it so that 255 fills the channel: for 10 bits, 255 gives
        // 1020 | 3 = 1023. For 8 bits the second term is zero.
        scaled = (v << (channel.bits - 8)) | (v >> (16 - channel.bits));
    }
    else
    {
        scaled = v >> (8 - channel.bits);
    }
    return (scaled << channel.shift) & channel.mask;
}

uint32_t SurfacePixels::Pack(COLORREF color) const
{
    return Compress(channels[0], GetRValue(color)) | Compress(channels[1], GetGValue(color)) |
           Compress(channels[2], GetBValue(color));
}

uint32_t SurfacePixels::Read(int x, int y) const
{
    const uint8_t* row = static_cast<const uint8_t*>(bitmap.pixels) + size_t(y) * size_t(bitmap.pitch);
    if (bitmap.bitCount == 16)
    {
        uint16_t value = 0;
        // Copied with memcpy because neither the pixel pointer nor the pitch is checked for
        // alignment.
        std::memcpy(&value, row + size_t(x) * 2, 2);
        return value;
    }
    uint32_t value = 0;
    std::memcpy(&value, row + size_t(x) * 4, 4);
    return value;
}

void SurfacePixels::Write(int x, int y, uint32_t value)
{
    uint8_t* row = static_cast<uint8_t*>(bitmap.pixels) + size_t(y) * size_t(bitmap.pitch);
    if (bitmap.bitCount == 16)
    {
        const uint16_t narrow = uint16_t(value);
        std::memcpy(row + size_t(x) * 2, &narrow, 2);
        return;
    }
    std::memcpy(row + size_t(x) * 4, &value, 4);
}

bool SurfacePixels::Intersect(const RECT& area, const RECT& clip, RECT* out) const
{
    // The rectangle is written even when it is empty, so callers use *out only on true.
    out->left = std::max({area.left, clip.left, LONG(0)});
    out->top = std::max({area.top, clip.top, LONG(0)});
    out->right = std::min({area.right, clip.right, LONG(bitmap.width)});
    out->bottom = std::min({area.bottom, clip.bottom, LONG(bitmap.height)});
    return out->left < out->right && out->top < out->bottom;
}

void SurfacePixels::BlendCoverage(int x, int y, const uint8_t* coverage, int width, int rows, int pitch,
                                  COLORREF color, const RECT& clip)
{
    if (!valid || coverage == nullptr || width <= 0 || rows <= 0)
    {
        return;
    }
    // In 64 bits: a glyph far off the surface must not overflow the edges.
    const int64_t right = int64_t(x) + width;
    const int64_t bottom = int64_t(y) + rows;
    const RECT area = {LONG(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                       LONG(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)),
                       LONG(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX)),
                       LONG(std::clamp<int64_t>(bottom, INT32_MIN, INT32_MAX))};
    RECT visible;
    if (!Intersect(area, clip, &visible))
    {
        return;
    }
    const uint32_t packed = Pack(color);
    const int colour[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    for (int py = visible.top; py < visible.bottom; ++py)
    {
        // The visible part lies inside the glyph's area, so both offsets are non-negative: with x
        // = -3 and drawing from column 0, the first pixel reads source[3].
        const uint8_t* source = coverage + size_t(int64_t(py) - y) * size_t(pitch);
        for (int px = visible.left; px < visible.right; ++px)
        {
            const int a = source[int64_t(px) - x];
            if (a == 0)
            {
                continue;
            }
            const uint32_t old = Read(px, py);
            if (a == 255)
            {
                Write(px, py, (old & ~colorBits) | packed);
                continue;
            }
            uint32_t blended = old & ~colorBits;
            for (int c = 0; c < 3; ++c)
            {
                const int d = Expand(channels[c], old);
                // The 127 rounds the division by 255: colour 255 over 0 at a = 128 gives (32640 +
                // 127) / 255 = 128, which a 5-bit channel stores as 16.
                const int v = (colour[c] * a + d * (255 - a) + 127) / 255;
                blended |= Compress(channels[c], v);
            }
            Write(px, py, blended);
        }
    }
}

void SurfacePixels::Fill(const RECT& area, COLORREF color, const RECT& clip)
{
    RECT visible;
    if (!valid || !Intersect(area, clip, &visible))
    {
        return;
    }
    const uint32_t packed = Pack(color);
    for (int py = visible.top; py < visible.bottom; ++py)
    {
        for (int px = visible.left; px < visible.right; ++px)
        {
            Write(px, py, (Read(px, py) & ~colorBits) | packed);
        }
    }
}

} // namespace Platform
