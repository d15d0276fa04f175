#pragma once
// Matrix helpers of the 3D layer, for row vectors in a left-handed space
// (see d3d_types.h): a product A x B applies A first.
#include "platform/3d/d3d_types.h"

namespace plat3d {

Matrix identityMatrix();
Matrix translationMatrix(float x, float y, float z);
// Rotations by `angle` radians; about x: (x, y cos a - z sin a, y sin a + z cos a).
Matrix rotationX(float angle);
Matrix rotationY(float angle);
Matrix rotationZ(float angle);
Matrix multiply(const Matrix& a, const Matrix& b);

// The view matrix of an eye at `from` looking at `at`, `up` upwards.
// Fails (identity) when the eye and the point coincide or up runs along the view.
Result setViewMatrix(Matrix& m, Vec3 from, Vec3 at, Vec3 up);
// The projection of a field of view `fov` (radians, vertical), `aspect` the
// viewport's height / width, between the near and far planes; depth runs
// 0 at near to 1 at far.
Result setProjectionMatrix(Matrix& m, float fov, float aspect, float nearPlane, float farPlane);

// A point through the matrix (w divided out).
Vec3 transformPoint(const Matrix& m, Vec3 p);

} // namespace plat3d
