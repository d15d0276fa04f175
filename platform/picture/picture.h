#pragma once
// 32-bit pictures: rows of 0x00RRGGBB pixels, top row first, as the
// billiards client's device-independent bitmaps hold them. Pictures are
// drawn onto one another with the three raster operations that client uses:
// copy, AND (masks) and OR (images over a cleared mask).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

struct PictureView {
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // pixels per row, at least width

    bool valid() const { return pixels && width > 0 && height > 0 && pitch >= width; }
    uint32_t* row(int32_t y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
    uint32_t at(int32_t x, int32_t y) const { return row(y)[x]; }
};

// Largest side a picture takes.
constexpr int32_t pictureMaxSide = 16384;

constexpr uint32_t pictureRgb(uint8_t r, uint8_t g, uint8_t b)
{
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Owns the pixels of one picture. Movable, not copyable.
class Picture {
public:
    Picture() = default;
    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) noexcept = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // width x height black pixels, releasing earlier ones; false (and
    // nothing held) for a side not in 1..pictureMaxSide or no memory.
    bool create(int32_t width, int32_t height);
    void release();

    bool valid() const { return pixels_ != nullptr; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    uint32_t* pixels() const { return pixels_.get(); }
    PictureView view() const { return {pixels_.get(), width_, height_, width_}; }

private:
    // Taken zeroed from the allocator, which hands out fresh pages without
    // clearing them again: a large picture costs no pass over its pixels
    // before they are drawn.
    struct FreePixels {
        void operator()(uint32_t* pixels) const;
    };
    std::unique_ptr<uint32_t[], FreePixels> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

enum class RasterOp { Copy, And, Or };

// Draws the w x h block of `source` at (sx, sy) onto `target` at (x, y),
// combining each pixel by `op`; the block is cut to both pictures.
void blitPicture(const PictureView& target, int32_t x, int32_t y, int32_t w, int32_t h, const PictureView& source,
                 int32_t sx, int32_t sy, RasterOp op = RasterOp::Copy);

// Fills a rectangle, cut to the picture.
void fillPicture(const PictureView& target, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);

// Writes the picture as a PNG file (path in UTF-8); false on failure.
bool savePicturePng(const PictureView& picture, const std::string& path);

} // namespace plat
