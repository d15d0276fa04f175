#pragma once
// The immediate-mode 3D device the billiards scene draws with: transforms,
// render and texture-stage states, materials and lights, textures, and
// primitives of three vertex kinds. A GL device draws for real; a recording
// device (recording_device.h) keeps what was asked, for the unit tests.
#include "platform/3d/d3d_types.h"
#include "platform/picture/picture.h"

#include <cstdint>
#include <memory>

namespace plat3d {

// A texture on a device, made from a picture. Black pixels are transparent
// when the texture was made with transparentBlack, or once the colour key
// black is set on it and colour keying is on.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    // The source colour key: pixels of this colour are not drawn while
    // colour keying is on.
    virtual void setColourKeyBlack() = 0;
    virtual bool hasColourKey() const = 0;
};

struct DeviceCaps {
    bool positionalLights = true;
    uint32_t triangleRasterCaps = 0x80;  // the fog-vertex bit the scene asks for
};

class Device3D {
public:
    virtual ~Device3D() = default;

    virtual int32_t viewportWidth() const = 0;
    virtual int32_t viewportHeight() const = 0;
    virtual Result getCaps(DeviceCaps& caps) = 0;

    // Fills the target with the colour and the depth buffer with `depth`.
    virtual Result clear(PackedColour colour, float depth) = 0;
    virtual Result beginScene() = 0;
    virtual Result endScene() = 0;
    // Hands what is drawn so far to the renderer, which may work on it while
    // more is drawn; what the frame shows is the same as without.
    virtual void flush() {}

    virtual Result setTransform(TransformType type, const Matrix& m) = 0;
    virtual Result setRenderState(RenderState state, uint32_t value) = 0;
    virtual Result setTextureStageState(int32_t stage, StageState state, uint32_t value) = 0;
    virtual Result setMaterial(const Material& m) = 0;
    virtual Result setLight(int32_t index, const Light& light) = 0;
    virtual Result lightEnable(int32_t index, bool on) = 0;
    // Null takes the texture off the stage.
    virtual Result setTexture(int32_t stage, Texture* texture) = 0;

    virtual Result drawVertices(Primitive type, const Vertex* vertices, int32_t count) = 0;
    virtual Result drawLVertices(Primitive type, const LVertex* vertices, int32_t count) = 0;
    virtual Result drawTLVertices(Primitive type, const TLVertex* vertices, int32_t count) = 0;
    virtual Result drawIndexed(Primitive type, const Vertex* vertices, int32_t vertexCount, const uint16_t* indices,
                               int32_t indexCount) = 0;

    // A texture of the picture; null when the device cannot make one.
    virtual std::unique_ptr<Texture> createTexture(const plat::PictureView& picture, bool transparentBlack) = 0;

    // The frame drawn so far as a picture (read back from the device), for
    // 2D drawing over it; what is drawn into it is what the frame presents.
    virtual plat::PictureView lockBackBuffer() = 0;
    virtual void unlockBackBuffer() = 0;
};

} // namespace plat3d
