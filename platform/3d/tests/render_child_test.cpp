// The render window shows the frames presented to it.
#include "platform/3d/render_child.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace plat3d {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "plat3d";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TEST(RenderChild, ShowsThePresentedFrame)
{
    application();
    RenderChild child;
    child.resize(4, 2);
    plat::Picture frame;
    frame.create(4, 2);
    frame.view().row(1)[3] = 0x336699;
    child.present(frame.view());
    const QImage shown = child.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(3, 1) & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0u);
    // A later frame replaces it; the caller's picture may change at once.
    frame.view().row(1)[3] = 0x112233;
    EXPECT_EQ(child.shown().pixel(3, 1) & 0xFFFFFF, 0x336699u);
    child.present(frame.view());
    EXPECT_EQ(child.shown().pixel(3, 1) & 0xFFFFFF, 0x112233u);
}

} // namespace
} // namespace plat3d
