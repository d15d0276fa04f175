// The GL device keeps the layer's conventions: clear, clockwise front faces,
// depth 0..1, screen vertices in pixels, textures modulated by the vertex
// colour, the colour key, and lights in world space.
#include "platform/3d/gl_device.h"
#include "platform/3d/matrix.h"
#include "platform/3d/tests/gl/gl_fixture.h"

namespace plat3d {
namespace {

using GlDeviceTest = testing::GlTest;

TLVertex screen(float x, float y, float z, PackedColour c, float u = 0, float v = 0)
{
    TLVertex t;
    t.x = x;
    t.y = y;
    t.z = z;
    t.rhw = 1;
    t.colour = c;
    t.u = u;
    t.v = v;
    return t;
}

// A w x h screen rectangle as a strip wound as the scene winds its overlays
// (bottom left, top left, bottom right, top right).
void rect(Device3D& d, float x, float y, float w, float h, float z, PackedColour c)
{
    const TLVertex v[4] = {screen(x, y + h, z, c, 0, 1), screen(x, y, z, c, 0, 0), screen(x + w, y + h, z, c, 1, 1),
                           screen(x + w, y, z, c, 1, 0)};
    d.drawTLVertices(Primitive::TriangleStrip, v, 4);
}

TEST_F(GlDeviceTest, ClearThenScreenQuadsWithDepthAndCulling)
{
    startFramework(64, 48);
    Device3D& d = *device_;
    d.clear(0xFF102030, 1.0f);
    d.beginScene();
    d.setRenderState(RenderState::Lighting, 0);
    rect(d, 4, 4, 20, 20, 0.5f, 0xFFFF0000);
    // Further away (z 0.8): hidden where the red one stands, shown beside it.
    rect(d, 14, 4, 20, 20, 0.8f, 0xFF00FF00);
    // Wound the other way: culled.
    const TLVertex back[3] = {screen(40, 30, 0.1f, 0xFF0000FF), screen(40, 44, 0.1f, 0xFF0000FF),
                              screen(60, 30, 0.1f, 0xFF0000FF)};
    d.drawTLVertices(Primitive::TriangleList, back, 3);
    d.endScene();
    const plat::PictureView p = d.lockBackBuffer();
    EXPECT_EQ(p.at(1, 1), 0x102030u);
    EXPECT_EQ(p.at(10, 10), 0xFF0000u);
    EXPECT_EQ(p.at(20, 10), 0xFF0000u);
    EXPECT_EQ(p.at(30, 10), 0x00FF00u);
    EXPECT_EQ(p.at(44, 33), 0x102030u);
}

TEST_F(GlDeviceTest, TexturesModulateAndTheColourKeyDropsBlack)
{
    startFramework(32, 32);
    Device3D& d = *device_;
    plat::Picture checker;
    checker.create(2, 1);
    checker.view().row(0)[0] = 0x000000;
    checker.view().row(0)[1] = 0xFFFFFF;
    std::unique_ptr<Texture> t = d.createTexture(checker.view(), false);
    d.clear(0xFF0000FF, 1.0f);
    d.beginScene();
    d.setTexture(0, t.get());
    // Grey vertices times white texels: grey; black texels stay black.
    rect(d, 0, 0, 32, 16, 0.5f, 0xFF808080);
    // Keyed: the black half lets the blue clear colour through.
    t->setColourKeyBlack();
    d.setRenderState(RenderState::ColourKeyEnable, 1);
    rect(d, 0, 16, 32, 16, 0.5f, 0xFFFFFFFF);
    d.endScene();
    const plat::PictureView p = d.lockBackBuffer();
    EXPECT_EQ(p.at(4, 8), 0x000000u);
    EXPECT_EQ(p.at(28, 8), 0x808080u);
    EXPECT_EQ(p.at(4, 24), 0x0000FFu);
    EXPECT_EQ(p.at(28, 24), 0xFFFFFFu);
}

TEST_F(GlDeviceTest, AMeshUnderTheViewAndProjectionLitFromItsFront)
{
    startFramework(64, 64);
    Device3D& d = *device_;
    Matrix view, projection;
    ASSERT_EQ(setViewMatrix(view, {0, 0, -10}, {0, 0, 0}, {0, 1, 0}), ok3d);
    ASSERT_EQ(setProjectionMatrix(projection, 1.0f, 1.0f, 1.0f, 100.0f), ok3d);
    d.setTransform(TransformType::View, view);
    d.setTransform(TransformType::Projection, projection);
    Light light;
    light.type = LightType::Directional;
    light.diffuse = {1, 1, 1, 1};
    light.direction = {0, 0, 1};  // travelling away from the eye, onto the quad's front
    d.setLight(0, light);
    d.lightEnable(0, true);
    Material m;
    m.diffuse = {1, 0, 0, 1};
    d.setMaterial(m);
    d.setRenderState(RenderState::Lighting, 1);
    // A square in the plane z = 0 facing the eye (normal -z), wound clockwise as seen from it.
    auto vertex = [](float x, float y) {
        Vertex v;
        v.x = x;
        v.y = y;
        v.nz = -1;
        return v;
    };
    const Vertex quad[4] = {vertex(-2, -2), vertex(-2, 2), vertex(2, -2), vertex(2, 2)};
    d.clear(0xFF000000, 1.0f);
    d.beginScene();
    d.drawVertices(Primitive::TriangleStrip, quad, 4);
    // The same square turned away (seen from behind): culled.
    d.setTransform(TransformType::World, translationMatrix(0, 0, 0));
    const Vertex turned[4] = {vertex(3, -2), vertex(7, -2), vertex(3, 2), vertex(7, 2)};
    d.drawVertices(Primitive::TriangleStrip, turned, 4);
    d.endScene();
    const plat::PictureView p = d.lockBackBuffer();
    const uint32_t centre = p.at(32, 32);
    EXPECT_GT((centre >> 16) & 0xFF, 200u);
    EXPECT_LT((centre >> 8) & 0xFF, 30u);
    EXPECT_EQ(p.at(2, 2), 0u);
    // Right of the first square the turned one would stand: nothing there.
    EXPECT_EQ(p.at(62, 32), 0u);
}

} // namespace
} // namespace plat3d
