#include "platform/window/present.h"

#include "platform/surface/service_call.h"
#include "platform/window/window_table.h"

#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace plat {

namespace {

// The widget repaints the part of its client area that changed, where the
// client area sits in it: centred when the window is full screen.
void updateOnScreen(detail::WindowRecord& rec, const QRect& clientArea)
{
    if (rec.widget)
        rec.widget->update(clientArea.translated(detail::clientOffset(rec)));
}

// A 5-5-5 pixel (the spare bit ignored) as an opaque 32-bit one, each
// channel widened as the toolkit widens it.
uint32_t widenedPixel(uint16_t p)
{
    const auto widen = [](uint32_t five) { return (five << 3) | (five >> 2); };
    return 0xFF000000u | widen((p >> 10) & 0x1Fu) << 16 | widen((p >> 5) & 0x1Fu) << 8 | widen(p & 0x1Fu);
}

// The 5-5-5 surface as 32-bit pixels. Done here, row by row on the calling
// thread: the toolkit's own conversion of a picture this large starts pool
// threads, and a thread's start waits for any library that another thread
// is loading (the GL driver at a program's start).
QImage widenedTo32Bit(const QImage& surface)
{
    QImage wide(surface.size(), QImage::Format_RGB32);
    if (wide.isNull() || surface.format() != QImage::Format_RGB555)
        return surface.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < surface.height(); ++y) {
        const auto* src = reinterpret_cast<const uint16_t*>(surface.constScanLine(y));
        auto* dst = reinterpret_cast<uint32_t*>(wide.scanLine(y));
        for (int x = 0; x < surface.width(); ++x)
            dst[x] = widenedPixel(src[x]);
    }
    return wide;
}

} // namespace

bool presentSurface(HWND hwnd, const uint16_t* pixels, int width, int height, int pitch)
{
    return presentSurfaceRect(hwnd, pixels, width, height, pitch, 0, 0, width, height, 0, 0);
}

bool presentSurfaceRect(HWND hwnd, const uint16_t* pixels, int width, int height, int pitch, int srcX, int srcY,
                        int w, int h, int dstX, int dstY)
{
    ServiceCall call;
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || rec->surface.isNull() || !pixels || width <= 0 || height <= 0 || pitch < width)
        return false;
    QImage& out = rec->surface;
    // Clip the source rectangle to the surface and the target to the window,
    // moving both corners together.
    auto clip = [&](int& s, int& d, int& len, int srcLimit, int dstLimit) {
        if (s < 0) {
            d -= s;
            len += s;
            s = 0;
        }
        if (d < 0) {
            s -= d;
            len += d;
            d = 0;
        }
        len = std::min({len, srcLimit - s, dstLimit - d});
    };
    clip(srcX, dstX, w, width, out.width());
    clip(srcY, dstY, h, height, out.height());
    if (w <= 0 || h <= 0)
        return true;
    // Once a picture was presented the window holds 32-bit pixels: the
    // surface's are widened into them.
    const bool wide = out.format() == QImage::Format_RGB32;
    for (int row = 0; row < h; ++row) {
        const uint16_t* src = pixels + static_cast<std::ptrdiff_t>(srcY + row) * pitch + srcX;
        if (wide) {
            auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(dstY + row)) + dstX;
            for (int col = 0; col < w; ++col)
                dst[col] = widenedPixel(src[col]);
        } else {
            auto* dst = reinterpret_cast<uint16_t*>(out.scanLine(dstY + row)) + dstX;
            for (int col = 0; col < w; ++col)
                dst[col] = src[col] & 0x7FFF;  // the format wants the spare bit clear
        }
    }
    if (!rec->painting)
        updateOnScreen(*rec, QRect(dstX, dstY, w, h));
    return true;
}

bool presentPicture(HWND hwnd, const PictureView& picture)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || rec->surface.isNull() || !picture.valid())
        return false;
    if (rec->surface.format() != QImage::Format_RGB32)
        rec->surface = widenedTo32Bit(rec->surface);
    QImage& out = rec->surface;
    const int w = std::min(picture.width, out.width());
    const int h = std::min(picture.height, out.height());
    for (int row = 0; row < h; ++row) {
        auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(row));
        const uint32_t* src = picture.row(row);
        for (int col = 0; col < w; ++col)
            dst[col] = src[col] | 0xFF000000u;
    }
    if (!rec->painting)
        updateOnScreen(*rec, QRect(0, 0, w, h));
    return true;
}

std::vector<uint16_t> windowPixels(HWND hwnd)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || rec->surface.isNull())
        return {};
    const QImage img = rec->surface.format() == QImage::Format_RGB555 ? rec->surface
                                                                        : rec->surface.convertToFormat(QImage::Format_RGB555);
    std::vector<uint16_t> out;
    out.reserve(static_cast<std::size_t>(img.width()) * img.height());
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<const uint16_t*>(img.constScanLine(y));
        out.insert(out.end(), line, line + img.width());
    }
    return out;
}

} // namespace plat
