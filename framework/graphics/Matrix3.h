#pragma once

#include "framework/graphics/Vector2.h"
#include "framework/graphics/Vector3.h"

namespace Tern
{

// A 3x3 row-major matrix for 2D affine work: (x, y) maps to
// (m00 x + m01 y + m02, m10 x + m11 y + m12). Translate, Rotate and Scale
// apply after what is already there (the new matrix multiplies from the left).
class Matrix3
{
public:
    float m[3][3];

    Matrix3() {}
    explicit Matrix3(bool identity);

    void LoadIdentity();

    Matrix3 operator*(const Matrix3& other) const;
    Vector2 operator*(const Vector2& v) const;
    Vector3 operator*(const Vector3& v) const;

    void Translate(float tx, float ty);
    // Radians; with y growing downwards a positive angle turns the picture
    // anticlockwise as seen.
    void Rotate(float angle);
    void Scale(float sx, float sy);
};

} // namespace Tern
