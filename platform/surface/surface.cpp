/*
 * Allocates and frees a surface's 16-bit pixels and saves a view of them as PNG through Qt.
 */
#include "platform/surface/surface.h"

#include "platform/surface/surface_image.h"

#include <new>

namespace plat {

bool Surface::create(int32_t width, int32_t height)
{
    // The old pixels go first, so a refused size or failed allocation leaves the surface empty.
    release();
    if (width <= 0 || height <= 0 || width > surfaceMaxSide || height > surfaceMaxSide)
        return false;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // The trailing parentheses zero the pixels; nothrow turns exhausted memory into a null
    // pointer.
    uint16_t* memory = new (std::nothrow) uint16_t[count]();
    if (!memory)
        return false;
    pixels_.reset(memory);
    width_ = width;
    height_ = height;
    return true;
}

void Surface::release()
{
    pixels_.reset();
    width_ = 0;
    height_ = 0;
}

bool savePng(const SurfaceView& surface, const std::string& path)
{
    if (!surface.valid())
        return false;
    // Wraps the rows where they are; the writer converts while encoding.
    const QImage image = surfaceImage(surface);
    return image.save(QString::fromStdString(path), "PNG");
}

} // namespace plat
