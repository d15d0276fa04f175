// The framework kit over OpenGL: an offscreen context and framebuffer of the
// toolkit, the GL device drawing into it, and each frame read back and
// handed to the render window.
#include "platform/3d/framework.h"
#include "platform/3d/gl_device.h"
#include "platform/3d/gl_warm_up.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <memory>
#include <utility>

namespace plat3d {

namespace {

// initialize builds the context, surface, framebuffer and device in that order; destroyObjects
// takes them down in reverse. initialize leaves the context current, and showFrame counts on that,
// since it does not make it current itself.
class GlFramework final : public Framework3D {
public:
    explicit GlFramework(std::shared_ptr<GlWarmUp> warmUp) : warmUp_(std::move(warmUp)) {}
    ~GlFramework() override { destroyObjects(); }

    // Calling it again starts over. The two unnamed numbers are ignored, so either device the kit
    // lists gets the same kind of context. A failure leaves nothing half built, and device() is
    // then null.
    Result initialize(PresentTarget* target, int32_t, int32_t, int32_t width, int32_t height) override
    {
        destroyObjects();
        if (QGuiApplication::instance() == nullptr || width <= 0 || height <= 0) {
            return failed3d;
        }
        // The driver is loaded by then, or being loaded: never two contexts at once.
        if (warmUp_) {
            warmUp_->wait();
        }
        context_ = std::make_unique<QOpenGLContext>();
        context_->setFormat(tableContextFormat());
        if (!context_->create()) {
            destroyObjects();
            return failed3d;
        }
        surface_ = std::make_unique<QOffscreenSurface>();
        // The surface takes the format the context really got, which may differ from the one asked
        // for, because makeCurrent needs the two to be compatible.
        surface_->setFormat(context_->format());
        surface_->create();
        if (!surface_->isValid() || !context_->makeCurrent(surface_.get())) {
            destroyObjects();
            return failed3d;
        }
        width_ = width;
        height_ = height;
        // The size is stored first because restoreSurfaces reads it. The framebuffer must be bound
        // before the device is made, as the device's constructor requires one.
        if (restoreSurfaces() != ok3d) {
            destroyObjects();
            return failed3d;
        }
        device_ = std::make_unique<GlDevice3D>(width, height);
        target_ = target;
        return ok3d;
    }

    Device3D* device() override { return device_.get(); }

    void destroyObjects() override
    {
        // The framebuffer's GL objects can be deleted only with their context current, so it is
        // made current before the releases and let go after them.
        if (context_ && surface_ && surface_->isValid()) {
            context_->makeCurrent(surface_.get());
        }
        device_.reset();
        framebuffer_.reset();
        if (context_) {
            context_->doneCurrent();
        }
        surface_.reset();
        context_.reset();
        target_ = nullptr;
    }

    Result restoreSurfaces() override
    {
        if (!context_ || !surface_ || !context_->makeCurrent(surface_.get())) {
            return failed3d;
        }
        // The assignment deletes the former framebuffer once the new one is built, and the bind
        // below makes the new one the drawing target. The old picture is not carried over.
        framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(
            width_, height_, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!framebuffer_->isValid() || !framebuffer_->bind()) {
            framebuffer_.reset();
            return failed3d;
        }
        return ok3d;
    }

    void move(int32_t, int32_t) override {}

    Result showFrame() override
    {
        // When restoreSurfaces could not build a framebuffer, framebuffer_ is null and the caller
        // is told here that the surface is lost.
        if (!device_ || !framebuffer_ || !context_ || !context_->isValid()) {
            return surfaceLost3d;
        }
        const plat::PictureView frame = device_->frame();
        if (target_ != nullptr) {
            target_->present(frame);
        }
        device_->beginFrame();
        return ok3d;
    }

private:
    std::shared_ptr<GlWarmUp> warmUp_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
    std::unique_ptr<GlDevice3D> device_;
    // Not owned: it has to stay alive while showFrame may present to it.
    PresentTarget* target_ = nullptr;
    int32_t width_ = 0, height_ = 0;
};

class GlFrameworkKit final : public FrameworkKit {
public:
    // The driver starts loading with the kit, while the program goes on.
    GlFrameworkKit() : warmUp_(std::make_shared<GlWarmUp>(tableContextFormat())) {}

    Result enumerateDevices(const ConfirmDevice& confirm) override
    {
        devices_.clear();
        DeviceInfo gl;
        gl.name = "OpenGL";
        gl.hardware = true;
        gl.canRenderWindowed = true;
        gl.driverCaps2 = driverCapsWindowed;
        gl.deviceId = 0;
        DeviceInfo software = gl;
        software.name = "OpenGL (software)";
        software.hardware = false;
        software.deviceId = 1;
        for (const DeviceInfo& d : {gl, software}) {
            if (!confirm || confirm(d) == ok3d) {
                devices_.push_back(d);
            }
        }
        return devices_.empty() ? failed3d : ok3d;
    }

    // Takes the first match among the devices enumerateDevices kept, hardware first. With both
    // accepted, softwareOnly false gives device 0 and true gives device 1. With no match, or
    // before an enumeration, it fails and leaves chosen as it was.
    Result selectDefaultDevice(bool softwareOnly, DeviceInfo& chosen) override
    {
        for (const DeviceInfo& d : devices_) {
            if (!softwareOnly || !d.hardware) {
                chosen = d;
                return ok3d;
            }
        }
        return failed3d;
    }

    std::unique_ptr<Framework3D> createFramework() override { return std::make_unique<GlFramework>(warmUp_); }

private:
    std::shared_ptr<GlWarmUp> warmUp_;
    std::vector<DeviceInfo> devices_;
};

} // namespace

std::unique_ptr<FrameworkKit> makeGlFrameworkKit() { return std::make_unique<GlFrameworkKit>(); }

} // namespace plat3d
