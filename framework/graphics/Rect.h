#pragma once

#include <cstdint>

namespace Tern
{

// An integer rectangle; the right and bottom edges (x + width, y + height)
// are exclusive. Width or height 0 is empty, yet its x and y still count.
class Rect
{
public:
    int mX;
    int mY;
    int mWidth;
    int mHeight;

    constexpr Rect() : mX(0), mY(0), mWidth(0), mHeight(0) {}
    constexpr Rect(int x, int y, int width, int height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    // The overlap of two rectangles. A negative width or height gives
    // (0, 0, 0, 0); exactly 0 keeps the position. Edges are summed in 64 bits
    // so rectangles near the int range do not overflow.
    constexpr Rect Intersection(const Rect& other) const
    {
        const int64_t left = mX > other.mX ? mX : other.mX;
        const int64_t top = mY > other.mY ? mY : other.mY;
        const int64_t rightA = int64_t(mX) + mWidth;
        const int64_t rightB = int64_t(other.mX) + other.mWidth;
        const int64_t bottomA = int64_t(mY) + mHeight;
        const int64_t bottomB = int64_t(other.mY) + other.mHeight;
        const int64_t width = (rightA < rightB ? rightA : rightB) - left;
        const int64_t height = (bottomA < bottomB ? bottomA : bottomB) - top;
        if (width < 0 || height < 0)
        {
            return Rect(0, 0, 0, 0);
        }
        return Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                    static_cast<int>(height));
    }

    constexpr bool operator==(const Rect& other) const
    {
        return mX == other.mX && mY == other.mY && mWidth == other.mWidth && mHeight == other.mHeight;
    }
    constexpr bool operator!=(const Rect& other) const { return !(*this == other); }

    // Writes left, top, right, bottom into a Windows-shaped RECT (any struct
    // with those four fields), so this header needs no platform type.
    template <typename WinRect> void ToRECT(WinRect* out) const
    {
        out->left = mX;
        out->top = mY;
        out->right = mX + mWidth;
        out->bottom = mY + mHeight;
    }
};

} // namespace Tern
