/*
 * Holds a plain pair of floats, zero unless given.
 */
#pragma once

namespace Tern
{

class Vector2
{
public:
    float x;
    float y;

    constexpr Vector2() : x(0.0f), y(0.0f) {}
    constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}
};

} // namespace Tern
