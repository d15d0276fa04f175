/*
 * Keeps two views of the same calls: the device's public members hold the state as it is now, and
 * each RecordedDraw holds the state as it was at that draw. A test may also write to some members
 * beforehand, such as caps and failBeginScene, to steer what the device answers. The device never
 * empties draws or clears, so a test that looks at one frame empties them itself or remembers
 * where the frame began.
 */
#pragma once
// A 3D device that draws nothing and keeps what it was asked: every draw
// with its vertices, texture, transforms and the states in force, every
// clear, and the lights. Unit tests of the scene read it.
#include "platform/3d/device.h"

#include <map>
#include <vector>

namespace plat3d {

class RecordingTexture final : public Texture {
public:
    RecordingTexture(int32_t w, int32_t h, bool transparentBlack) : w_(w), h_(h), transparentBlack_(transparentBlack) {}
    int32_t width() const override { return w_; }
    int32_t height() const override { return h_; }
    // One way only: once set, the key stays for the texture's life.
    void setColourKeyBlack() override { colourKey_ = true; }
    bool hasColourKey() const override { return colourKey_; }
    bool transparentBlack() const { return transparentBlack_; }

private:
    int32_t w_, h_;
    bool transparentBlack_;
    bool colourKey_ = false;
};

enum class VertexKind { Mesh, Lit, Transformed };

// The kind tells which one of the three vertex lists was filled; the other two stay empty. indices
// is filled by drawIndexed alone, whose kind is Mesh.
struct RecordedDraw {
    Primitive type = Primitive::TriangleList;
    VertexKind kind = VertexKind::Mesh;
    std::vector<Vertex> vertices;
    std::vector<LVertex> litVertices;
    std::vector<TLVertex> screenVertices;
    std::vector<uint16_t> indices;
    // Not owned. It may be followed only while the texture still exists, though the draw itself
    // can be kept longer.
    const Texture* texture = nullptr;
    Matrix world, view, projection;
    Material material;
    std::map<RenderState, uint32_t> states;  // every state set so far
    std::map<StageState, uint32_t> stage0;
    uint32_t lightsOn = 0;  // bit i: light i enabled

    // A state that was never set reads as 0, just like one set to 0; look in states to tell them
    // apart.
    uint32_t state(RenderState s) const
    {
        auto it = states.find(s);
        return it == states.end() ? 0 : it->second;
    }
    // Counts vertices, not indices: a square drawn with 4 vertices and 6 indices gives 4.
    std::size_t count() const
    {
        return kind == VertexKind::Mesh ? vertices.size() : (kind == VertexKind::Lit ? litVertices.size() : screenVertices.size());
    }
};

class RecordingDevice3D final : public Device3D {
public:
    RecordingDevice3D(int32_t width = 800, int32_t height = 496);

    std::vector<RecordedDraw> draws;
    std::vector<PackedColour> clears;
    std::map<int32_t, Light> lights;
    int scenesBegun = 0, scenesEnded = 0;
    // Set by the test to make beginScene fail.
    bool failBeginScene = false;
    // Filled in by the test; getCaps hands it out unchanged.
    DeviceCaps caps;
    std::map<RenderState, uint32_t> states;
    std::map<StageState, uint32_t> stage0;
    Matrix world, view, projection;
    Material material;
    uint32_t lightsOn = 0;

    int32_t viewportWidth() const override { return width_; }
    int32_t viewportHeight() const override { return height_; }
    Result getCaps(DeviceCaps& c) override
    {
        c = caps;
        return ok3d;
    }
    Result clear(PackedColour colour, float depth) override;
    Result beginScene() override;
    Result endScene() override;
    Result setTransform(TransformType type, const Matrix& m) override;
    Result setRenderState(RenderState state, uint32_t value) override;
    Result setTextureStageState(int32_t stage, StageState state, uint32_t value) override;
    Result setMaterial(const Material& m) override;
    Result setLight(int32_t index, const Light& light) override;
    Result lightEnable(int32_t index, bool on) override;
    Result setTexture(int32_t stage, Texture* texture) override;
    Result drawVertices(Primitive type, const Vertex* vertices, int32_t count) override;
    Result drawLVertices(Primitive type, const LVertex* vertices, int32_t count) override;
    Result drawTLVertices(Primitive type, const TLVertex* vertices, int32_t count) override;
    Result drawIndexed(Primitive type, const Vertex* vertices, int32_t vertexCount, const uint16_t* indices,
                       int32_t indexCount) override;
    std::unique_ptr<Texture> createTexture(const plat::PictureView& picture, bool transparentBlack) override;
    // The view is of the device's own picture, so what is written through it stays there until the
    // next clear and there is nothing to copy back on unlock.
    plat::PictureView lockBackBuffer() override { return backBuffer_.view(); }
    void unlockBackBuffer() override {}

private:
    RecordedDraw snapshot(Primitive type, VertexKind kind) const;
    int32_t width_, height_;
    Texture* texture_ = nullptr;
    plat::Picture backBuffer_;
};

} // namespace plat3d
