// What a present puts on the screen in full screen, where the client area
// is centred in the window: the window repaints the place the presented
// rectangle has there, at once, not the same rectangle at the window's corner.
#include "platform/surface/surface.h"
#include "platform/window/present.h"
#include "platform/window/qt_window.h"
#include "platform/window/tests/window_fixture.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace plat::testing {
namespace {

// Sums the regions the widget is asked to repaint.
class PaintWatch final : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return QObject::eventFilter(watched, e);
    }
};

TEST_F(WindowFixture, APresentedRectangleIsRepaintedWhereTheClientAreaShowsIt)
{
    Surface surface;
    ASSERT_TRUE(surface.create(200, 120));
    std::fill(surface.pixels(), surface.pixels() + 200 * 120, 0x001F);
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full screen" : "windowed");
        ASSERT_TRUE(setWindowFullScreen(hwnd, full));
        processPendingMessages();
        QWidget* w = widgetOf(hwnd);
        const QPoint corner = full ? QPoint((w->width() - 200) / 2, (w->height() - 120) / 2) : QPoint(0, 0);
        if (full) {
            ASSERT_GT(corner.x(), 0) << "the screen is larger than the window";
        }
        PaintWatch watch;
        w->installEventFilter(&watch);
        // The lower right of the client area changes; so does the whole of it.
        ASSERT_TRUE(presentSurfaceRect(hwnd, surface.view(), 0, 0, 30, 20, 160, 90));
        processPendingMessages();
        EXPECT_TRUE(watch.painted.contains(QRect(corner + QPoint(160, 90), QSize(30, 20))))
            << "repainted: " << watch.painted.boundingRect().x() << "," << watch.painted.boundingRect().y() << " "
            << watch.painted.boundingRect().width() << "x" << watch.painted.boundingRect().height();
        watch.painted = QRegion();
        ASSERT_TRUE(presentSurface(hwnd, surface.view()));
        processPendingMessages();
        EXPECT_TRUE(watch.painted.contains(QRect(corner, QSize(200, 120))));
        w->removeEventFilter(&watch);
    }
    setWindowFullScreen(hwnd, false);
}

} // namespace
} // namespace plat::testing
