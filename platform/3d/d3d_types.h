#pragma once
// The records and codes of our immediate-mode 3D layer, in the shape the
// billiards scene was written for: row vectors multiplied by matrices on
// their right (v' = v x M), a left-handed space (x right, y up, z away from
// the eye), depth 0 near and 1 far, and triangles whose vertices turn
// clockwise on the screen facing the eye (counter-clockwise ones culled).
#include <cstdint>

namespace plat3d {

// Results: 0 success; failures are negative.
using Result = int32_t;
constexpr Result ok3d = 0;
constexpr Result failed3d = int32_t(0x80004005u);       // E_FAIL
constexpr Result invalidArgument3d = int32_t(0x80070057u);  // E_INVALIDARG
constexpr Result outOfMemory3d = int32_t(0x8007000Eu);  // E_OUTOFMEMORY
constexpr Result surfaceLost3d = int32_t(0x887601C2u);  // a lost surface, when presenting

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// A 4 x 4 matrix in rows: m[row][column]; a point (x, y, z, 1) is a row
// multiplied from the left.
struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    bool operator==(const Matrix&) const = default;
};

// Colour channels 0..1 (they may exceed 1 for lights).
struct ColourValue {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ColourValue&) const = default;
};

// Packed colours as the vertices carry them: 0xAARRGGBB.
using PackedColour = uint32_t;

struct Material {
    ColourValue diffuse, ambient, specular, emissive;
    float power = 0;
    bool operator==(const Material&) const = default;
};

enum class LightType { Point = 1, Spot = 2, Directional = 3 };

struct Light {
    LightType type = LightType::Point;
    ColourValue diffuse, specular, ambient;
    Vec3 position;
    Vec3 direction;
    float range = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
};

// Vertices: untransformed and unlit (position, normal, texture); untransformed
// and lit (position, colour, specular, texture); transformed and lit (screen
// pixels, depth 0..1, reciprocal w, colour, specular, texture).
struct Vertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
};
struct LVertex {
    float x = 0, y = 0, z = 0;
    uint32_t reserved = 0;
    PackedColour colour = 0;
    PackedColour specular = 0;
    float u = 0, v = 0;
};
struct TLVertex {
    float x = 0, y = 0, z = 0, rhw = 0;
    PackedColour colour = 0;
    PackedColour specular = 0;
    float u = 0, v = 0;
};

enum class Primitive { TriangleList, TriangleStrip, TriangleFan };

enum class TransformType { World, View, Projection };

enum class RenderState {
    Ambient,            // PackedColour of the light every lit vertex gets
    Lighting,           // 0 / 1
    ZEnable,
    ZBias,              // 0..16: drawn that much nearer than its depth (shadows on the cloth)
    SpecularEnable,
    AlphaBlendEnable,
    SourceBlend,        // Blend
    DestinationBlend,   // Blend
    ColourKeyEnable,
    AlphaTestEnable,
    TexturePerspective,
    CullMode,           // Cull
    ZFunc,              // Compare: how a fragment's depth must stand to the stored one (LessEqual until set)
};

enum class Blend { Zero = 1, One, SourceColour, InverseSourceColour, SourceAlpha, InverseSourceAlpha, DestinationColour };
enum class Cull { None = 1, Clockwise, CounterClockwise };
enum class Compare { Less = 2, LessEqual = 4 };

enum class StageState { ColourOp, ColourArg1, ColourArg2, AlphaOp, AlphaArg1, MinFilter, MagFilter };
enum class StageOp { Disable = 1, SelectArg1, SelectArg2, Modulate };
enum class StageArg { Diffuse = 0, Current = 1, Texture = 2 };
enum class Filter { Point = 1, Linear = 2 };

inline constexpr ColourValue colourValue(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

} // namespace plat3d
