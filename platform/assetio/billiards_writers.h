#pragma once
// Writers of the billiards client's asset formats: Windows BMP pictures and
// textures, packed pictures (.pvk: a gzip stream of a BMP), table models
// (.tdf) and the info file of mesh textures. The placeholder generator uses
// them, and so do tests that need small files of a known shape.
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// A 24-bit bottom-up BMP of width x height pixels given as 0x00RRGGBB, top row first.
std::vector<uint8_t> encodeBmp(int width, int height, const std::vector<uint32_t>& pixels);

// The bytes as one gzip stream.
std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& bytes);

// A .pvk picture: the gzipped BMP.
inline std::vector<uint8_t> encodePvk(int width, int height, const std::vector<uint32_t>& pixels)
{
    return gzipBytes(encodeBmp(width, height, pixels));
}

struct TdfVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 1, nz = 0;
};

struct TdfMesh {
    std::vector<TdfVertex> vertices;
    std::vector<int32_t> faces;  // three vertex indices a face
    struct TexCoord {
        float u = 0, v = 0;
    };
    std::vector<TexCoord> texCoords;  // entry i belongs to vertex i
};

struct TdfNode {
    std::vector<TdfMesh> meshes;
    std::vector<TdfNode> children;
};

// A .tdf model: the header (render count, mesh count, node count, 0), the
// meshes, then the nodes with their meshes and children.
std::vector<uint8_t> encodeTdf(uint32_t renderCount, const std::vector<TdfMesh>& meshes,
                               const std::vector<TdfNode>& nodes = {});

// The info file: for the table and then the wall model, the texture count and
// the texture index of each mesh, as "2;3;0,1,1,\r\n1;2;0,0".
std::string encodeInfoFile(int tableTextures, const std::vector<int>& tableMeshTextures, int wallTextures,
                           const std::vector<int>& wallMeshTextures);

} // namespace assets
