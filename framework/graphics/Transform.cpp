/*
 * Gathers rotations and scales as plain numbers and builds the matrix from them when it is asked
 * for. Simple changes mark the matrix dirty; once the transform is complex, they go straight into
 * the matrix and the parts stand still until Reset.
 */
#include "framework/graphics/Transform.h"

namespace Tern
{

Transform::Transform() : mMatrix(true)
{
    Reset();
}

void Transform::Reset()
{
    mDirty = true;
    mComplex = false;
    mHaveRot = false;
    mHaveScale = false;
    mPreTransX = 0.0f;
    mPreTransY = 0.0f;
    mPostTransX = 0.0f;
    mPostTransY = 0.0f;
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    mRot = 0.0f;
}

void Transform::Rotate(float angle)
{
    if (!mComplex && !mHaveScale)
    {
        mRot += angle;
        mHaveRot = true;
        mDirty = true;
        return;
    }
    MakeFullMatrix();
    mMatrix.Rotate(angle);
}

void Transform::Scale(float sx, float sy)
{
    // A scale can be held as two factors only with no rotation or pre-translation before it.
    // Negative factors mirror, so they go to the matrix too.
    if (!mComplex && !mHaveRot && mPreTransX == 0.0f && mPreTransY == 0.0f && sx >= 0.0f && sy >= 0.0f)
    {
        mScaleX *= sx;
        mScaleY *= sy;
        mHaveScale = true;
        mDirty = true;
        return;
    }
    MakeFullMatrix();
    mMatrix.Scale(sx, sy);
}

// The parts held so far must be in the matrix before the next operation is applied to it.
void Transform::MakeFullMatrix()
{
    if (!mComplex)
    {
        mComplex = true;
        UpdateMatrix();
    }
}

void Transform::UpdateMatrix()
{
    // A complex matrix is left clean, so it is not rebuilt here; that would lose the operations
    // applied since.
    if (!mDirty)
    {
        return;
    }
    mDirty = false;
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mPreTransX;
    mMatrix.m[1][2] = mPreTransY;
    if (mHaveScale)
    {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    }
    else if (mHaveRot)
    {
        mMatrix.Rotate(mRot);
    }
    if (mPostTransX != 0.0f || mPostTransY != 0.0f)
    {
        mMatrix.Translate(mPostTransX, mPostTransY);
    }
}

const Matrix3& Transform::GetMatrix()
{
    UpdateMatrix();
    return mMatrix;
}

} // namespace Tern
