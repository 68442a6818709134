// Rotated blits of memory images: bilinear, alpha-weighted, in 16.16 steps.

#include <cmath>
#include <type_traits>

#include "framework/graphics/BilinearSample.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/RotatedSpan.h"
#include "framework/graphics/SourcePixels.h"

namespace Tern
{

namespace
{

// The ways a sample can meet the destination. The mode is a template argument, so the pixel loop
// is built once for each and holds no test of it.
enum class RotatedMode
{
    White,
    Tinted,
    AddWhite,
    AddTinted
};

// Wraps a mode in a type, so that it can be handed to a generic lambda as an ordinary argument and
// read back as Blend::value.
template <RotatedMode Mode> using RotatedBlendOf = std::integral_constant<RotatedMode, Mode>;

// What a tinted or additive rotation needs of its colour.
struct RotatedColours
{
    // Clamped alpha, 0 to 255, by which a tinted sample is faded.
    uint32_t alpha;
    // Red, green and blue already multiplied by alpha, 0 to 255, for the tinted additive mode.
    uint32_t add[3];
    // Red, green and blue plus one, 1 to 256, so that a shift by 8 leaves a full channel
    // unchanged.
    uint32_t tint[3];
    const uint8_t* saturation;
};

// One bilinear sample blended into d.
template <RotatedMode Mode>
inline void BlendRotated(uint32_t& d, BilinearSample& sample, const RotatedColours& c)
{
    if constexpr (Mode == RotatedMode::Tinted)
    {
        // Must come before the weight is read, so that the colour's alpha counts in it.
        sample.Fade(c.alpha);
    }
    const uint32_t weight = sample.TotalWeight();
    // Nothing of the sample is left, so the pixel stays. The blend below also relies on this: a
    // weight of 0 over a clear pixel would make its divisor k zero.
    if (weight == 0)
    {
        return;
    }
    uint32_t premultiplied[3];
    for (int ch = 0; ch < 3; ++ch)
    {
        // Channels run red, green, blue, at shifts 16, 8 and 0. The values already carry the
        // sample's weight, so they are not multiplied by it again below.
        premultiplied[ch] = sample.Channel(16 - 8 * ch) / 256;
    }
    if constexpr (Mode == RotatedMode::AddWhite || Mode == RotatedMode::AddTinted)
    {
        // Adding keeps the destination's alpha and changes the colour only.
        uint32_t result = d & 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch)
        {
            const int shift = 16 - 8 * ch;
            // A premultiplied 200 with an add term of 128 gives 100; on a destination channel of
            // 180 the table is then read at 280.
            const uint32_t added =
                Mode == RotatedMode::AddWhite ? premultiplied[ch] : premultiplied[ch] * c.add[ch] / 256;
            result |= uint32_t(c.saturation[((d >> shift) & 0xFF) + added]) << shift;
        }
        d = result;
        return;
    }
    if constexpr (Mode == RotatedMode::Tinted)
    {
        for (int ch = 0; ch < 3; ++ch)
        {
            // A tint channel of 127 is stored as 128 and halves the value: 200 becomes 100.
            premultiplied[ch] = (premultiplied[ch] * c.tint[ch]) >> 8;
        }
    }
    // A nearly full weight is taken as opaque: the sample replaces the pixel and the blend is
    // saved.
    if (weight >= 251)
    {
        d = 0xFF000000u | (premultiplied[0] << 16) | (premultiplied[1] << 8) | premultiplied[2];
        return;
    }
    const uint32_t destAlpha = d >> 24;
    uint32_t result;
    if (destAlpha == 255)
    {
        // k below is 256 over an opaque pixel: the divisions are shifts.
        result = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch)
        {
            const int shift = 16 - 8 * ch;
            // With weight 128, a premultiplied 100 and a destination channel of 200, the sum is
            // 25600 + 199 * 128 = 51072, which shifts down to 199.
            const uint32_t value =
                (premultiplied[ch] * 256 + ((((d >> shift) & 0xFF) * 255) >> 8) * (256 - weight)) >> 8;
            result |= (value < 255 ? value : 255) << shift;
        }
    }
    else
    {
        // k is the joint coverage on a scale up to 256. Over a clear pixel a weight of 128 gives k
        // = 128 and a stored alpha of 127.
        const uint32_t k = 256 - (256 - destAlpha) * (256 - weight) / 256;
        result = (k - 1) << 24;
        for (int ch = 0; ch < 3; ++ch)
        {
            const int shift = 16 - 8 * ch;
            // Dividing by k turns the premultiplied sum back into straight colour: 100 at weight
            // 128 over a clear pixel becomes 25600 / 128 = 200.
            const uint32_t value =
                (premultiplied[ch] * 256 + (((d >> shift) & 0xFF) * destAlpha / 256) * (256 - weight)) / k;
            // The cap keeps a value above 255 from spilling into the next channel.
            result |= (value < 255 ? value : 255) << shift;
        }
    }
    d = result;
}

// Destination pixels first .. last of a row from 16.16 source
// positions (u, v) stepping by (stepU, stepV). Four neighbours inside the
// picture are read straight from its pixels; the rest take its edge.
template <typename Blend>
void RotatedRow(uint32_t* d, int64_t first, int64_t last, int64_t u, int64_t v, int64_t stepU, int64_t stepV,
                const Rect& srcRect, const SourcePixels& pixels, const RotatedColours& colours, Blend)
{
    const int64_t width = pixels.GetWidth();
    const int64_t height = pixels.GetHeight();
    // Null for a palettised source, which sends its pixels through Clamped.
    const uint32_t* const bits = pixels.IsPalettised() ? nullptr : pixels.PixelsAt(0, 0);
    for (int64_t x = first; x <= last; ++x, u += stepU, v += stepV)
    {
        // Positions are relative to srcRect, with 16 bits of fraction: u = 98304 is 1.5, so with
        // srcRect.mX = 10 the sample lies between columns 11 and 12.
        const int64_t su = srcRect.mX + (u >> 16);
        const int64_t sv = srcRect.mY + (v >> 16);
        uint32_t p[4];
        // The pixel to the right and the row below are read as well, hence the + 1 in both upper
        // limits. The limits are the picture's, not those of srcRect.
        if (bits != nullptr && su >= 0 && sv >= 0 && su + 1 < width && sv + 1 < height)
        {
            const uint32_t* const q = bits + size_t(sv) * size_t(width) + size_t(su);
            p[0] = q[0];
            p[1] = q[1];
            p[2] = q[width];
            p[3] = q[width + 1];
        }
        else
        {
            p[0] = pixels.Clamped(su, sv);
            p[1] = pixels.Clamped(su + 1, sv);
            p[2] = pixels.Clamped(su, sv + 1);
            p[3] = pixels.Clamped(su + 1, sv + 1);
        }
        // Four clear neighbours weigh nothing: the pixel stays.
        if (((p[0] | p[1] | p[2] | p[3]) >> 24) == 0)
        {
            continue;
        }
        BilinearSample sample(u, v, p[0], p[1], p[2], p[3]);
        BlendRotated<Blend::value>(d[x], sample, colours);
    }
}

} // namespace

// A rotation by zero, which gives fractional positions the same bilinear sampling.
void MemoryImage::BlitF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                        const Color& color, DrawMode mode)
{
    BlitRotated(source, x, y, srcRect, clip, color, mode, 0.0, 0.0f, 0.0f);
}

// Turns the four corners of srcRect about the pivot, takes the box around them and cuts it to the
// clip and the image. The outputs are written even when the result is false.
bool MemoryImage::RotatedBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                                float centerX, float centerY, double& left, double& top, double& width,
                                double& height) const
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The centre is measured from the top left of the drawn rectangle, so the pivot is that point
    // in the destination.
    const double pivotX = double(x) + centerX;
    const double pivotY = double(y) + centerY;
    const double cornerX[4] = {0.0, double(srcRect.mWidth), 0.0, double(srcRect.mWidth)};
    const double cornerY[4] = {0.0, 0.0, double(srcRect.mHeight), double(srcRect.mHeight)};
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        const double dx = cornerX[i] - centerX;
        const double dy = cornerY[i] - centerY;
        // With y pointing down, a positive angle turns counterclockwise on screen. A quarter turn
        // of a 20 by 10 rectangle about its middle moves the top left corner from (-10, -5) to
        // (-5, 10) around the pivot, and the box becomes 10 wide and 20 high.
        const double px = pivotX + c * dx + s * dy;
        const double py = pivotY - s * dx + c * dy;
        if (i == 0 || px < minX)
        {
            minX = px;
        }
        if (i == 0 || px > maxX)
        {
            maxX = px;
        }
        if (i == 0 || py < minY)
        {
            minY = py;
        }
        if (i == 0 || py > maxY)
        {
            maxY = py;
        }
    }
    const Rect box = clip.Intersection(GetBounds());
    left = minX > box.mX ? minX : double(box.mX);
    top = minY > box.mY ? minY : double(box.mY);
    const double right = maxX < double(box.mX) + box.mWidth ? maxX : double(box.mX) + box.mWidth;
    const double bottom = maxY < double(box.mY) + box.mHeight ? maxY : double(box.mY) + box.mHeight;
    width = right - left;
    height = bottom - top;
    // NaN positions or angles fail here too.
    return width > 0.0 && height > 0.0;
}

// Walks the destination rather than the source: for each row of the turned box it finds the source
// position, narrows the columns to those that fall in srcRect, and has RotatedRow sample and blend
// them.
void MemoryImage::BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                              const Color& color, DrawMode mode, double angle, float centerX, float centerY)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(source);
    if (src == nullptr || (mode != DrawMode::Normal && mode != DrawMode::Additive))
    {
        return;
    }
    uint32_t* const dest = GetBits();
    if (dest == nullptr)
    {
        return;
    }
    double left;
    double top;
    double width;
    double height;
    // RotatedBounds stands first since it fills the four outputs. A srcRect under two pixels in
    // either direction is not drawn, though the bits are still marked.
    if (!RotatedBounds(x, y, srcRect, clip, angle, centerX, centerY, left, top, width, height) ||
        srcRect.mWidth < 2 || srcRect.mHeight < 2 || src->mWidth <= 0 || src->mHeight <= 0)
    {
        MarkBitsChanged();
        return;
    }

    const SourcePixels pixels(src);
    if (!pixels.IsValid())
    {
        return;
    }
    const bool white = color == Color::White;
    RotatedColours colours;
    const Color tint = ClampColor(color);
    colours.alpha = uint32_t(tint.mAlpha);
    // Alpha 128 and red 200 give an add term of 100.
    colours.add[0] = uint32_t(tint.mAlpha * tint.mRed / 255);
    colours.add[1] = uint32_t(tint.mAlpha * tint.mGreen / 255);
    colours.add[2] = uint32_t(tint.mAlpha * tint.mBlue / 255);
    colours.tint[0] = uint32_t(tint.mRed + 1);
    colours.tint[1] = uint32_t(tint.mGreen + 1);
    colours.tint[2] = uint32_t(tint.mBlue + 1);
    colours.saturation = GetSaturationTable();

    const RotatedSource rotated(angle, x, y, centerX, centerY);
    const int64_t stepU = rotated.GetStepU();
    const int64_t stepV = rotated.GetStepV();

    // The box lies within the clip and the image; keep the walk inside it.
    const Rect box = clip.Intersection(GetBounds());
    // left and top are cut to a box that starts at 0 or later, so truncating them rounds down and
    // does not leave the box.
    const int firstX = TruncToInt(left);
    const int firstY = TruncToInt(top);
    // A width of 5.4 gives 5 columns and one of 0.5 still gives 1, while a height of 5.4 gives 6
    // rows.
    const int64_t columns = int64_t(TruncToInt(width - 1.0)) + 1;
    const int64_t rows = int64_t(std::ceil(height));
    const int64_t lastX = int64_t(box.mX) + box.mWidth - 1;
    const int64_t lastY = int64_t(box.mY) + box.mHeight - 1;

    // The mode, colour and the source's form are chosen once, outside the
    // pixel loop.
    auto walk = [&](auto blend)
    {
        for (int64_t r = 0; r < rows; ++r)
        {
            const int64_t destY = firstY + r;
            if (destY < box.mY || destY > lastY)
            {
                continue;
            }
            int64_t rowU;
            int64_t rowV;
            // The position is worked out afresh for each row, so rounding in the steps does not
            // build up from row to row.
            rotated.PositionOf(firstX, destY, rowU, rowV);
            // first and last are offsets from firstX, both inclusive, limited to the box before
            // the source cuts them further.
            int64_t first = box.mX > firstX ? box.mX - firstX : 0;
            int64_t last = lastX - firstX < columns - 1 ? lastX - firstX : columns - 1;
            if (!CutRotatedSpan(RotatedSpanEnds::Exact, rowU, rowV, stepU, stepV, srcRect.mWidth,
                                srcRect.mHeight, first, last))
            {
                continue;
            }
            // Columns first and last are inside the box, so firstX + i is too.
            uint32_t* destRow = dest + size_t(destY) * size_t(mWidth);
            // The start moves along with the columns that were cut: with first = 3 and a stepU of
            // 65536, u begins three source pixels further on.
            RotatedRow(destRow, firstX + first, firstX + last, rowU + first * stepU, rowV + first * stepV,
                       stepU, stepV, srcRect, pixels, colours, blend);
        }
    };
    if (mode == DrawMode::Additive)
    {
        if (white)
        {
            walk(RotatedBlendOf<RotatedMode::AddWhite>());
        }
        else
        {
            walk(RotatedBlendOf<RotatedMode::AddTinted>());
        }
    }
    else if (white)
    {
        walk(RotatedBlendOf<RotatedMode::White>());
    }
    else
    {
        walk(RotatedBlendOf<RotatedMode::Tinted>());
    }
    MarkBitsChanged();
}

} // namespace Tern
