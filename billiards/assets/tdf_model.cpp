/*
 * Turns the bytes of a table model into meshes and a tree of nodes. tdfLoad gathers the file in
 * memory and hands it to tdfLoadBytes, which reads the header, the model's own meshes and then the
 * nodes, with tdfReadNode calling itself for children. One TdfReader is passed down by reference,
 * so its position is shared and the reads must follow the file's order. A 0 from a nested read
 * ends the whole load and leaves the part already read in the model.
 */
#include "billiards/assets/tdf_model.h"

#include "platform/encoding/little_endian.h"
#include "platform/files/paths.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace billiards {

namespace {

// The least bytes a mesh and a node take in a file: their counts.
constexpr std::size_t meshHeaderSize = 12;
constexpr std::size_t nodeHeaderSize = 8;
// Model files are small; anything near this is not a model.
constexpr std::size_t tdfMaxFileSize = 256u << 20;

// A count the bytes left can carry at `minimum` bytes an entry.
bool countFits(int32_t count, std::size_t minimum, std::size_t left)
{
    // The product is taken in 64 bits because a large count times 12 can exceed 32. With 30 bytes
    // left, two meshes (24) pass and three (36) do not, so a tiny file cannot ask for a huge
    // allocation.
    return count <= 0 || uint64_t(count) * minimum <= left;
}

// Reads a positive count of records; an array cut short by the end of the
// file keeps its count, zero-filled; nothing there fails.
template <typename Record>
bool readArray(TdfReader& file, int32_t count, std::vector<Record>& out)
{
    // A count of zero or below takes no bytes and leaves `out` as it was.
    if (count <= 0) {
        return true;
    }
    out.assign(std::size_t(count), Record{});
    return file.records(out.data(), out.size(), sizeof(Record)) > 0;
}

} // namespace

bool TdfReader::i32(int32_t& v)
{
    uint32_t u = 0;
    const bool ok = u32(u);
    v = static_cast<int32_t>(u);
    return ok;
}

bool TdfReader::u32(uint32_t& v)
{
    v = 0;
    if (left() < 4) {
        // Moving to the end makes the next read fail too, instead of letting it pick up the odd
        // bytes.
        at_ = size_;
        return false;
    }
    const uint8_t* p = bytes_ + at_;
    v = plat::loadU32(p);
    at_ += 4;
    return true;
}

std::size_t TdfReader::records(void* out, std::size_t count, std::size_t recordSize)
{
    // With 30 bytes left, a request for four 12-byte records gives whole = 2: 24 bytes are copied,
    // 2 is returned, and the position skips the last 6.
    const std::size_t whole = left() / recordSize;
    const std::size_t n = count < whole ? count : whole;
    if (n > 0) {
        std::memcpy(out, bytes_ + at_, n * recordSize);
    }
    // A partial record at the end is read too (its bytes are lost as in a
    // short read); the next read then finds the end.
    at_ = n < count ? size_ : at_ + n * recordSize;
    return n;
}

int32_t tdfReadMesh(TdfReader& file, TdfMesh& mesh)
{
    if (!file.i32(mesh.vertexCount) || !file.i32(mesh.faceCount) || !file.i32(mesh.texCoordCount)) {
        return 0;
    }
    // Only upper bounds are checked here; a negative count passes and reads as an empty array.
    if (mesh.vertexCount > tdfMaxVertices || mesh.faceCount > tdfMaxFaces || mesh.texCoordCount > tdfMaxVertices) {
        return 0;
    }
    if (!readArray(file, mesh.vertexCount, mesh.vertices) || !readArray(file, mesh.faceCount, mesh.faces) ||
        !readArray(file, mesh.texCoordCount, mesh.texCoords)) {
        return 0;
    }
    // Faces that name a vertex the mesh does not have are dropped.
    const int32_t v = mesh.vertexCount > 0 ? mesh.vertexCount : 0;
    // Kept faces slide down in place; `kept` never passes the face being read, so no unread face
    // is overwritten.
    std::size_t kept = 0;
    for (const TdfFace& f : mesh.faces) {
        if (f.v[0] >= 0 && f.v[0] < v && f.v[1] >= 0 && f.v[1] < v && f.v[2] >= 0 && f.v[2] < v) {
            mesh.faces[kept++] = f;
        }
    }
    mesh.faces.resize(kept);
    mesh.faceCount = mesh.faceCount > 0 ? int32_t(kept) : mesh.faceCount;
    return 1;
}

int32_t tdfReadNode(TdfReader& file, TdfNode& node, int32_t depth)
{
    // Top nodes are depth 1, so level 64 is read and level 65 refused, which bounds the recursion.
    if (depth > tdfMaxNodeDepth) {
        return 0;
    }
    if (!file.i32(node.meshCount) || !file.i32(node.childCount)) {
        return 0;
    }
    if (!countFits(node.meshCount, meshHeaderSize, file.left()) ||
        !countFits(node.childCount, nodeHeaderSize, file.left())) {
        return 0;
    }
    if (node.meshCount > 0) {
        node.meshes.resize(std::size_t(node.meshCount));
        for (TdfMesh& m : node.meshes) {
            if (!tdfReadMesh(file, m)) {
                return 0;
            }
        }
    }
    if (node.childCount > 0) {
        node.children.resize(std::size_t(node.childCount));
        for (TdfNode& c : node.children) {
            if (!tdfReadNode(file, c, depth + 1)) {
                return 0;
            }
        }
    }
    return 1;
}

// Nothing is cleared first, so pass a fresh or freed model.
int32_t tdfLoadBytes(const uint8_t* bytes, std::size_t size, TdfModel& model)
{
    TdfReader file(bytes, size);
    uint32_t reserved = 0;
    if (!file.u32(model.renderCount) || !file.i32(model.meshCount) || !file.i32(model.nodeCount) ||
        !file.u32(reserved)) {
        return 0;
    }
    if (!countFits(model.meshCount, meshHeaderSize, file.left()) ||
        !countFits(model.nodeCount, nodeHeaderSize, file.left())) {
        return 0;
    }
    // A negative count becomes 0, since a plain cast would make it a huge limit. A renderCount of
    // 5 with 3 meshes becomes 3.
    const uint32_t meshes = model.meshCount > 0 ? uint32_t(model.meshCount) : 0;
    if (model.renderCount > meshes) {
        model.renderCount = meshes;
    }
    if (model.meshCount > 0) {
        model.meshes.resize(std::size_t(model.meshCount));
        for (TdfMesh& m : model.meshes) {
            if (!tdfReadMesh(file, m)) {
                return 0;
            }
        }
    }
    if (model.nodeCount > 0) {
        model.nodes.resize(std::size_t(model.nodeCount));
        for (TdfNode& n : model.nodes) {
            if (!tdfReadNode(file, n)) {
                return 0;
            }
        }
    }
    return 1;
}

int32_t tdfLoad(std::string_view fileName, TdfModel& model)
{
    std::ifstream in(plat::resolvePath(fileName), std::ios::binary);
    if (!in) {
        return 0;
    }
    std::vector<uint8_t> bytes;
    char buffer[65536];
    // A short last piece makes read fail with gcount above 0, so its bytes are still added; the
    // read after it delivers none and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > tdfMaxFileSize) {
            return 0;
        }
    }
    return tdfLoadBytes(bytes.data(), bytes.size(), model);
}

void tdfFreeNode(TdfNode& node)
{
    for (TdfMesh& m : node.meshes) {
        m.vertices.clear();
        m.faces.clear();
        m.texCoords.clear();
    }
    node.meshes.clear();
    for (TdfNode& c : node.children) {
        tdfFreeNode(c);
    }
    node.children.clear();
}

// Only the vectors are emptied; the count fields keep their values.
void tdfFree(TdfModel& model)
{
    model.meshes.clear();
    for (TdfNode& n : model.nodes) {
        tdfFreeNode(n);
    }
    model.nodes.clear();
}

} // namespace billiards
