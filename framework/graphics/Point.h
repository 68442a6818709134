#pragma once

namespace Tern
{

// An integer corner of a filled polygon.
class Point
{
public:
    int mX;
    int mY;

    constexpr Point() : mX(0), mY(0) {}
    constexpr Point(int x, int y) : mX(x), mY(y) {}
};

} // namespace Tern
