#pragma once
// Writers of the 2D clients' asset formats: run-length sprites (.spr), raw
// images (.img) and PCM WAVE sounds. The asset generator uses them, and so do
// tests that need small files of a known shape.
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// 8-bit channels to a 5-6-5 file pixel.
constexpr uint16_t rgb565(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// One frame as a picture: 5-6-5 pixels, row by row, and which are covered.
// Uncovered pixels are transparent and become gaps between runs.
struct SpriteFrameImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint16_t> pixels;  // width * height
    std::vector<uint8_t> covered;  // width * height, nonzero = drawn

    SpriteFrameImage() = default;
    SpriteFrameImage(int w, int h, int hx = 0, int hy = 0)
        : width(w), height(h), hotX(hx), hotY(hy), pixels(size_t(w) * h), covered(size_t(w) * h, 0) {}
    void set(int x, int y, uint16_t pixel)
    {
        pixels[size_t(y) * width + x] = pixel;
        covered[size_t(y) * width + x] = 1;
    }
    void clear(int x, int y) { covered[size_t(y) * width + x] = 0; }
};

// A .spr file of the frames: header, offset table, data block.
std::vector<uint8_t> encodeSprite(const std::vector<SpriteFrameImage>& frames, uint8_t kind = 1);

// A .spr file of `count` solid blocks of width x height, frame f in colour
// `firstColour` + f: a set of a known size for tests and fuzzing.
std::vector<uint8_t> encodeBlockSprite(int count, int width, int height, uint16_t firstColour = 0x0841);

// One frame's words as they stand in the data block (width, height, hot spot, rows).
std::vector<uint16_t> encodeSpriteFrame(const SpriteFrameImage& frame);

// An .img file: `images` holds one or more pictures of width x height pixels
// in the given format (0 = 5-6-5, 1 = 5-5-5).
std::vector<uint8_t> encodeImage(int width, int height, uint32_t format,
                                 const std::vector<std::vector<uint16_t>>& images, uint32_t field52 = 0);

// A PCM WAVE file of 16-bit samples (interleaved when stereo).
std::vector<uint8_t> encodeWave(const std::vector<int16_t>& samples, int channels, int sampleRate);

// Writes the bytes, creating the parent folders; false on failure.
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace assets
