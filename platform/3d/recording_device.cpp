/*
 * Turns each device call into data a test can inspect. The setters overwrite the current state,
 * and a draw call copies that state together with its vertices into a new entry of draws. Later
 * setter calls therefore leave earlier entries as they were. No geometry reaches the back buffer:
 * of the calls here, only clear paints it.
 */
#include "platform/3d/recording_device.h"

namespace plat3d {

RecordingDevice3D::RecordingDevice3D(int32_t width, int32_t height) : width_(width), height_(height)
{
    backBuffer_.create(width, height);
}

Result RecordingDevice3D::clear(PackedColour colour, float)
{
    clears.push_back(colour);
    // The top byte is dropped for the picture, while clears keeps the whole value: 0xFF102030 is
    // recorded as given and painted as 0x102030. The depth is ignored.
    plat::fillPicture(backBuffer_.view(), 0, 0, width_, height_, colour & 0xFFFFFF);
    return ok3d;
}

Result RecordingDevice3D::beginScene()
{
    // A scripted failure returns before the count, so scenesBegun holds successful starts only.
    if (failBeginScene) {
        return failed3d;
    }
    ++scenesBegun;
    return ok3d;
}

Result RecordingDevice3D::endScene()
{
    ++scenesEnded;
    return ok3d;
}

// A type that is neither World nor View lands in projection.
Result RecordingDevice3D::setTransform(TransformType type, const Matrix& m)
{
    (type == TransformType::World ? world : (type == TransformType::View ? view : projection)) = m;
    return ok3d;
}

Result RecordingDevice3D::setRenderState(RenderState state, uint32_t value)
{
    states[state] = value;
    return ok3d;
}

Result RecordingDevice3D::setTextureStageState(int32_t stage, StageState state, uint32_t value)
{
    // Other stages are accepted but leave no trace; setTexture does the same.
    if (stage == 0) {
        stage0[state] = value;
    }
    return ok3d;
}

Result RecordingDevice3D::setMaterial(const Material& m)
{
    material = m;
    return ok3d;
}

Result RecordingDevice3D::setLight(int32_t index, const Light& light)
{
    lights[index] = light;
    return ok3d;
}

Result RecordingDevice3D::lightEnable(int32_t index, bool on)
{
    // lightsOn has 32 bits, and shifting by an index outside 0 to 31 would be undefined. Enabling
    // lights 0 and 2 gives 5; disabling light 0 then leaves 4.
    if (index < 0 || index > 31) {
        return invalidArgument3d;
    }
    lightsOn = on ? (lightsOn | (1u << index)) : (lightsOn & ~(1u << index));
    return ok3d;
}

Result RecordingDevice3D::setTexture(int32_t stage, Texture* texture)
{
    if (stage == 0) {
        texture_ = texture;
    }
    return ok3d;
}

// Everything is copied by value except the texture, of which only the pointer is kept.
RecordedDraw RecordingDevice3D::snapshot(Primitive type, VertexKind kind) const
{
    RecordedDraw d;
    d.type = type;
    d.kind = kind;
    d.texture = texture_;
    d.world = world;
    d.view = view;
    d.projection = projection;
    d.material = material;
    d.states = states;
    d.stage0 = stage0;
    d.lightsOn = lightsOn;
    return d;
}

Result RecordingDevice3D::drawVertices(Primitive type, const Vertex* vertices, int32_t count)
{
    RecordedDraw d = snapshot(type, VertexKind::Mesh);
    d.vertices.assign(vertices, vertices + count);
    draws.push_back(std::move(d));
    return ok3d;
}

Result RecordingDevice3D::drawLVertices(Primitive type, const LVertex* vertices, int32_t count)
{
    RecordedDraw d = snapshot(type, VertexKind::Lit);
    d.litVertices.assign(vertices, vertices + count);
    draws.push_back(std::move(d));
    return ok3d;
}

Result RecordingDevice3D::drawTLVertices(Primitive type, const TLVertex* vertices, int32_t count)
{
    RecordedDraw d = snapshot(type, VertexKind::Transformed);
    d.screenVertices.assign(vertices, vertices + count);
    draws.push_back(std::move(d));
    return ok3d;
}

Result RecordingDevice3D::drawIndexed(Primitive type, const Vertex* vertices, int32_t vertexCount,
                                      const uint16_t* indices, int32_t indexCount)
{
    // Vertices and indices are stored as passed: indices are neither expanded nor checked against
    // vertexCount.
    RecordedDraw d = snapshot(type, VertexKind::Mesh);
    d.vertices.assign(vertices, vertices + vertexCount);
    d.indices.assign(indices, indices + indexCount);
    draws.push_back(std::move(d));
    return ok3d;
}

std::unique_ptr<Texture> RecordingDevice3D::createTexture(const plat::PictureView& picture, bool transparentBlack)
{
    if (!picture.valid()) {
        return nullptr;
    }
    // Only the size and the flag are kept, not the pixels.
    return std::make_unique<RecordingTexture>(picture.width, picture.height, transparentBlack);
}

} // namespace plat3d
