#pragma once
// The 3D device over fixed-function OpenGL 2.1 (compatibility profile). It
// draws into whatever framebuffer is bound in the current GL context (the
// framework binds its offscreen one) and maps the layer's conventions onto
// GL's: the row-vector matrices load as they are stored, depth 0..1 is
// remapped to GL's clip range, front faces turn clockwise, the colour key
// becomes an alpha test, lights are placed in world space.
#include "platform/3d/device.h"

#include <map>
#include <vector>

namespace plat3d {

class GlDevice3D final : public Device3D {
public:
    // A GL context must be current, with a framebuffer of width x height bound.
    GlDevice3D(int32_t width, int32_t height);
    ~GlDevice3D() override;

    int32_t viewportWidth() const override { return width_; }
    int32_t viewportHeight() const override { return height_; }
    Result getCaps(DeviceCaps& caps) override;
    Result clear(PackedColour colour, float depth) override;
    Result beginScene() override;
    Result endScene() override;
    void flush() override;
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
    plat::PictureView lockBackBuffer() override;
    void unlockBackBuffer() override;

    // The frame as it stands: the picture drawn into since the last lock,
    // or the framebuffer read back now.
    plat::PictureView frame();
    // A new frame starts: the framebuffer is again what the frame shows.
    void beginFrame() { backBufferLocked_ = false; }

private:
    enum class Kind { Mesh, Lit, Screen };
    void applyState(Kind kind);
    void readBack();

    int32_t width_, height_;
    std::map<RenderState, uint32_t> states_;
    std::map<StageState, uint32_t> stage_;
    Matrix world_, view_, projection_;
    Material material_;
    std::map<int32_t, Light> lights_;
    uint32_t lightsOn_ = 0;
    Texture* texture_ = nullptr;
    std::vector<uint8_t> colours_;  // vertex colours as RGBA bytes, reused
    std::vector<uint32_t> rows_;    // read-back rows, reused
    plat::Picture backBuffer_;
    bool backBufferLocked_ = false;
};

} // namespace plat3d
