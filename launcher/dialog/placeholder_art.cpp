#include "launcher/dialog/placeholder_art.h"

#include <QLinearGradient>
#include <QPainter>

namespace launcher {

QPixmap placeholderBanner(int width, int height)
{
    QPixmap p(width, height);
    QPainter g(&p);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(18, 52, 110));
    sky.setColorAt(1, QColor(64, 146, 196));
    g.fillRect(p.rect(), sky);
    g.setPen(QColor(255, 214, 90));
    // The point size follows the height by integer division: a height of 60 gives 20.
    g.setFont(QFont("NanumGothic", height / 3, QFont::Bold));
    g.drawText(p.rect(), Qt::AlignCenter, "ORVANTA");
    return p;
}

QPixmap placeholderIcon()
{
    QPixmap p(32, 32);
    p.fill(QColor(18, 52, 110));
    QPainter g(&p);
    g.setBrush(QColor(255, 214, 90));
    g.setPen(Qt::NoPen);
    g.drawEllipse(6, 6, 20, 20);
    return p;
}

} // namespace launcher
