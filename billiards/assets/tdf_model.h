#pragma once
// Table models (.tdf): a header (render count, mesh count, node count, a
// reserved word), the meshes, then the nodes, each node holding meshes and
// child nodes. Little-endian, no padding.
//
// The files are outside input, so the reader refuses what it cannot hold:
// counts that the bytes left cannot carry, more than 65,536 vertices in a
// mesh, nodes nested deeper than 64. An array cut short by the end of the
// file is kept with the rest zero-filled (only an array of which nothing is
// there fails), the render count is held to the mesh count, and a face that
// names a vertex the mesh does not have is dropped.
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace billiards {

struct TdfVertex {
    int32_t unused = 0;
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
};

struct TdfFace {
    int32_t v[3] = {};
};

struct TdfTexCoord {
    float unused = 0;
    float u = 0, v = 0;
    float unused2 = 0;
};

static_assert(sizeof(TdfVertex) == 28 && sizeof(TdfFace) == 12 && sizeof(TdfTexCoord) == 16,
              "the records are read as they stand in the file");

struct TdfMesh {
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
    int32_t texCoordCount = 0;
    std::vector<TdfVertex> vertices;
    std::vector<TdfFace> faces;
    std::vector<TdfTexCoord> texCoords;  // entry i belongs to vertex i
};

struct TdfNode {
    int32_t meshCount = 0;
    int32_t childCount = 0;
    std::vector<TdfMesh> meshes;
    std::vector<TdfNode> children;
};

struct TdfModel {
    uint32_t renderCount = 0;  // the leading meshes the scene draws
    int32_t meshCount = 0;
    int32_t nodeCount = 0;
    std::vector<TdfMesh> meshes;
    std::vector<TdfNode> nodes;
};

constexpr int32_t tdfMaxVertices = 65536;
constexpr int32_t tdfMaxFaces = 1 << 18;
constexpr int32_t tdfMaxNodeDepth = 64;

// A bounded reader over the bytes of one model file.
class TdfReader {
public:
    TdfReader(const uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    std::size_t left() const { return size_ - at_; }
    bool i32(int32_t& v);
    bool u32(uint32_t& v);
    // Up to `count` records of `recordSize` bytes; the number delivered.
    std::size_t records(void* out, std::size_t count, std::size_t recordSize);

private:
    const uint8_t* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// 1 when the whole model was read, 0 otherwise; on failure what was read
// stays in `model` (tdfFree releases it).
int32_t tdfLoad(std::string_view fileName, TdfModel& model);
int32_t tdfLoadBytes(const uint8_t* bytes, std::size_t size, TdfModel& model);
int32_t tdfReadMesh(TdfReader& file, TdfMesh& mesh);
int32_t tdfReadNode(TdfReader& file, TdfNode& node, int32_t depth = 1);

void tdfFree(TdfModel& model);
void tdfFreeNode(TdfNode& node);

} // namespace billiards
