/*
 * Builds and composes 3x3 transforms: Translate, Rotate and Scale each start from an identity, set
 * the entries they need and multiply from the left, so calls take effect in the order they are
 * made.
 */
#include "framework/graphics/Matrix3.h"

#include <cmath>

namespace Tern
{

Matrix3::Matrix3(bool identity)
{
    if (identity)
    {
        LoadIdentity();
    }
}

void Matrix3::LoadIdentity()
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            m[i][j] = (i == j) ? 1.0f : 0.0f;
        }
    }
}

Matrix3 Matrix3::operator*(const Matrix3& other) const
{
    // The product is built in a local, so both operands stay readable until it is finished.
    Matrix3 result;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            result.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j];
        }
    }
    return result;
}

Vector2 Matrix3::operator*(const Vector2& v) const
{
    // The vector counts as (x, y, 1), which is why the third column is added unscaled.
    return Vector2(m[0][0] * v.x + m[0][1] * v.y + m[0][2], m[1][0] * v.x + m[1][1] * v.y + m[1][2]);
}

Vector3 Matrix3::operator*(const Vector3& v) const
{
    return Vector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                   m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                   m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

void Matrix3::Translate(float tx, float ty)
{
    Matrix3 t(true);
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    *this = t * *this;
}

void Matrix3::Rotate(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix3 r(true);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    *this = r * *this;
}

void Matrix3::Scale(float sx, float sy)
{
    Matrix3 s(true);
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    *this = s * *this;
}

} // namespace Tern
