/*
 * Cuts one rectangle of an image into pushes, so a control can be larger than its picture. Bars
 * stretch in width only, frames in both directions from a grid of nine pieces. Without an image
 * nothing is pushed, so a default style can be drawn like any other.
 */
#include "engine/interface/znControlStyle.h"

#include "engine/layer/znLayer.h"
#include "engine/resource/znColors.h"

namespace
{

// A third of the length, the last third taking the remainder.
void SplitInThirds(int length, int parts[3])
{
    // 10 splits into 3, 3 and 4.
    parts[0] = length / 3;
    parts[1] = length / 3;
    parts[2] = length - 2 * (length / 3);
}

// The destination lengths: outer parts at their size, the middle the rest.
void StretchMiddle(const int parts[3], int length, int out[3])
{
    out[0] = parts[0];
    out[2] = parts[2];
    // 3, 3, 4 stretched to 50 gives 3, 43, 4. A length of 5 gives a middle of -2, which DrawFrame
    // skips.
    out[1] = length - parts[0] - parts[2];
}

} // namespace

void znControlStyle::DrawPart(znLayer& layer, int srcX, int srcY, int x, int y, float alpha) const
{
    if (mImage != nullptr)
    {
        layer.Push(mImage, srcX, srcY, mWidth, mHeight, x, y, alpha, ZN_WHITE);
    }
}

void znControlStyle::DrawBar(znLayer& layer, int srcX, int srcY, int x, int y, int width, float alpha) const
{
    if (mImage == nullptr)
    {
        return;
    }
    if (width == mWidth)
    {
        DrawPart(layer, srcX, srcY, x, y, 1.0f);
        return;
    }
    // A style 21 wide has halves of 10; the single column between them fills the middle, 80 pixels
    // of a bar of 100.
    const int half = mWidth / 2;
    layer.Push(mImage, srcX, srcY, half, mHeight, x, y, alpha, ZN_WHITE);
    const int middle = width - 2 * half;
    if (middle > 0)
    {
        layer.PushStretched(mImage, srcX + half, srcY, 1, mHeight, x + half, y, middle, mHeight, alpha,
                            ZN_WHITE);
    }
    // Placed from the right edge, so in a bar narrower than two halves they overlap and the end
    // still fits.
    layer.Push(mImage, srcX + mWidth - half, srcY, half, mHeight, x + width - half, y, alpha, ZN_WHITE);
}

void znControlStyle::DrawFrame(znLayer& layer, int x, int y, int width, int height, float alpha) const
{
    if (mImage == nullptr)
    {
        return;
    }
    int srcWidths[3];
    int srcHeights[3];
    int destWidths[3];
    int destHeights[3];
    SplitInThirds(mWidth, srcWidths);
    SplitInThirds(mHeight, srcHeights);
    StretchMiddle(srcWidths, width, destWidths);
    StretchMiddle(srcHeights, height, destHeights);

    int srcY = mSrcY;
    int destY = y;
    for (int row = 0; row < 3; ++row)
    {
        int srcX = mSrcX;
        int destX = x;
        for (int column = 0; column < 3; ++column)
        {
            if (destWidths[column] > 0 && destHeights[row] > 0)
            {
                layer.PushStretched(mImage, srcX, srcY, srcWidths[column], srcHeights[row], destX, destY,
                                    destWidths[column], destHeights[row], alpha, ZN_WHITE);
            }
            // Positions move on even past a skipped piece. With widths 3, -2, 4 the last piece
            // starts at 1 and ends at 5, the frame's edge.
            srcX += srcWidths[column];
            destX += destWidths[column];
        }
        srcY += srcHeights[row];
        destY += destHeights[row];
    }
}
