// Table models come from the billiards client's folder: any bytes must give
// a model whose arrays hold what their counts say and whose faces name only
// vertices the mesh has, or be refused.
#include "billiards/assets/tdf_model.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const billiards::TdfMesh& m)
{
    if (m.vertexCount > billiards::tdfMaxVertices) {
        std::abort();
    }
    if (m.vertexCount > 0 && m.vertices.size() != size_t(m.vertexCount)) {
        std::abort();
    }
    if (m.texCoordCount > 0 && m.texCoords.size() != size_t(m.texCoordCount)) {
        std::abort();
    }
    for (const billiards::TdfFace& f : m.faces) {
        for (int32_t v : f.v) {
            if (v < 0 || v >= m.vertexCount) {
                std::abort();
            }
        }
    }
}

void check(const billiards::TdfNode& n, int depth)
{
    if (depth > billiards::tdfMaxNodeDepth) {
        std::abort();
    }
    for (const billiards::TdfMesh& m : n.meshes) {
        check(m);
    }
    for (const billiards::TdfNode& c : n.children) {
        check(c, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    billiards::TdfModel model;
    if (billiards::tdfLoadBytes(data, size, model) == 1) {
        if (model.renderCount > model.meshes.size()) {
            std::abort();
        }
        for (const billiards::TdfMesh& m : model.meshes) {
            check(m);
        }
        for (const billiards::TdfNode& n : model.nodes) {
            check(n, 1);
        }
    }
    // A failed load leaves what it read for the release.
    billiards::tdfFree(model);
    return 0;
}
