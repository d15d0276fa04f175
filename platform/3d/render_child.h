#pragma once
// The render window of the table: a child widget that shows the last frame
// presented to it (the frame read back, with the 2D overlay drawn over it).
#include "platform/3d/framework.h"

#include <QImage>
#include <QWidget>

namespace plat3d {

class RenderChild final : public QWidget, public PresentTarget {
public:
    explicit RenderChild(QWidget* parent = nullptr);
    // Keeps a copy of the frame and repaints.
    void present(const plat::PictureView& frame) override;
    const QImage& shown() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

} // namespace plat3d
