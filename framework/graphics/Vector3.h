/*
 * Holds three plain floats, zero unless given, and works in constant expressions.
 */
#pragma once

namespace Tern
{

class Vector3
{
public:
    float x;
    float y;
    float z;

    constexpr Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
};

} // namespace Tern
