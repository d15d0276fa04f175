#pragma once
// The table's 3D host: the device choice with one software retry, the start
// and restart of the framework, one frame (frame move, drawing, the frame
// rate for the physics, the 2D overlay, showing it) and the clean-up. The
// view owns one RenderHost beside its TableScene.
#include "billiards/physics/physics_frame.h"
#include "billiards/scene/scene_host.h"
#include "billiards/scene/table_scene.h"
#include "billiards/services/view_services.h"
#include "platform/3d/framework.h"

#include <functional>
#include <memory>

namespace billiards {

struct RenderHost {
    std::unique_ptr<plat3d::FrameworkKit> kit;
    plat3d::DeviceInfo deviceInfo;                // m_deviceInfo: the chosen device
    std::unique_ptr<plat3d::Framework3D> framework;  // m_framework
    plat3d::Device3D* device = nullptr;           // m_d3dDevice
    plat3d::PresentTarget* renderWindow = nullptr;  // m_renderWnd
    int32_t width = 800, height = 496;            // the render window
    uint32_t frameCount = 0;
    uint32_t lastFpsTime = 0;
};

// The 2D overlay drawn over each frame (chat, help, gauges, panels).
using OverlayDrawer = std::function<void(plat3d::Device3D& device)>;

// Start-up steps 12 and 13: the devices the scene accepts, the default one,
// a software one when its driver cannot render windowed. False (nothing
// kept) when no device is accepted or the chosen one cannot render in a window.
bool d3dChooseDevice(RenderHost& host, ViewFields& view);
// The chosen device when its driver renders windowed, else the default software one.
void d3dPickDevice(RenderHost& host, ViewFields& view);
// The scene's set-up, the framework object, its start on the render window
// (on a hardware device that fails: once more on the software one).
plat3d::Result d3dInit(RenderHost& host, TableScene& scene, ViewFields& view);
plat3d::Result d3dStartFramework(RenderHost& host, TableScene& scene, ViewFields& view,
                                 plat3d::PresentTarget* window);
void d3dCleanup(RenderHost& host, TableScene& scene);
// The render window's new place on the screen.
void d3dOnMove(RenderHost& host, const ViewFields& view, int32_t screenX, int32_t screenY);
// One frame; nothing before the view is ready.
void d3dRenderFrame(RenderHost& host, TableScene& scene, ViewFields& view, SceneHost& sceneHost,
                    PhysicsHost& physics, const OverlayDrawer& overlay);
// Counts one frame of the render loop and refreshes m_fps from the count.
// A drawn frame counts itself; the loop counts a frame it leaves undrawn
// (nothing on the table changed) too, so that m_fps stays the loop's rate.
void d3dCountFrame(RenderHost& host, ViewFields& view);

// Frames a second are measured over at least this long.
constexpr uint32_t fpsIntervalMs = 501;

} // namespace billiards
