// The matrix helpers of the 3D layer: row vectors, a left-handed space, depth 0..1.
#include "platform/3d/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plat3d {
namespace {

void expectNear(Vec3 got, Vec3 want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST(Matrix, RotationsTurnAsWritten)
{
    const float a = 0.3f, c = std::cos(a), s = std::sin(a);
    const Vec3 p{1, 2, 3};
    expectNear(transformPoint(rotationX(a), p), {1, 2 * c - 3 * s, 2 * s + 3 * c}, "about x");
    expectNear(transformPoint(rotationY(a), p), {1 * c + 3 * s, 2, -1 * s + 3 * c}, "about y");
    expectNear(transformPoint(rotationZ(a), p), {1 * c - 2 * s, 1 * s + 2 * c, 3}, "about z");
}

TEST(Matrix, AProductAppliesItsLeftFactorFirst)
{
    // Turn a quarter about z, then move by (10, 0, 0).
    const Matrix m = multiply(rotationZ(1.5707964f), translationMatrix(10, 0, 0));
    expectNear(transformPoint(m, {1, 0, 0}), {10, 1, 0}, "turn then move");
    const Matrix back = multiply(translationMatrix(10, 0, 0), rotationZ(1.5707964f));
    expectNear(transformPoint(back, {1, 0, 0}), {0, 11, 0}, "move then turn");
}

TEST(Matrix, TheViewPutsTheEyeAtTheOriginLookingAlongZ)
{
    Matrix v;
    ASSERT_EQ(setViewMatrix(v, {-300, 30, 100}, {0, 5, 100}, {0, 1, 0}), ok3d);
    expectNear(transformPoint(v, {-300, 30, 100}), {0, 0, 0}, "the eye");
    const Vec3 target = transformPoint(v, {0, 5, 100});
    EXPECT_NEAR(target.x, 0, 1e-3);
    EXPECT_NEAR(target.y, 0, 1e-3);
    EXPECT_GT(target.z, 0);
    // Left-handed: looking along +x with y up, +z lies to the left.
    EXPECT_LT(transformPoint(v, {0, 5, 200}).x, 0);
    EXPECT_GT(transformPoint(v, {0, 50, 100}).y, 0);
}

TEST(Matrix, LookingStraightDownNeedsAnotherUp)
{
    Matrix v;
    EXPECT_NE(setViewMatrix(v, {312.5f, 906.25f, 156.25f}, {312.5f, 3.125f, 156.25f}, {0, 1, 0}), ok3d);
    ASSERT_EQ(setViewMatrix(v, {312.5f, 906.25f, 156.25f}, {312.5f, 3.125f, 156.25f}, {0, 0, 1}), ok3d);
    // +z of the table is up on the screen, +x to the right.
    EXPECT_GT(transformPoint(v, {312.5f, 0, 300}).y, 0);
    EXPECT_GT(transformPoint(v, {600, 0, 156.25f}).x, 0);
    EXPECT_NE(setViewMatrix(v, {1, 1, 1}, {1, 1, 1}, {0, 1, 0}), ok3d);
}

TEST(Matrix, TheProjectionMapsNearToZeroAndFarToOne)
{
    Matrix p;
    ASSERT_EQ(setProjectionMatrix(p, 0.5f, 496.0f / 800.0f, 1.0f, 6000.0f), ok3d);
    EXPECT_NEAR(transformPoint(p, {0, 0, 1}).z, 0.0f, 1e-5);
    EXPECT_NEAR(transformPoint(p, {0, 0, 6000}).z, 1.0f, 1e-5);
    // Half the field of view up reaches the top edge; across, the aspect widens it.
    const float t = std::tan(0.25f);
    EXPECT_NEAR(transformPoint(p, {0, 100 * t, 100}).y, 1.0f, 1e-4);
    EXPECT_NEAR(transformPoint(p, {100 * t * 800 / 496, 0, 100}).x, 1.0f, 1e-4);
    EXPECT_NE(setProjectionMatrix(p, 0.5f, 1.0f, 5.0f, 5.0f), ok3d);
}

} // namespace
} // namespace plat3d
