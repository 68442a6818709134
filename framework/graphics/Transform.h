#pragma once

#include "framework/graphics/Matrix3.h"

namespace Tern
{

// A 2D transform kept as simple parts (a rotation or a scale between two
// translations) for as long as it can be, so the drawing context can use the
// cheap rotate and stretch blits; once a part cannot be held that way it
// turns complex and every operation goes into the matrix.
class Transform
{
public:
    Matrix3 mMatrix; // valid only when not dirty
    bool mDirty;
    bool mComplex;
    bool mHaveRot;
    bool mHaveScale;
    float mPreTransX;
    float mPreTransY;
    float mPostTransX;
    float mPostTransY;
    float mScaleX;
    float mScaleY;
    float mRot; // radians

    Transform();

    void Reset();
    void Rotate(float angle);
    void Scale(float sx, float sy);
    void MakeFullMatrix();
    void UpdateMatrix();
    const Matrix3& GetMatrix();
};

} // namespace Tern
