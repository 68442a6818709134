/*
 * Pins down the arithmetic of the small value types used for drawing: how colours pack, how
 * rectangles meet, and in which order matrix and transform steps apply. The order tests use steps
 * that do not commute, so a reversed multiplication gives other numbers. Transform is checked
 * through the matrix it yields and through mComplex, which tells whether it still keeps its parts
 * separately or has folded them into a matrix.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "framework/graphics/Color.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/Transform.h"

namespace Tern
{
namespace
{

TEST(ColorTest, PackedValuesBelowTheAlphaByteAreOpaque)
{
    struct Case
    {
        uint32_t packed;
        Color expected;
    };
    // An alpha byte of 0 is read as "no alpha given" and becomes 255, so fully clear cannot be
    // expressed in packed form; 1 is the lowest alpha that survives. 0x80FF0000 turns negative as
    // an int, and its alpha must still come out as 128.
    const Case cases[] = {
        {0x00FF0000u, Color(255, 0, 0, 255)},        {0x80FF0000u, Color(255, 0, 0, 128)},
        {0x00000000u, Color(0, 0, 0, 255)},          {0x01000000u, Color(0, 0, 0, 1)},
        {0xFF123456u, Color(0x12, 0x34, 0x56, 255)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Color(static_cast<int>(c.packed)), c.expected) << std::hex << c.packed;
    }
}

TEST(ColorTest, ToIntPacksWithoutMaskingAndKeepsOutOfRangeChannels)
{
    EXPECT_EQ(Color::White.ToInt(), 0xFFFFFFFFu);
    // 4 << 24, 1 << 16, 2 << 8 and 3 combined. An alpha of 0 would stay 0 here, unlike in the
    // packed constructor.
    EXPECT_EQ(Color(1, 2, 3, 4).ToInt(), 0x04010203u);
    // A channel above 255 spills into the byte above it.
    EXPECT_EQ(Color(256, 0, 0, 0).ToInt(), 0x01000000u);
    // The value type keeps what it was given; only drawing clamps.
    const Color wild(300, -5, 0, 255);
    EXPECT_EQ(wild.GetRed(), 300);
    EXPECT_EQ(wild.GetGreen(), -5);
    EXPECT_NE(wild, Color::White);
    EXPECT_TRUE(Color() == Color::Black);
}

TEST(RectTest, IntersectionFollowsTheEmptyRules)
{
    struct Case
    {
        Rect a;
        Rect b;
        Rect expected;
    };
    // The result runs from the larger near edge to the smaller far edge. In the first case x goes
    // from 5 to min(10, 15) = 10, so the width is 5. In the last, 2147483000 + 2000 exceeds the
    // int range, and the width is 2147483647 - 2147483000 = 647.
    const Case cases[] = {
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},
        // Touching edges keep their position with a zero width...
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect(10, 0, 0, 5)},
        // ...a gap gives the all-zero rectangle.
        {Rect(0, 0, 10, 10), Rect(11, 0, 5, 5), Rect(0, 0, 0, 0)},
        {Rect(2, 3, 4, 5), Rect(2, 3, 4, 5), Rect(2, 3, 4, 5)},
        // Far edges must not overflow int.
        {Rect(2147483000, 0, 2000, 10), Rect(0, 0, 2147483647, 5), Rect(2147483000, 0, 647, 5)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a.Intersection(c.b), c.expected);
        // Swapping the operands must change nothing.
        EXPECT_EQ(c.b.Intersection(c.a), c.expected);
    }
}

TEST(RectTest, ToRECTWritesRightAndBottomEdges)
{
    // Has the fields of the Windows RECT in the same order, so no Windows header is needed.
    struct FakeRect
    {
        long left, top, right, bottom;
    } out = {};
    Rect(3, 4, 10, 20).ToRECT(&out);
    EXPECT_EQ(out.left, 3);
    EXPECT_EQ(out.top, 4);
    EXPECT_EQ(out.right, 13);
    EXPECT_EQ(out.bottom, 24);
}

// Compares with a tolerance, because the same transform composed in different steps rounds
// differently.
void ExpectMatrixNear(const Matrix3& a, const Matrix3& b)
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-5f) << i << "," << j;
        }
    }
}

TEST(Matrix3Test, OperationsApplyAfterWhatIsThere)
{
    Matrix3 m(true);
    // In the opposite order (1, 1) would go to (11, 21) and end at (22, 63).
    m.Scale(2.0f, 3.0f);
    m.Translate(10.0f, 20.0f);
    // Scale first, then translate: (1, 1) -> (2, 3) -> (12, 23).
    const Vector2 p = m * Vector2(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.y, 23.0f);

    // A quarter turn with this rotation sends +x to -y (anticlockwise on a
    // y-down screen).
    Matrix3 r(true);
    r.Rotate(static_cast<float>(M_PI / 2));
    const Vector3 q = r * Vector3(1.0f, 0.0f, 1.0f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(q.z, 1.0f);
}

TEST(Matrix3Test, ProductIsThisTimesOther)
{
    Matrix3 a(true);
    a.m[0][1] = 2.0f; // shear
    Matrix3 b(true);
    b.m[0][2] = 5.0f; // translate x
    b.m[1][2] = 7.0f; // translate y
    // If a were applied first, the origin would stay put under the shear and end at (5, 7).
    const Matrix3 ab = a * b;
    // (a * b) applies b first: (0, 0) -> (5, 7) -> (5 + 2 * 7, 7).
    const Vector2 p = ab * Vector2(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 19.0f);
    EXPECT_FLOAT_EQ(p.y, 7.0f);
}

TEST(TransformTest, SimplePartsTurnComplexOnlyWhenTheyMust)
{
    const float a = 0.3f;
    const float b = 0.2f;

    Transform rotations;
    rotations.Rotate(a);
    rotations.Rotate(b);
    // Rotations simply add up, 0.3 + 0.2, so no matrix is needed yet.
    EXPECT_FALSE(rotations.mComplex);
    EXPECT_FLOAT_EQ(rotations.mRot, a + b);
    Matrix3 expectedRot(true);
    expectedRot.Rotate(a + b);
    ExpectMatrixNear(rotations.GetMatrix(), expectedRot);

    Transform scaleThenRotate;
    scaleThenRotate.Scale(2.0f, 2.0f);
    EXPECT_FALSE(scaleThenRotate.mComplex);
    // A uniform scale commutes with rotation, yet rotating after it is still expected to switch to
    // the matrix form.
    scaleThenRotate.Rotate(a);
    EXPECT_TRUE(scaleThenRotate.mComplex);
    Matrix3 expected(true);
    expected.Scale(2.0f, 2.0f);
    expected.Rotate(a); // R(a) x S(2, 2)
    ExpectMatrixNear(scaleThenRotate.GetMatrix(), expected);

    Transform mirrored;
    // A negative factor makes the transform complex at once, even as the first step.
    mirrored.Scale(-1.0f, 1.0f);
    EXPECT_TRUE(mirrored.mComplex);

    Transform preTranslated;
    preTranslated.mPreTransX = 4.0f;
    // (1, 0) moves to x = 5 and is then doubled to 10; a translation applied after the scale would
    // give 6.
    preTranslated.Scale(2.0f, 2.0f);
    EXPECT_TRUE(preTranslated.mComplex);
    // The pre-translation is kept in the matrix the scale applies to.
    const Vector2 p = preTranslated.GetMatrix() * Vector2(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 10.0f);

    preTranslated.Reset();
    EXPECT_FALSE(preTranslated.mComplex);
}

TEST(TransformTest, PostTranslationComesAfterTheSimplePart)
{
    Transform t;
    t.Scale(3.0f, 2.0f);
    t.mPostTransX = 5.0f;
    t.mPostTransY = -1.0f;
    // (1, 1) scales to (3, 2) and then moves to (8, 1). Moving first would give (18, 0).
    const Vector2 p = t.GetMatrix() * Vector2(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(p.x, 8.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
}

} // namespace
} // namespace Tern
