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

// A point through the matrix (w divided out). Inline: the balls turn every
// vertex of their spheres through it three times a frame.
inline Vec3 transformPoint(const Matrix& m, Vec3 p)
{
    const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    // Dividing by 1 changes nothing: an affine matrix's points skip it.
    if (w == 0.0f || w == 1.0f) {
        return {x, y, z};
    }
    return {x / w, y / w, z / w};
}

} // namespace plat3d
