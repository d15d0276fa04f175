#pragma once
// The billiards client's placeholder set as data: every picture, texture,
// model, info file and sound the client loads, with the size its
// coordinates imply and what each piece of a picture shows. Adding a file
// means adding a row here.
#include "tools/mkassets/asset_catalogue.h"

#include <string>
#include <vector>

namespace mkbilliards {

// How a piece is put into its picture.
enum class PieceMode {
    Opaque,  // drawn over the background
    Image,   // the image of a masked pair: the shape on black
    Mask,    // the mask of a masked pair: black where the shape is, white around it
};

// One piece of a picture: a frame drawn by the 2D asset painter at (x, y).
struct Piece {
    int x = 0;
    int y = 0;
    mkassets::FrameSpec frame;
    PieceMode mode = PieceMode::Opaque;
};

// A screen picture (.pvk, a gzipped BMP): a background with labelled
// regions and pieces.
struct PictureSpec {
    std::string file;
    int width = 0;
    int height = 0;
    unsigned background = 0;  // 0xRRGGBB
    std::string title;        // UTF-8, drawn large near the top (empty: none)
    std::vector<mkassets::Region> regions;
    std::vector<Piece> pieces;
};

// Textures of the table scene (plain BMP files).
enum class TextureKind {
    BallSphere,   // ball1..16.bmp: wrapped around a sphere; variant = ball index
    Gloss,        // ball17.bmp: the highlight shell
    BallPicture,  // 00..15.bmp: the 2D ball picture on black; variant = number
    Cue,          // cue00..09.bmp; variant = level band
    Shadow,       // shadow.bmp: multiplied into the cloth
    Chalk,        // chalk.bmp: the marker box (sides above, top below)
    HitPoint,     // hitpoint.bmp: the marker dot on black
    Combo,        // combo.bmp: eleven digit cells and the word
    Surface,      // a table or wall texture: a colour with a pattern; label drawn
};

struct TextureSpec {
    std::string file;
    TextureKind kind = TextureKind::Surface;
    int width = 64;
    int height = 64;
    int variant = 0;
    unsigned colour = 0;
    std::string label;
};

struct SoundSpec {
    std::string file;
    int toneHz = 440;
    int toneMs = 150;
};

std::vector<PictureSpec> billiardsPictures();
std::vector<TextureSpec> billiardsTextures();
std::vector<SoundSpec> billiardsSounds();

// The mesh textures of the table and wall models, as the info files give them.
struct ModelTextures {
    int tableTextureCount = 0;
    std::vector<int> tableMeshTextures;
    int wallTextureCount = 0;
    std::vector<int> wallMeshTextures;
};
ModelTextures modelTextures();

// Geometry shared by the models and the tests (scene units: the table is
// 625 x 312.5 in the x-z plane, y up, the cloth at y 0).
constexpr float tableSceneLength = 625.0f;
constexpr float tableSceneWidth = 312.5f;

} // namespace mkbilliards
