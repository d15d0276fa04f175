#include "tools/mkbilliards/table_models.h"

#include "tools/mkbilliards/billiards_catalogue.h"

#include <cmath>

namespace mkbilliards {

namespace {

struct V3 {
    float x, y, z;
};

V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Texture coordinates of a point: the two coordinates across the face, by `scale` units a repeat.
struct UvPlane {
    int uAxis, vAxis;  // 0 x, 1 y, 2 z
    float scale;
    float coord(V3 p, int axis) const { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }
    assets::TdfMesh::TexCoord at(V3 p) const { return {coord(p, uAxis) / scale, coord(p, vAxis) / scale}; }
};

// A quad p0 p1 p2 p3 (around its edge) facing `normal`, cut into an n x m grid.
void addQuad(assets::TdfMesh& mesh, V3 p0, V3 p1, V3 p2, V3 p3, V3 normal, UvPlane uv, int n = 1, int m = 1)
{
    if (dot(cross(sub(p1, p0), sub(p2, p0)), normal) < 0) {
        std::swap(p1, p3);
    }
    const int base = int(mesh.vertices.size());
    for (int j = 0; j <= m; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float s = float(i) / float(n), t = float(j) / float(m);
            // Bilinear between the corners: p0 -> p1 along s, p0 -> p3 along t.
            const V3 a{p0.x + (p1.x - p0.x) * s, p0.y + (p1.y - p0.y) * s, p0.z + (p1.z - p0.z) * s};
            const V3 b{p3.x + (p2.x - p3.x) * s, p3.y + (p2.y - p3.y) * s, p3.z + (p2.z - p3.z) * s};
            const V3 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
            mesh.vertices.push_back({p.x, p.y, p.z, normal.x, normal.y, normal.z});
            mesh.texCoords.push_back(uv.at(p));
        }
    }
    const int row = n + 1;
    for (int j = 0; j < m; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = base + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            mesh.faces.insert(mesh.faces.end(), {a, b, c, a, c, d});
        }
    }
}

// A box's faces other than its bottom, from (x0, y0, z0) to (x1, y1, z1).
void addBox(assets::TdfMesh& mesh, float x0, float y0, float z0, float x1, float y1, float z1, float uvScale)
{
    const UvPlane top{0, 2, uvScale}, alongX{0, 1, uvScale}, alongZ{2, 1, uvScale};
    addQuad(mesh, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0}, top);
    addQuad(mesh, {x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1}, alongX);
    addQuad(mesh, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1}, alongX);
    addQuad(mesh, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {-1, 0, 0}, alongZ);
    addQuad(mesh, {x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, {1, 0, 0}, alongZ);
}

// A flat disc on the plane y, facing up.
void addDisc(assets::TdfMesh& mesh, float cx, float cz, float y, float radius)
{
    const int base = int(mesh.vertices.size());
    mesh.vertices.push_back({cx, y, cz, 0, 1, 0});
    mesh.texCoords.push_back({0.5f, 0.5f});
    constexpr int segments = 16;
    for (int k = 0; k < segments; ++k) {
        const float a = float(k) * 6.2831853f / segments;
        mesh.vertices.push_back({cx + radius * std::cos(a), y, cz + radius * std::sin(a), 0, 1, 0});
        mesh.texCoords.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int k = 0; k < segments; ++k) {
        const int a = base + 1 + k, b = base + 1 + (k + 1) % segments;
        // Up-facing: centre, then the next point, then this one (x right, z forward).
        mesh.faces.insert(mesh.faces.end(), {base, b, a});
    }
}

constexpr float L = tableSceneLength;
constexpr float W = tableSceneWidth;
constexpr float cushionWidth = 12.0f;
constexpr float cushionHeight = 9.0f;
constexpr float railOuter = 40.0f;
constexpr float railHeight = 10.0f;
constexpr float tableDepth = 60.0f;

} // namespace

std::vector<assets::TdfMesh> tableMeshes()
{
    std::vector<assets::TdfMesh> meshes(5);
    // Cloth: a grid, so that the lights shade it across.
    addQuad(meshes[0], {0, 0, 0}, {L, 0, 0}, {L, 0, W}, {0, 0, W}, {0, 1, 0}, UvPlane{0, 2, 62.5f}, 16, 8);
    // Cushions along the four sides.
    const float c = cushionWidth;
    addBox(meshes[1], -c, 0, -c, L + c, cushionHeight, 0, 20.0f);
    addBox(meshes[1], -c, 0, W, L + c, cushionHeight, W + c, 20.0f);
    addBox(meshes[1], -c, 0, 0, 0, cushionHeight, W, 20.0f);
    addBox(meshes[1], L, 0, 0, L + c, cushionHeight, W, 20.0f);
    // The wooden rail around them, down to the table's foot.
    const float r = railOuter;
    addBox(meshes[2], -r, -tableDepth, -r, L + r, railHeight, -c, 60.0f);
    addBox(meshes[2], -r, -tableDepth, W + c, L + r, railHeight, W + r, 60.0f);
    addBox(meshes[2], -r, -tableDepth, -c, -c, railHeight, W + c, 60.0f);
    addBox(meshes[2], L + c, -tableDepth, -c, L + r, railHeight, W + c, 60.0f);
    // Pocket marks: the four corners and the middles of the long sides.
    const float y = railHeight + 0.1f;
    for (float px : {-c, L / 2, L + c}) {
        addDisc(meshes[3], px, -c, y, 14.0f);
        addDisc(meshes[3], px, W + c, y, 14.0f);
    }
    // Marks on the rail: seven along each long side, three along each short one.
    for (int k = 1; k < 8; ++k) {
        const float x = L * float(k) / 8;
        addDisc(meshes[4], x, -(c + r) / 2, y, 2.5f);
        addDisc(meshes[4], x, W + (c + r) / 2, y, 2.5f);
    }
    for (int k = 1; k < 4; ++k) {
        const float z = W * float(k) / 4;
        addDisc(meshes[4], -(c + r) / 2, z, y, 2.5f);
        addDisc(meshes[4], L + (c + r) / 2, z, y, 2.5f);
    }
    return meshes;
}

std::vector<assets::TdfMesh> wallMeshes()
{
    std::vector<assets::TdfMesh> meshes(2);
    const float x0 = -1000, x1 = L + 1000, z0 = -1000, z1 = W + 1000, floorY = -120, ceiling = 700;
    addQuad(meshes[0], {x0, floorY, z0}, {x1, floorY, z0}, {x1, floorY, z1}, {x0, floorY, z1}, {0, 1, 0},
            UvPlane{0, 2, 200.0f}, 8, 8);
    // The four walls, facing into the room.
    const UvPlane alongX{0, 1, 200.0f}, alongZ{2, 1, 200.0f};
    addQuad(meshes[1], {x0, floorY, z0}, {x1, floorY, z0}, {x1, ceiling, z0}, {x0, ceiling, z0}, {0, 0, 1}, alongX, 8, 4);
    addQuad(meshes[1], {x0, floorY, z1}, {x1, floorY, z1}, {x1, ceiling, z1}, {x0, ceiling, z1}, {0, 0, -1}, alongX, 8, 4);
    addQuad(meshes[1], {x0, floorY, z0}, {x0, floorY, z1}, {x0, ceiling, z1}, {x0, ceiling, z0}, {1, 0, 0}, alongZ, 8, 4);
    addQuad(meshes[1], {x1, floorY, z0}, {x1, floorY, z1}, {x1, ceiling, z1}, {x1, ceiling, z0}, {-1, 0, 0}, alongZ, 8, 4);
    return meshes;
}

} // namespace mkbilliards
