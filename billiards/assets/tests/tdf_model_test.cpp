// Table models: the layouts the scene reads, and counts that lie.
#include "billiards/assets/tdf_model.h"
#include "billiards/assets/tests/asset_folder.h"
#include "platform/assetio/billiards_writers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace billiards {
namespace {

using TdfModelTest = testing::AssetFolderTest;

// A mesh of `n` vertices along x, faces (0, 1, 2), (1, 2, 3)..., and
// texture coordinates when asked.
assets::TdfMesh strip(int n, bool texCoords = true)
{
    assets::TdfMesh m;
    for (int i = 0; i < n; ++i) {
        // Vertex i stands at (i, 1, 2) with the normal (0, 1, 0). Because y and z differ, a reader
        // that mixed them up would be caught.
        m.vertices.push_back({float(i), 1.0f, 2.0f, 0.0f, 1.0f, 0.0f});
        if (texCoords) {
            m.texCoords.push_back({float(i) / 10, 0.5f});
        }
    }
    // Each face takes three neighbouring vertices, so n vertices give n - 2 faces: four give (0,
    // 1, 2) and (1, 2, 3), and fewer than three give none.
    for (int i = 0; i + 2 < n; ++i) {
        m.faces.insert(m.faces.end(), {i, i + 1, i + 2});
    }
    return m;
}

using testing::set32;

TEST_F(TdfModelTest, MeshesWithoutNodesReadCompletely)
{
    // The first argument is the render count, checked below as 2. The second mesh leaves out its
    // texture coordinates, so both layouts are read in one file.
    put("carom.tdf", assets::encodeTdf(2, {strip(4), strip(3, false)}));
    TdfModel model;
    ASSERT_EQ(tdfLoad("CAROM.TDF", model), 1);
    EXPECT_EQ(model.renderCount, 2u);
    ASSERT_EQ(model.meshes.size(), 2u);
    const TdfMesh& a = model.meshes[0];
    EXPECT_EQ(a.vertexCount, 4);
    EXPECT_EQ(a.faceCount, 2);
    ASSERT_EQ(a.vertices.size(), 4u);
    EXPECT_EQ(a.vertices[3].x, 3.0f);
    EXPECT_EQ(a.vertices[3].z, 2.0f);
    EXPECT_EQ(a.vertices[3].ny, 1.0f);
    EXPECT_EQ(a.faces[1].v[2], 3);
    EXPECT_EQ(a.texCoords[2].u, 0.2f);
    EXPECT_EQ(a.texCoords[2].v, 0.5f);
    // No texture coordinates: no array (the scene then uses (0, 0)).
    EXPECT_EQ(model.meshes[1].texCoordCount, 0);
    EXPECT_TRUE(model.meshes[1].texCoords.empty());
    EXPECT_TRUE(model.nodes.empty());
    tdfFree(model);
    EXPECT_TRUE(model.meshes.empty());
}

TEST_F(TdfModelTest, NodesReadWithTheirMeshesAndChildren)
{
    // The vertex counts 3, 4 and 5 differ on purpose: each count checked below tells which mesh
    // landed in which node, and the child's 3 shows that it hangs under the second node and not
    // beside it.
    assets::TdfNode leaf{{strip(3)}, {}};
    assets::TdfNode parent{{strip(5)}, {leaf}};
    put("wall.tdf", assets::encodeTdf(0, {}, {assets::TdfNode{{strip(4)}, {}}, parent}));
    TdfModel model;
    ASSERT_EQ(tdfLoad("wall.tdf", model), 1);
    ASSERT_EQ(model.nodes.size(), 2u);
    EXPECT_EQ(model.nodes[0].meshes[0].vertexCount, 4);
    EXPECT_EQ(model.nodes[1].meshes[0].vertexCount, 5);
    ASSERT_EQ(model.nodes[1].children.size(), 1u);
    EXPECT_EQ(model.nodes[1].children[0].meshes[0].vertexCount, 3);
}

TEST_F(TdfModelTest, ATruncatedArrayKeepsWhatItDeliversZeroFilled)
{
    std::vector<uint8_t> bytes = assets::encodeTdf(1, {strip(4, false)});
    // Only the header, the mesh counts and one and a half vertices are left.
    assets::TdfMesh noFaces = strip(4, false);
    // With the faces and texture coordinates gone, the vertices are the last array in the file, so
    // shortening the file cuts nothing else.
    noFaces.faces.clear();
    bytes = assets::encodeTdf(1, {noFaces});
    // The sum is a 16-byte header, 12 bytes of mesh counts, one whole vertex of 28 bytes and 14
    // bytes of the next. The counts still declare four vertices, so the array must keep that
    // length. Vertex 1 is expected to have y 0 although strip gave it 1, and vertex 3 to have x 0
    // where strip gave 3.
    bytes.resize(16 + 12 + 28 + 14);
    TdfModel model;
    ASSERT_EQ(tdfLoadBytes(bytes.data(), bytes.size(), model), 1);
    ASSERT_EQ(model.meshes[0].vertices.size(), 4u);
    EXPECT_EQ(model.meshes[0].vertices[0].y, 1.0f);
    EXPECT_EQ(model.meshes[0].vertices[1].y, 0.0f);
    EXPECT_EQ(model.meshes[0].vertices[3].x, 0.0f);

    // Nothing at all of the vertex array: a failure.
    bytes.resize(16 + 12);
    TdfModel empty;
    EXPECT_EQ(tdfLoadBytes(bytes.data(), bytes.size(), empty), 0);
}

TEST_F(TdfModelTest, TheRenderCountIsHeldToTheMeshCountAndBadFacesAreDropped)
{
    assets::TdfMesh m = strip(3);
    // Three vertices allow the indices 0 to 2. Of the four faces, (0, 1, 3) is too high and (2,
    // -1, 0) is negative; (0, 1, 2) and (2, 1, 0) stay, so the second face kept begins with 2. The
    // face count must fall along with the array.
    m.faces = {0, 1, 2, 0, 1, 3, 2, -1, 0, 2, 1, 0};
    std::vector<uint8_t> bytes = assets::encodeTdf(9, {m});
    TdfModel model;
    ASSERT_EQ(tdfLoadBytes(bytes.data(), bytes.size(), model), 1);
    EXPECT_EQ(model.renderCount, 1u);
    ASSERT_EQ(model.meshes[0].faces.size(), 2u);
    EXPECT_EQ(model.meshes[0].faceCount, 2);
    EXPECT_EQ(model.meshes[0].faces[1].v[0], 2);
}

TEST_F(TdfModelTest, HostileCountsAreRefused)
{
    // The cases below patch this file by byte offset: 4 and 8 are the mesh and node counts in the
    // 16-byte header, and 16, 20 and 24 are the first mesh's vertex, face and texture coordinate
    // counts.
    const std::vector<uint8_t> good = assets::encodeTdf(1, {strip(4)}, {assets::TdfNode{{strip(3)}, {}}});
    struct Case {
        const char* what;
        std::size_t at;
        uint32_t value;
    } cases[] = {
        {"a mesh count the file cannot hold", 4, 0x7FFFFFFF},
        {"a node count the file cannot hold", 8, 0x10000000},
        {"vertices 0x7fffffff", 16, 0x7FFFFFFF},
        {"vertices 65,537", 16, 65537},
        {"faces beyond any table", 20, 0x7FFFFFFF},
        {"texture coordinates 0x7fffffff", 24, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        set32(bytes, c.at, c.value);
        TdfModel model;
        EXPECT_EQ(tdfLoadBytes(bytes.data(), bytes.size(), model), 0) << c.what;
    }
    TdfModel fine;
    // The unpatched bytes must load, or the refusals above could come from the base file and not
    // from the patched count.
    EXPECT_EQ(tdfLoadBytes(good.data(), good.size(), fine), 1);
}

TEST_F(TdfModelTest, NodesNestedTooDeepAreRefused)
{
    // A chain of nodes of one child each: 64 levels read, 10,000 do not.
    auto chain = [](int depth) {
        std::vector<uint8_t> bytes = assets::encodeTdf(0, {});
        // encodeTdf is given no nodes, so the header's node count at offset 8 is set to 1 by hand
        // for the chain's first node.
        set32(bytes, 8, 1);
        for (int i = 0; i < depth; ++i) {
            // A node here is two 32-bit counts: no meshes, then one child, or no child for the
            // last node. chain(2) therefore appends a node with child count 1 and another with 0.
            const uint8_t node[8] = {0, 0, 0, 0, uint8_t(i + 1 < depth ? 1 : 0), 0, 0, 0};
            bytes.insert(bytes.end(), node, node + 8);
        }
        return bytes;
    };
    // 64 and 65 pin the exact limit. The chain of 10,000 takes only about 80 KB, and each of its
    // counts is matched by bytes that are there, so a check of counts against the file's length
    // would not stop it.
    const std::vector<uint8_t> ok = chain(64), deep = chain(65), hostile = chain(10000);
    TdfModel a, b, c;
    EXPECT_EQ(tdfLoadBytes(ok.data(), ok.size(), a), 1);
    EXPECT_EQ(tdfLoadBytes(deep.data(), deep.size(), b), 0);
    EXPECT_EQ(tdfLoadBytes(hostile.data(), hostile.size(), c), 0);
}

TEST_F(TdfModelTest, AMissingFileIsAFailure)
{
    TdfModel model;
    EXPECT_EQ(tdfLoad("wall_tn.tdf", model), 0);
}

} // namespace
} // namespace billiards
