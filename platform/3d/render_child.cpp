/*
 * Copies each presented frame into an image of its own and paints from that copy, black until the
 * first one arrives.
 */
#include "platform/3d/render_child.h"

#include <QPainter>

namespace plat3d {

RenderChild::RenderChild(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void RenderChild::present(const plat::PictureView& frame)
{
    if (!frame.valid()) {
        return;
    }
    if (image_.width() != frame.width || image_.height() != frame.height) {
        image_ = QImage(frame.width, frame.height, QImage::Format_RGB32);
    }
    for (int32_t y = 0; y < frame.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image_.scanLine(y));
        const uint32_t* from = frame.row(y);
        for (int32_t x = 0; x < frame.width; ++x) {
            // Format_RGB32 expects the top byte to be FF: 0x102030 becomes 0xFF102030.
            row[x] = 0xFF000000u | from[x];
        }
    }
    // Only schedules a paint, which is why the pixels were copied.
    update();
}

void RenderChild::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (image_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawImage(0, 0, image_);
}

} // namespace plat3d
