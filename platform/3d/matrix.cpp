#include "platform/3d/matrix.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cstring>

namespace plat3d {

namespace {

// Our row-major rows are GLM's columns: glm's column-vector M x v equals
// our row-vector v x M when the storage is shared.
glm::mat4 toGlm(const Matrix& m)
{
    glm::mat4 g;
    std::memcpy(&g[0][0], &m.m[0][0], sizeof m.m);
    return g;
}

Matrix fromGlm(const glm::mat4& g)
{
    Matrix m;
    std::memcpy(&m.m[0][0], &g[0][0], sizeof m.m);
    return m;
}

} // namespace

Matrix identityMatrix() { return Matrix{}; }

Matrix translationMatrix(float x, float y, float z)
{
    Matrix m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

Matrix rotationX(float a)
{
    Matrix m;
    const float c = std::cos(a), s = std::sin(a);
    m.m[1][1] = c;
    m.m[1][2] = s;
    m.m[2][1] = -s;
    m.m[2][2] = c;
    return m;
}

Matrix rotationY(float a)
{
    Matrix m;
    const float c = std::cos(a), s = std::sin(a);
    m.m[0][0] = c;
    m.m[0][2] = -s;
    m.m[2][0] = s;
    m.m[2][2] = c;
    return m;
}

Matrix rotationZ(float a)
{
    Matrix m;
    const float c = std::cos(a), s = std::sin(a);
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    return m;
}

Matrix multiply(const Matrix& a, const Matrix& b)
{
    // Row vectors: v x (A x B) = (v x A) x B; in GLM's columns that is B * A.
    return fromGlm(toGlm(b) * toGlm(a));
}

Result setViewMatrix(Matrix& m, Vec3 from, Vec3 at, Vec3 up)
{
    const glm::vec3 eye(from.x, from.y, from.z), target(at.x, at.y, at.z), upward(up.x, up.y, up.z);
    const glm::vec3 view = target - eye;
    const float length = glm::length(view);
    if (length < 1e-6f) {
        m = Matrix{};
        return invalidArgument3d;
    }
    const glm::vec3 z = view / length;
    // Up without its part along the view gives y; x completes a left-handed frame.
    glm::vec3 y = upward - glm::dot(upward, z) * z;
    if (glm::length(y) < 1e-6f) {
        m = Matrix{};
        return invalidArgument3d;
    }
    y = glm::normalize(y);
    const glm::vec3 x = glm::cross(y, z);
    m = Matrix{};
    m.m[0][0] = x.x;
    m.m[1][0] = x.y;
    m.m[2][0] = x.z;
    m.m[0][1] = y.x;
    m.m[1][1] = y.y;
    m.m[2][1] = y.z;
    m.m[0][2] = z.x;
    m.m[1][2] = z.y;
    m.m[2][2] = z.z;
    m.m[3][0] = -glm::dot(eye, x);
    m.m[3][1] = -glm::dot(eye, y);
    m.m[3][2] = -glm::dot(eye, z);
    return ok3d;
}

Result setProjectionMatrix(Matrix& m, float fov, float aspect, float nearPlane, float farPlane)
{
    if (std::fabs(farPlane - nearPlane) < 0.01f || std::fabs(std::sin(fov / 2)) < 0.01f) {
        return invalidArgument3d;
    }
    const float w = aspect * (std::cos(fov / 2) / std::sin(fov / 2));
    const float h = 1.0f * (std::cos(fov / 2) / std::sin(fov / 2));
    const float q = farPlane / (farPlane - nearPlane);
    m = Matrix{};
    m.m[0][0] = w;
    m.m[1][1] = h;
    m.m[2][2] = q;
    m.m[2][3] = 1.0f;
    m.m[3][2] = -q * nearPlane;
    m.m[3][3] = 0.0f;
    return ok3d;
}

} // namespace plat3d
