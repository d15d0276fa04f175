// The render host over a scripted framework kit: the device choice, the
// software retry, the frame rate, a lost surface.
#include "billiards/scene/render_host.h"
#include "billiards/scene/tests/scene_fixture.h"
#include "platform/3d/recording_framework.h"
#include "platform/time/clock.h"

namespace billiards {
namespace {

using plat3d::DeviceInfo;
using plat3d::RecordingFrameworkKit;
using plat3d::RecordingFrameworkLog;
using plat3d::RecordingFrameworkScript;

// Starts a render host on a scripted framework and reads the results from the view, the scene and
// a log. The calls build on each other: kit() installs the script, d3dChooseDevice picks a device,
// d3dInit starts it, and d3dRenderFrame needs both done and the view marked ready. The log is
// shared with the kit, so it stays readable after the kit has moved into the host. Time comes from
// a manual clock, so the frame rate does not depend on the machine.
class RenderHostTest : public testing::SceneTest {
protected:
    std::shared_ptr<RecordingFrameworkLog> log = std::make_shared<RecordingFrameworkLog>();
    RenderHost render;
    plat::ManualClock clock{1000};
    // Declared after the clock it refers to, so it is destroyed before that clock.
    plat::ScopedClock scopedClock{clock};
    testing::RecordingHost physics{view};

    void kit(RecordingFrameworkScript script)
    {
        // An empty list means the usual devices, so a script cannot express "no devices" this way;
        // failEnumeration does that.
        if (script.devices.empty()) {
            script.devices = RecordingFrameworkKit::usualDevices();
        }
        render.kit = std::make_unique<RecordingFrameworkKit>(script, log);
    }
};

TEST_F(RenderHostTest, AWindowCapableHardwareDeviceStarts)
{
    kit({});
    ASSERT_TRUE(d3dChooseDevice(render, view));
    EXPECT_EQ(view.m_softwareDevice, 0);
    ASSERT_EQ(d3dInit(render, scene, view), plat3d::ok3d);
    EXPECT_EQ(log->initialized, std::vector<int32_t>{0});
    ASSERT_NE(render.device, nullptr);
    EXPECT_NE(scene.ballTextures[0], nullptr);
}

TEST_F(RenderHostTest, AHardwareDeviceThatFailsFallsBackOnceToSoftware)
{
    RecordingFrameworkScript script;
    script.failingDevices = {0};
    // The scripted failure shows only in d3dInit: the choice still succeeds with device 0, and the
    // retry then starts device 1.
    kit(script);
    ASSERT_TRUE(d3dChooseDevice(render, view));
    ASSERT_EQ(d3dInit(render, scene, view), plat3d::ok3d);
    EXPECT_EQ(log->initialized, (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(render.deviceInfo.hardware);
}

TEST_F(RenderHostTest, SoftwareFailingTooIsReported)
{
    RecordingFrameworkScript script;
    script.failingDevices = {0, 1};
    kit(script);
    ASSERT_TRUE(d3dChooseDevice(render, view));
    EXPECT_NE(d3dInit(render, scene, view), plat3d::ok3d);
    EXPECT_EQ(log->initialized, (std::vector<int32_t>{0, 1}));
    // Cleanup is called by hand so that the count can be read here: two devices were tried, yet
    // one framework is deleted.
    d3dCleanup(render, scene);
    EXPECT_EQ(log->frameworksDeleted, 1);
}

TEST_F(RenderHostTest, ADriverThatCannotRenderWindowedIsReplacedBySoftware)
{
    RecordingFrameworkScript script;
    script.devices = RecordingFrameworkKit::usualDevices();
    // Clearing these caps makes the choice itself move to device 1, before any device is started.
    script.devices[0].driverCaps2 = 0;
    kit(script);
    ASSERT_TRUE(d3dChooseDevice(render, view));
    EXPECT_EQ(view.m_softwareDevice, 1);
    EXPECT_EQ(render.deviceInfo.deviceId, 1);
}

TEST_F(RenderHostTest, NoUsableDeviceStopsTheStart)
{
    RecordingFrameworkScript failing;
    failing.failEnumeration = true;
    kit(failing);
    EXPECT_FALSE(d3dChooseDevice(render, view));
    // Devices without the fog-vertex bit are refused by the scene's check.
    RecordingFrameworkScript noFog;
    noFog.devices = RecordingFrameworkKit::usualDevices();
    for (DeviceInfo& d : noFog.devices) {
        // Every listed device loses the caps, the software one too, so that no fallback is left to
        // choose.
        d.caps.triangleRasterCaps = 0;
    }
    kit(noFog);
    EXPECT_FALSE(d3dChooseDevice(render, view));
    // A device that cannot render in a window at all.
    RecordingFrameworkScript noWindow;
    noWindow.devices = RecordingFrameworkKit::usualDevices();
    for (DeviceInfo& d : noWindow.devices) {
        d.canRenderWindowed = false;
    }
    kit(noWindow);
    EXPECT_FALSE(d3dChooseDevice(render, view));
}

TEST_F(RenderHostTest, TheFrameRateIsCountedOverAtLeast501Ms)
{
    kit({});
    ASSERT_TRUE(d3dChooseDevice(render, view));
    ASSERT_EQ(d3dInit(render, scene, view), plat3d::ok3d);
    view.m_ready = 1;
    threeBallTable();
    // The measure starts at 1000 ms, the clock's initial time, so the elapsed times below count
    // from there.
    render.lastFpsTime = clock.now();
    // A value the measurement cannot give here, so an early update would show.
    view.m_fps = 7;
    // 29 frames within 435 ms: no measure yet; the thirtieth at 600 ms: 30 x 1000 / 600.
    int overlays = 0;
    for (int i = 1; i <= 30; ++i) {
        // The clock moves before the frame is drawn, and the thirtieth frame counts itself: 30 in
        // 600 ms give 50, where 29 would give 48.3.
        clock.set(i < 30 ? 1000 + 15 * uint32_t(i) : 1600);
        d3dRenderFrame(render, scene, view, host, physics, [&](plat3d::Device3D&) { ++overlays; });
        if (i < 30) {
            EXPECT_EQ(view.m_fps, 7.0f) << i;
        }
    }
    EXPECT_EQ(view.m_fps, 50.0f);
    EXPECT_EQ(overlays, 30);
    EXPECT_EQ(log->framesShown, 30);
}

TEST_F(RenderHostTest, ALostSurfaceIsRestoredAndNothingRendersBeforeTheViewIsReady)
{
    RecordingFrameworkScript script;
    script.loseSurfaceOnFrame = 0;
    kit(script);
    ASSERT_TRUE(d3dChooseDevice(render, view));
    ASSERT_EQ(d3dInit(render, scene, view), plat3d::ok3d);
    threeBallTable();
    // The view is not ready yet, so no frame may be shown; the null overlay callback must be
    // accepted as well.
    d3dRenderFrame(render, scene, view, host, physics, nullptr);
    EXPECT_EQ(log->framesShown, 0);
    view.m_ready = 1;
    d3dRenderFrame(render, scene, view, host, physics, nullptr);
    EXPECT_EQ(log->framesShown, 1);
    EXPECT_EQ(log->surfacesRestored, 1);
    d3dOnMove(render, view, 12, 34);
    ASSERT_EQ(log->moves.size(), 1u);
    EXPECT_EQ(log->moves[0], (std::pair<int32_t, int32_t>{12, 34}));
}

} // namespace
} // namespace billiards
