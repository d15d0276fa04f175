/*
 * Serialises pictures, table models and mesh texture lists into the bytes or text of their files.
 * Models are written depth first with counts ahead of the items they count, so the order of the
 * append calls is the file layout. Pictures become uncompressed BMP data, which the gzip step can
 * then pack. Apart from that step, which throws if zlib fails, the writers do no checking of their
 * input.
 */
#include "platform/assetio/billiards_writers.h"

#include "platform/encoding/little_endian.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace assets {
namespace {

void putFloat(std::vector<uint8_t>& out, float f)
{
    // Copies the bit pattern, not the value: 1.0f becomes 0x3F800000 and is stored as 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    plat::appendLe32(out, bits);
}

void putMesh(std::vector<uint8_t>& out, const TdfMesh& mesh)
{
    plat::appendLe32(out, static_cast<uint32_t>(mesh.vertices.size()));
    // Whole faces only, in step with the loop below: seven indices count as two faces, and the
    // seventh is not written.
    plat::appendLe32(out, static_cast<uint32_t>(mesh.faces.size() / 3));
    plat::appendLe32(out, static_cast<uint32_t>(mesh.texCoords.size()));
    for (const TdfVertex& v : mesh.vertices) {
        // A zero word leads each vertex, which makes it 28 bytes with its six floats.
        plat::appendLe32(out, 0);
        for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz}) {
            putFloat(out, f);
        }
    }
    for (std::size_t i = 0; i + 2 < mesh.faces.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            plat::appendLe32(out, static_cast<uint32_t>(mesh.faces[i + k]));
        }
    }
    // Each entry takes four floats, with u and v in the middle between two zeros.
    for (const TdfMesh::TexCoord& t : mesh.texCoords) {
        putFloat(out, 0.0f);
        putFloat(out, t.u);
        putFloat(out, t.v);
        putFloat(out, 0.0f);
    }
}

// Both counts come first, then the node's own meshes, then each child in full with its descendants
// before the next child. A leaf without meshes is just two zero words.
void putNode(std::vector<uint8_t>& out, const TdfNode& node)
{
    plat::appendLe32(out, static_cast<uint32_t>(node.meshes.size()));
    plat::appendLe32(out, static_cast<uint32_t>(node.children.size()));
    for (const TdfMesh& m : node.meshes) {
        putMesh(out, m);
    }
    for (const TdfNode& c : node.children) {
        putNode(out, c);
    }
}

} // namespace

std::vector<uint8_t> encodeBmp(int width, int height, const std::vector<uint32_t>& pixels)
{
    // BMP rows are padded to a multiple of four bytes: width 2 needs 6 bytes and takes 8, width 4
    // needs 12 and takes 12.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    plat::appendLe32(out, 54 + pixelBytes);
    plat::appendLe32(out, 0);
    // Pixels start after the 14-byte file header and the 40-byte info header.
    plat::appendLe32(out, 54);
    plat::appendLe32(out, 40);
    plat::appendLe32(out, static_cast<uint32_t>(width));
    plat::appendLe32(out, static_cast<uint32_t>(height));
    plat::appendLe16(out, 1);
    plat::appendLe16(out, 24);
    plat::appendLe32(out, 0);
    plat::appendLe32(out, pixelBytes);
    plat::appendLe32(out, 2835);
    plat::appendLe32(out, 2835);
    plat::appendLe32(out, 0);
    plat::appendLe32(out, 0);
    // A positive height means bottom-up rows, so the last row of the input goes out first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            // Lowest byte first gives the blue, green, red order of the format: 0x336699 is stored
            // as 99 66 33. The top byte is dropped.
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p >> 16));
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < stride; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& bytes)
{
    z_stream z{};
    // 15 window bits + 16: a gzip header and trailer around the deflate data.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("gzip: deflateInit2 failed");
    }
    // The whole stream is made by one deflate call, so the buffer has to hold the worst case from
    // the start.
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32);
    // zlib declares its input pointer without const, but deflate only reads from it.
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    const std::size_t written = out.size() - z.avail_out;
    // Freed before the status is looked at, so the throw below does not leak zlib's state.
    deflateEnd(&z);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("gzip: deflate did not finish");
    }
    out.resize(written);
    return out;
}

std::vector<uint8_t> encodeTdf(uint32_t renderCount, const std::vector<TdfMesh>& meshes,
                               const std::vector<TdfNode>& nodes)
{
    std::vector<uint8_t> out;
    plat::appendLe32(out, renderCount);
    plat::appendLe32(out, static_cast<uint32_t>(meshes.size()));
    plat::appendLe32(out, static_cast<uint32_t>(nodes.size()));
    plat::appendLe32(out, 0);
    for (const TdfMesh& m : meshes) {
        putMesh(out, m);
    }
    for (const TdfNode& n : nodes) {
        putNode(out, n);
    }
    return out;
}

std::string encodeInfoFile(int tableTextures, const std::vector<int>& tableMeshTextures, int wallTextures,
                           const std::vector<int>& wallMeshTextures)
{
    auto section = [](int textures, const std::vector<int>& meshes, bool last) {
        std::string s = std::to_string(textures) + ";" + std::to_string(meshes.size()) + ";";
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            s += std::to_string(meshes[i]);
            // The first section keeps a comma after its last index and the final section does not.
            // With no meshes neither has a comma: two textures give "2;0;".
            if (!last || i + 1 < meshes.size()) {
                s += ",";
            }
        }
        return s;
    };
    return section(tableTextures, tableMeshTextures, false) + "\r\n" + section(wallTextures, wallMeshTextures, true);
}

} // namespace assets
