#pragma once

namespace Tern
{

// One horizontal run of a span fill: the row first, then where it starts and
// how many pixels it covers.
class Span
{
public:
    int mY;
    int mX;
    int mWidth;

    constexpr Span() : mY(0), mX(0), mWidth(0) {}
    constexpr Span(int y, int x, int width) : mY(y), mX(x), mWidth(width) {}
};

} // namespace Tern
