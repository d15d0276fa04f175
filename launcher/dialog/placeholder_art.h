#pragma once
// The launcher's placeholder pictures: the banner (bitmap 193) and the
// window icon (icon 128), drawn by the program until the portal's own art
// is supplied.
#include <QPixmap>

namespace launcher {

QPixmap placeholderBanner(int width, int height);
QPixmap placeholderIcon();

} // namespace launcher
