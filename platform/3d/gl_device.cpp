/*
 * Draws the 3D layer's primitives through fixed-function OpenGL and reads the frame back as a
 * picture. The state setters store values without calling GL; a draw that has vertices first runs
 * applyState, which turns the stored state into GL state for its vertex kind, so setters may come
 * in any order before it. The first lockBackBuffer after beginScene copies GL's pixels, and later
 * locks and frame() return that same copy with what was drawn over it. The GL context must be
 * current for construction, clearing, drawing, texture work and read-back.
 */
#include "platform/3d/gl_device.h"

#include "platform/3d/matrix.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace plat3d {

namespace {

// Keeps its own copy of the source pixels beside the GL texture, because setting the colour key
// later changes the alpha of black pixels and needs a fresh upload. The picture it was made from
// need not live on.
class GlTexture final : public Texture {
public:
    GlTexture(const plat::PictureView& picture, bool transparentBlack)
        : width_(picture.width), height_(picture.height), transparentBlack_(transparentBlack)
    {
        // Row by row into a block taken once, never cleared first.
        pixels_.reserve(std::size_t(width_) * height_);
        for (int32_t y = 0; y < height_; ++y) {
            pixels_.insert(pixels_.end(), picture.row(y), picture.row(y) + width_);
        }
        glGenTextures(1, &name_);
        upload();
    }
    ~GlTexture() override { glDeleteTextures(1, &name_); }

    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    void setColourKeyBlack() override
    {
        // The guard keeps repeated calls from uploading the whole texture again.
        if (!colourKey_) {
            colourKey_ = true;
            upload();
        }
    }
    bool hasColourKey() const override { return colourKey_; }
    GLuint name() const { return name_; }

private:
    // RGBA bytes; black is transparent (alpha 0) when it is keyed out.
    void upload()
    {
        const bool keyed = transparentBlack_ || colourKey_;
        // Every byte is written below: the block is not cleared first.
        const std::unique_ptr<uint8_t[]> rgba(new uint8_t[pixels_.size() * 4]);
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            // The top byte is dropped first, so 0xFF000000 counts as black just like 0. Black must
            // match exactly: 0x000001 stays opaque.
            const uint32_t p = pixels_[i] & 0xFFFFFF;
            rgba[4 * i] = uint8_t(p >> 16);
            rgba[4 * i + 1] = uint8_t(p >> 8);
            rgba[4 * i + 2] = uint8_t(p);
            rgba[4 * i + 3] = (keyed && p == 0) ? 0 : 255;
        }
        glBindTexture(GL_TEXTURE_2D, name_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.get());
        // Coordinates beyond 0..1 tile: u = 1.25 samples at 0.25. No filter is set here, although
        // GL's default minifying filter wants mipmaps that are not uploaded; applyState sets a
        // filter without mipmaps before the texture is drawn.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }

    int32_t width_, height_;
    bool transparentBlack_;
    bool colourKey_ = false;
    std::vector<uint32_t> pixels_;
    GLuint name_ = 0;
};

void setColour(GLenum light, GLenum which, const ColourValue& c)
{
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glLightfv(light, which, v);
}

void materialColour(GLenum which, const ColourValue& c)
{
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glMaterialfv(GL_FRONT_AND_BACK, which, v);
}

GLenum blendFactor(uint32_t blend)
{
    switch (Blend(blend)) {
    case Blend::Zero:
        return GL_ZERO;
    case Blend::One:
        return GL_ONE;
    case Blend::SourceColour:
        return GL_SRC_COLOR;
    case Blend::InverseSourceColour:
        return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SourceAlpha:
        return GL_SRC_ALPHA;
    case Blend::InverseSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestinationColour:
        return GL_DST_COLOR;
    }
    // A value outside the enumeration, such as 0, falls through the switch and blends with factor
    // one.
    return GL_ONE;
}

GLenum primitive(Primitive type)
{
    switch (type) {
    case Primitive::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// The layer's depth runs 0..1; GL's clip space -w..w: z' = 2z - w.
Matrix depthRemap()
{
    Matrix r;
    r.m[2][2] = 2.0f;
    r.m[3][2] = -1.0f;
    return r;
}

// Writes the bytes in memory order R, G, B, A, as GL reads them from a byte array: 0x80FF4020
// becomes FF, 40, 20, 80.
void toRgba(PackedColour c, uint8_t* out)
{
    out[0] = uint8_t(c >> 16);
    out[1] = uint8_t(c >> 8);
    out[2] = uint8_t(c);
    out[3] = uint8_t(c >> 24);
}

} // namespace

// Sets the defaults that applyState relies on, and the GL state that stays fixed for the device's
// life. A render state not listed here reads as 0, that is, off.
GlDevice3D::GlDevice3D(int32_t width, int32_t height) : width_(width), height_(height)
{
    backBuffer_.create(width, height);
    // The layer's defaults.
    states_[RenderState::ZEnable] = 1;
    states_[RenderState::Lighting] = 1;
    states_[RenderState::CullMode] = uint32_t(Cull::CounterClockwise);
    states_[RenderState::SourceBlend] = uint32_t(Blend::One);
    states_[RenderState::DestinationBlend] = uint32_t(Blend::Zero);
    stage_[StageState::ColourOp] = uint32_t(StageOp::Modulate);
    stage_[StageState::ColourArg1] = uint32_t(StageArg::Texture);
    stage_[StageState::ColourArg2] = uint32_t(StageArg::Current);
    stage_[StageState::AlphaOp] = uint32_t(StageOp::SelectArg1);
    stage_[StageState::AlphaArg1] = uint32_t(StageArg::Texture);
    stage_[StageState::MinFilter] = uint32_t(Filter::Point);
    stage_[StageState::MagFilter] = uint32_t(Filter::Point);
    glViewport(0, 0, width, height);
    // Clockwise triangles are the front ones, so culling counter-clockwise triangles means culling
    // GL's back faces.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    // Highlights are added after texturing; otherwise the texture colour would multiply them and
    // dark texels would swallow them.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    // Highlights are reckoned from the eye's real position. GL's other mode takes the fixed
    // direction +z as pointing to the viewer, but in this left-handed space +z points away from
    // the eye.
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glDisable(GL_DITHER);
}

GlDevice3D::~GlDevice3D() = default;

Result GlDevice3D::getCaps(DeviceCaps& caps)
{
    caps = DeviceCaps{};
    return ok3d;
}

Result GlDevice3D::clear(PackedColour colour, float depth)
{
    glClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                 float(colour & 0xFF) / 255.0f, float((colour >> 24) & 0xFF) / 255.0f);
    glClearDepth(depth);
    // glClear respects the depth mask: with writing off, the old depths would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return ok3d;
}

Result GlDevice3D::beginScene()
{
    // Ends the life of the last locked picture, so that the next lock or frame() reads the new
    // scene from GL.
    backBufferLocked_ = false;
    return ok3d;
}

Result GlDevice3D::endScene()
{
    glFlush();
    return ok3d;
}

void GlDevice3D::flush() { glFlush(); }

Result GlDevice3D::setTransform(TransformType type, const Matrix& m)
{
    (type == TransformType::World ? world_ : (type == TransformType::View ? view_ : projection_)) = m;
    return ok3d;
}

Result GlDevice3D::setRenderState(RenderState state, uint32_t value)
{
    states_[state] = value;
    return ok3d;
}

Result GlDevice3D::setTextureStageState(int32_t stage, StageState state, uint32_t value)
{
    if (stage != 0) {
        return invalidArgument3d;
    }
    stage_[state] = value;
    return ok3d;
}

Result GlDevice3D::setMaterial(const Material& m)
{
    material_ = m;
    return ok3d;
}

Result GlDevice3D::setLight(int32_t index, const Light& light)
{
    // Eight lights are the number GL guarantees, and applyState walks the same range 0..7.
    if (index < 0 || index >= 8) {
        return invalidArgument3d;
    }
    lights_[index] = light;
    return ok3d;
}

Result GlDevice3D::lightEnable(int32_t index, bool on)
{
    if (index < 0 || index >= 8) {
        return invalidArgument3d;
    }
    // One bit per light: switching on index 2 sets 0b100. A light that is on but was never given
    // by setLight stays dark, since applyState checks both.
    lightsOn_ = on ? (lightsOn_ | (1u << index)) : (lightsOn_ & ~(1u << index));
    return ok3d;
}

Result GlDevice3D::setTexture(int32_t stage, Texture* texture)
{
    if (stage != 0) {
        return invalidArgument3d;
    }
    // The pointer is kept without ownership and looked at again by later draws, so a texture must
    // be taken off the stage or replaced before it is destroyed.
    texture_ = texture;
    return ok3d;
}

// Brings GL in line with the stored state for one draw. Both branches of each choice are set,
// enabling or disabling, because GL still holds what the previous draw left, possibly for another
// vertex kind.
void GlDevice3D::applyState(Kind kind)
{
    // Looks a state up without inserting it; one never set reads as 0.
    auto state = [this](RenderState s) {
        auto it = states_.find(s);
        return it == states_.end() ? 0u : it->second;
    };

    // Transforms: screen vertices are pixels with depth 0..1.
    glMatrixMode(GL_PROJECTION);
    if (kind == Kind::Screen) {
        glLoadIdentity();
        // Pixel (0, 0) is the top left corner, because bottom is the height and top is 0. Near 0
        // and far -1 give z' = 2z - 1, so vertex depth 0 lands on the near end and 1 on the far
        // end, matching depthRemap for the other kinds.
        glOrtho(0, width_, height_, 0, 0, -1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    } else {
        const Matrix p = multiply(projection_, depthRemap());
        // No transposing is needed: a row-vector matrix stored by rows has the same memory layout
        // as the column-vector matrix stored by columns that GL expects.
        glLoadMatrixf(&p.m[0][0]);
        glMatrixMode(GL_MODELVIEW);
        // The lights stand in world space: placed under the view alone.
        glLoadMatrixf(&view_.m[0][0]);
        for (int32_t i = 0; i < 8; ++i) {
            const GLenum gl = GLenum(GL_LIGHT0 + i);
            if (!(lightsOn_ & (1u << i)) || !lights_.count(i)) {
                glDisable(gl);
                continue;
            }
            const Light& l = lights_[i];
            glEnable(gl);
            setColour(gl, GL_AMBIENT, l.ambient);
            setColour(gl, GL_DIFFUSE, l.diffuse);
            setColour(gl, GL_SPECULAR, l.specular);
            if (l.type == LightType::Directional) {
                // GL wants the direction towards the light, and the layer stores the way the light
                // travels: light falling along (0, -1, 0) is given as (0, 1, 0). The fourth value
                // 0 marks a direction, which the view's translation does not shift.
                const GLfloat towards[4] = {-l.direction.x, -l.direction.y, -l.direction.z, 0.0f};
                glLightfv(gl, GL_POSITION, towards);
                glLightf(gl, GL_CONSTANT_ATTENUATION, 1.0f);
                glLightf(gl, GL_LINEAR_ATTENUATION, 0.0f);
                glLightf(gl, GL_QUADRATIC_ATTENUATION, 0.0f);
            } else {
                const GLfloat at[4] = {l.position.x, l.position.y, l.position.z, 1.0f};
                glLightfv(gl, GL_POSITION, at);
                // GL divides the light by a0 + a1 * d + a2 * d * d. With all three at 0 that would
                // be a division by zero, so such a light gets a constant 1 and does not fade.
                const bool none = l.attenuation0 == 0 && l.attenuation1 == 0 && l.attenuation2 == 0;
                glLightf(gl, GL_CONSTANT_ATTENUATION, none ? 1.0f : l.attenuation0);
                glLightf(gl, GL_LINEAR_ATTENUATION, l.attenuation1);
                glLightf(gl, GL_QUADRATIC_ATTENUATION, l.attenuation2);
            }
            glLightf(gl, GL_SPOT_CUTOFF, 180.0f);
        }
        // Loaded after the lights, since GL transforms a light's position by the modelview matrix
        // in force when it is set; under the world matrix the lights would move with each object.
        const Matrix wv = multiply(world_, view_);
        glLoadMatrixf(&wv.m[0][0]);
    }

    // Lighting, for unlit mesh vertices only.
    if (kind == Kind::Mesh && state(RenderState::Lighting)) {
        glEnable(GL_LIGHTING);
        const PackedColour a = state(RenderState::Ambient);
        const GLfloat ambient[4] = {float((a >> 16) & 0xFF) / 255.0f, float((a >> 8) & 0xFF) / 255.0f,
                                    float(a & 0xFF) / 255.0f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        materialColour(GL_DIFFUSE, material_.diffuse);
        materialColour(GL_AMBIENT, material_.ambient);
        materialColour(GL_EMISSION, material_.emissive);
        materialColour(GL_SPECULAR, state(RenderState::SpecularEnable) ? material_.specular : ColourValue{});
        // GL rejects a shininess outside 0..128 and would keep the previous material's value.
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material_.power, 0.0f, 128.0f));
    } else {
        glDisable(GL_LIGHTING);
    }
    // Needed at each such draw, as drawing with a colour array leaves GL's current colour
    // undefined.
    if (kind == Kind::Mesh && !state(RenderState::Lighting)) {
        // Unlit mesh vertices carry no colour: white.
        glColor4f(1, 1, 1, 1);
    }

    // Depth, its bias, culling.
    if (state(RenderState::ZEnable)) {
        glEnable(GL_DEPTH_TEST);
        // An unset ZFunc reads as 0 and so falls to less-or-equal.
        glDepthFunc(Compare(state(RenderState::ZFunc)) == Compare::Less ? GL_LESS : GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    const uint32_t bias = state(RenderState::ZBias);
    if (bias > 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull the triangle towards the eye: the first term grows with its slope
        // in depth, the second is a constant number of depth steps, for example -8 for a bias of
        // 2.
        glPolygonOffset(-1.0f, -4.0f * float(bias));
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    switch (Cull(state(RenderState::CullMode))) {
    case Cull::None:
        glDisable(GL_CULL_FACE);
        break;
    case Cull::Clockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    default:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    }

    // Blending.
    if (state(RenderState::AlphaBlendEnable)) {
        glEnable(GL_BLEND);
        glBlendFunc(blendFactor(state(RenderState::SourceBlend)), blendFactor(state(RenderState::DestinationBlend)));
    } else {
        glDisable(GL_BLEND);
    }

    // Stage 0: the texture with its filters and its combination with the
    // vertex colour; the colour key as an alpha test.
    auto* texture = dynamic_cast<GlTexture*>(texture_);
    if (texture != nullptr && StageOp(stage_[StageState::ColourOp]) != StageOp::Disable) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->name());
        const GLint minFilter = Filter(stage_[StageState::MinFilter]) == Filter::Linear ? GL_LINEAR : GL_NEAREST;
        const GLint magFilter = Filter(stage_[StageState::MagFilter]) == Filter::Linear ? GL_LINEAR : GL_NEAREST;
        // GL keeps filters in the texture object while the layer keeps them on the stage, so they
        // are written after binding at each draw; a texture drawn under other settings would
        // otherwise keep its old ones.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        const StageOp op = StageOp(stage_[StageState::ColourOp]);
        if (op == StageOp::SelectArg1) {
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        } else if (op == StageOp::SelectArg2) {
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
            // The primary colour is the vertex colour, after lighting where lighting is on.
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
        } else {
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
        }
        // A textured fragment takes its alpha from the texture, so keyed black arrives with alpha
        // 0 whatever the vertex alpha is.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        if (state(RenderState::ColourKeyEnable) && texture->hasColourKey()) {
            glEnable(GL_ALPHA_TEST);
            // Texels hold alpha 0 or 1, so 0.5 separates keyed from drawn, also where linear
            // filtering mixes them at an edge. Rejected fragments leave the depth buffer
            // untouched.
            glAlphaFunc(GL_GREATER, 0.5f);
        } else {
            glDisable(GL_ALPHA_TEST);
        }
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_ALPHA_TEST);
    }
}

Result GlDevice3D::drawVertices(Primitive type, const Vertex* vertices, int32_t count)
{
    // Returning here keeps an empty draw from touching vertices[0].
    if (count <= 0) {
        return ok3d;
    }
    applyState(Kind::Mesh);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), &vertices[0].nx);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);
    glDrawArrays(primitive(type), 0, count);
    return ok3d;
}

// Works as drawVertices does, but picks the corners by index. The vertex count serves just to
// catch an empty array; the indices themselves must stay below it.
Result GlDevice3D::drawIndexed(Primitive type, const Vertex* vertices, int32_t vertexCount, const uint16_t* indices,
                               int32_t indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0) {
        return ok3d;
    }
    applyState(Kind::Mesh);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), &vertices[0].nx);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);
    glDrawElements(primitive(type), indexCount, GL_UNSIGNED_SHORT, indices);
    return ok3d;
}

Result GlDevice3D::drawLVertices(Primitive type, const LVertex* vertices, int32_t count)
{
    if (count <= 0) {
        return ok3d;
    }
    applyState(Kind::Lit);
    // The converted colours live in a member because GL reads the array during the draw call; the
    // pointer is taken below, after the resize that may move the block.
    colours_.resize(std::size_t(count) * 4);
    for (int32_t i = 0; i < count; ++i) {
        toRgba(vertices[i].colour, &colours_[std::size_t(i) * 4]);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    // Lit vertices have no normals. Left enabled, the array would still point at an earlier mesh's
    // vertices, which may be gone.
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(LVertex), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(LVertex), &vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours_.data());
    glDrawArrays(primitive(type), 0, count);
    glDisableClientState(GL_COLOR_ARRAY);
    return ok3d;
}

Result GlDevice3D::drawTLVertices(Primitive type, const TLVertex* vertices, int32_t count)
{
    if (count <= 0) {
        return ok3d;
    }
    // The vertices are already in pixels, so the stored world, view and projection matrices play
    // no part.
    applyState(Kind::Screen);
    colours_.resize(std::size_t(count) * 4);
    for (int32_t i = 0; i < count; ++i) {
        toRgba(vertices[i].colour, &colours_[std::size_t(i) * 4]);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(TLVertex), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TLVertex), &vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours_.data());
    glDrawArrays(primitive(type), 0, count);
    glDisableClientState(GL_COLOR_ARRAY);
    return ok3d;
}

std::unique_ptr<Texture> GlDevice3D::createTexture(const plat::PictureView& picture, bool transparentBlack)
{
    // Callers must be ready for null when the picture is not valid.
    if (!picture.valid()) {
        return nullptr;
    }
    return std::make_unique<GlTexture>(picture, transparentBlack);
}

void GlDevice3D::readBack()
{
    glFinish();
    rows_.resize(std::size_t(width_) * height_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes read as a little-endian 32-bit value give 0xAARRGGBB, the order of the picture's
    // pixels; the copy below clears the alpha.
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, rows_.data());
    // GL's rows run bottom up.
    const plat::PictureView out = backBuffer_.view();
    for (int32_t y = 0; y < height_; ++y) {
        // The picture starts at the top: with a height of 480, its row 0 comes from GL's row 479.
        const uint32_t* from = rows_.data() + std::size_t(height_ - 1 - y) * width_;
        uint32_t* to = out.row(y);
        for (int32_t x = 0; x < width_; ++x) {
            to[x] = from[x] & 0xFFFFFF;
        }
    }
}

plat::PictureView GlDevice3D::lockBackBuffer()
{
    // A second lock must not read back again, or it would wipe out the 2D drawing already in the
    // picture. 3D drawing done after the first lock does not reach the picture until beginScene
    // clears the flag, so it belongs before the lock.
    if (!backBufferLocked_) {
        readBack();
        backBufferLocked_ = true;
    }
    return backBuffer_.view();
}

// The flag stays set on purpose of the frame: clearing it would make frame() read GL again and
// lose what was drawn into the picture.
void GlDevice3D::unlockBackBuffer() {}

plat::PictureView GlDevice3D::frame()
{
    // Without a lock in this scene the picture is stale and is read from GL now. The flag is not
    // set, so a further call reads again and sees later drawing.
    if (!backBufferLocked_) {
        readBack();
    }
    return backBuffer_.view();
}

} // namespace plat3d
