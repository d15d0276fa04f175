#pragma once
// A 16-bit drawing surface: rows of 5-5-5 pixel words (bit 15 unused, red in
// bits 10-14, green 5-9, blue 0-4) that the code addresses directly, top row
// first, `pitch` pixels from one row to the next. Text and the PNG writer work
// on the same memory without copying it.
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// Non-owning description of pixel memory in the 5-5-5 layout.
struct SurfaceView {
    uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // pixels per row, at least width

    bool valid() const { return pixels && width > 0 && height > 0 && pitch >= width; }
    uint16_t* row(int32_t y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
};

// Largest side a surface accepts; keeps width x height x 2 far from overflow.
constexpr int32_t surfaceMaxSide = 16384;

// Owns the pixel memory of one surface (the bitmap of a back buffer or of an
// offscreen buffer). The pitch equals the width. Movable, not copyable.
class Surface {
public:
    Surface() = default;
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Allocates width x height zeroed pixels, releasing earlier ones; false
    // (and nothing held) when a side is not positive or above surfaceMaxSide,
    // or the memory cannot be had.
    bool create(int32_t width, int32_t height);
    void release();

    bool valid() const { return pixels_ != nullptr; }
    uint16_t* pixels() const { return pixels_.get(); }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t pitch() const { return width_; }
    SurfaceView view() const { return {pixels_.get(), width_, height_, width_}; }

private:
    std::unique_ptr<uint16_t[]> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// Writes the surface as a PNG file (path in UTF-8, used as given); false on failure.
bool savePng(const SurfaceView& surface, const std::string& path);

} // namespace plat
