#pragma once
// The toolkit image over a surface's own pixel memory (no copy), for the
// platform layer's own use: text drawing, PNG writing and presenting a
// surface in a window. The framework sees surface.h only.
#include "platform/surface/surface.h"

#include <QImage>

namespace plat {

// A null image for an invalid view. The image must not outlive the memory.
inline QImage surfaceImage(const SurfaceView& view)
{
    if (!view.valid())
        return QImage();
    return QImage(reinterpret_cast<uchar*>(view.pixels), view.width, view.height, qsizetype(view.pitch) * 2,
                  QImage::Format_RGB555);
}

} // namespace plat
