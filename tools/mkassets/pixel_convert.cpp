/*
 * Reads painted pictures row by row and packs their colours into 16-bit words, either as a sprite
 * frame with gaps or as a plain run of pixels.
 */
#include "tools/mkassets/pixel_convert.h"

namespace mkassets {

assets::SpriteFrameImage toSpriteFrame(const QImage& picture, int hotX, int hotY)
{
    // The rows are read as QRgb, and premultiplied colours would darken half-covered edges.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    assets::SpriteFrameImage frame(argb.width(), argb.height(), hotX, hotY);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        // Pixels below the limit are never set in the frame.
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) >= 128)
                frame.set(x, y, assets::rgb565(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
    }
    return frame;
}

std::vector<uint16_t> toPixels565(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<uint16_t> out;
    // The cast makes the product size_t, not int.
    out.reserve(size_t(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            out.push_back(assets::rgb565(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
    }
    return out;
}

} // namespace mkassets
