/*
 * Holds the pixel memory behind Picture and the drawing done through PictureView. create takes
 * zeroed memory and sets the sides only once that has succeeded, so a refused picture stays empty
 * with sides of zero. blitPicture first cuts its block to both pictures and then combines it row
 * by row, while savePicturePng hands the pixels to Qt.
 */
#include "platform/picture/picture.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace plat {

bool Picture::create(int32_t width, int32_t height)
{
    release();
    if (width < 1 || height < 1 || width > pictureMaxSide || height > pictureMaxSide) {
        return false;
    }
    // Widened before multiplying, so the pixel count is not worked out in 32 bits.
    pixels_.reset(static_cast<uint32_t*>(std::calloc(static_cast<std::size_t>(width) * height, sizeof(uint32_t))));
    if (!pixels_) {
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

// The memory comes from calloc, so it must go back through free and not delete[].
void Picture::FreePixels::operator()(uint32_t* pixels) const { std::free(pixels); }

void Picture::release()
{
    pixels_.reset();
    width_ = 0;
    height_ = 0;
}

void blitPicture(const PictureView& target, int32_t x, int32_t y, int32_t w, int32_t h, const PictureView& source,
                 int32_t sx, int32_t sy, RasterOp op)
{
    if (!target.valid() || !source.valid()) {
        return;
    }
    // 64-bit so that no argument can wrap a bound.
    int64_t tx = x, ty = y, ux = sx, uy = sy, bw = w, bh = h;
    // Cutting one picture's start moves the other's by as much: sx = -1 with w = 3 and x = 0
    // becomes two pixels, from source column 0 to target column 1.
    if (ux < 0) {
        tx -= ux;
        bw += ux;
        ux = 0;
    }
    if (uy < 0) {
        ty -= uy;
        bh += uy;
        uy = 0;
    }
    if (tx < 0) {
        ux -= tx;
        bw += tx;
        tx = 0;
    }
    if (ty < 0) {
        uy -= ty;
        bh += ty;
        ty = 0;
    }
    bw = std::min({bw, int64_t(target.width) - tx, int64_t(source.width) - ux});
    bh = std::min({bh, int64_t(target.height) - ty, int64_t(source.height) - uy});
    if (bw <= 0 || bh <= 0) {
        return;
    }
    for (int64_t j = 0; j < bh; ++j) {
        uint32_t* to = target.row(int32_t(ty + j)) + tx;
        const uint32_t* from = source.row(int32_t(uy + j)) + ux;
        switch (op) {
        case RasterOp::Copy:
            std::copy(from, from + bw, to);
            break;
        case RasterOp::And:
            for (int64_t i = 0; i < bw; ++i) {
                to[i] &= from[i];
            }
            break;
        case RasterOp::Or:
            for (int64_t i = 0; i < bw; ++i) {
                to[i] |= from[i];
            }
            break;
        }
    }
}

void fillPicture(const PictureView& target, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    if (!target.valid()) {
        return;
    }
    int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    int64_t right = std::min<int64_t>(int64_t(x) + w, target.width);
    int64_t bottom = std::min<int64_t>(int64_t(y) + h, target.height);
    for (int64_t j = top; j < bottom; ++j) {
        std::fill(target.row(int32_t(j)) + left, target.row(int32_t(j)) + right, colour);
    }
}

bool savePicturePng(const PictureView& picture, const std::string& path)
{
    if (!picture.valid()) {
        return false;
    }
    // QImage uses these pixels in place, so they must outlive it. Its line length is in bytes,
    // hence the pitch times 4.
    const QImage image(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                       static_cast<qsizetype>(picture.pitch) * 4, QImage::Format_RGB32);
    return image.save(QString::fromStdString(path), "PNG");
}

} // namespace plat
