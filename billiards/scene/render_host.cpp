/*
 * Brings the 3D device up, runs frames on it and takes it down. d3dChooseDevice fills
 * host.deviceInfo, d3dInit then creates the framework and starts it through d3dStartFramework, and
 * d3dRenderFrame draws once the view is ready. host.device is borrowed from the framework: it is
 * set after a successful initialize and cleared when the scene's restore fails or d3dCleanup drops
 * the framework.
 */
#include "billiards/scene/render_host.h"

#include "billiards/scene/scene_frame.h"
#include "billiards/scene/scene_render.h"
#include "billiards/scene/scene_setup.h"
#include "platform/time/clock.h"

namespace billiards {

void d3dPickDevice(RenderHost& host, ViewFields& view)
{
    if (host.deviceInfo.driverCaps2 & plat3d::driverCapsWindowed) {
        view.m_softwareDevice = 0;
        return;
    }
    plat3d::DeviceInfo software;
    // The result goes into a separate DeviceInfo, so a failed search leaves the device chosen
    // before in place.
    if (host.kit && host.kit->selectDefaultDevice(true, software) == plat3d::ok3d) {
        host.deviceInfo = software;
    }
    view.m_softwareDevice = 1;
}

bool d3dChooseDevice(RenderHost& host, ViewFields& view)
{
    if (!host.kit || host.kit->enumerateDevices(sceneConfirmDevice) != plat3d::ok3d) {
        return false;
    }
    if (host.kit->selectDefaultDevice(false, host.deviceInfo) != plat3d::ok3d) {
        return false;
    }
    d3dPickDevice(host, view);
    if (!host.deviceInfo.canRenderWindowed) {
        host.framework.reset();
        return false;
    }
    return true;
}

plat3d::Result d3dStartFramework(RenderHost& host, TableScene& scene, ViewFields& view, plat3d::PresentTarget* window)
{
    const plat3d::Result init = host.framework->initialize(window, host.deviceInfo.driverId, host.deviceInfo.deviceId,
                                                           host.width, host.height);
    if (init != plat3d::ok3d) {
        return init;
    }
    host.device = host.framework->device();
    const plat3d::Result restored = sceneRestoreDeviceObjects(scene, view, host.device);
    // The textures go before the framework's objects, and the pointer is cleared so that
    // d3dRenderFrame draws nothing. The framework itself stays, which lets d3dInit start it a
    // second time.
    if (restored != plat3d::ok3d) {
        sceneReleaseTextures(scene);
        host.framework->destroyObjects();
        host.device = nullptr;
        return restored;
    }
    return plat3d::ok3d;
}

plat3d::Result d3dInit(RenderHost& host, TableScene& scene, ViewFields& view)
{
    if (sceneInitDeviceObjects(scene, view) < 0) {
        return plat3d::failed3d;
    }
    host.framework = host.kit ? host.kit->createFramework() : nullptr;
    if (!host.framework) {
        return plat3d::outOfMemory3d;
    }
    const plat3d::Result first = d3dStartFramework(host, scene, view, host.renderWindow);
    if (first == plat3d::ok3d) {
        return first;
    }
    if (!host.deviceInfo.hardware) {
        return first;
    }
    // A hardware device that cannot start: once more on the software one.
    plat3d::DeviceInfo software;
    if (host.kit->selectDefaultDevice(true, software) == plat3d::ok3d) {
        host.deviceInfo = software;
    }
    d3dPickDevice(host, view);
    return d3dStartFramework(host, scene, view, host.renderWindow);
}

void d3dCleanup(RenderHost& host, TableScene& scene)
{
    if (host.framework) {
        sceneReleaseTextures(scene);
        host.framework.reset();
        host.device = nullptr;
    }
}

void d3dOnMove(RenderHost& host, const ViewFields& view, int32_t screenX, int32_t screenY)
{
    if (host.framework && view.m_ready) {
        host.framework->move(screenX, screenY);
    }
}

void d3dCountFrame(RenderHost& host, ViewFields& view)
{
    host.frameCount += 1;
    const uint32_t now = plat::timeGetTime();
    // Unsigned subtraction keeps the span right when the millisecond clock wraps: 5 after
    // 4294967290 gives 11.
    const uint32_t elapsed = now - host.lastFpsTime;
    if (elapsed >= fpsIntervalMs) {
        // 60 frames in 600 ms give 60 * 1000 / 600 = 100 frames a second.
        view.m_fps = float(host.frameCount) * 1000.0f / float(elapsed);
        host.lastFpsTime = now;
        host.frameCount = 0;
    }
}

void d3dRenderFrame(RenderHost& host, TableScene& scene, ViewFields& view, SceneHost& sceneHost, PhysicsHost& physics,
                    const OverlayDrawer& overlay)
{
    if (!view.m_ready || !host.framework || host.device == nullptr) {
        return;
    }
    // The move comes first because it sets the view matrix and the aimed ball that the drawing
    // uses.
    sceneFrameMove(scene, view, *host.device, sceneHost, physics);
    sceneRender(scene, view, *host.device, sceneHost);
    d3dCountFrame(host, view);
    if (overlay) {
        overlay(*host.device);
    }
    // Lost surfaces are restored for later frames; this frame is not drawn again.
    if (host.framework->showFrame() == plat3d::surfaceLost3d) {
        host.framework->restoreSurfaces();
        sceneOk();
    }
}

} // namespace billiards
