/*
 * Defines the one context format that the warm-up and the framework share, and runs the warm-up on
 * its own thread.
 */
#include "platform/3d/gl_warm_up.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QOpenGLContext>

namespace plat3d {

QSurfaceFormat tableContextFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    return format;
}

GlWarmUp::GlWarmUp(const QSurfaceFormat& format)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    thread_ = std::thread([format] {
        QDBusConnection::sessionBus();
        // Made, never made current by us, and dropped on this thread.
        QOpenGLContext context;
        context.setFormat(format);
        context.create();
    });
    started_ = true;
}

GlWarmUp::~GlWarmUp() { wait(); }

void GlWarmUp::wait()
{
    // The lock lets several callers wait: the first joins the thread while the others block, then
    // find it no longer joinable. Joining twice would throw.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace plat3d
