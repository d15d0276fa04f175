// One whole frame of the billiards table in its 800 x 496 render window, on
// the GL kit (under Xvfb that is Mesa's software rasteriser): sixteen balls
// rolling on the fifteen-ball rack, the frame move with its physics steps,
// the drawing, and the read-back for the 2D overlay. The second benchmark is
// the whole table screen as the view draws it: the same frame with the
// view's overlay (chat, help picture, mark, power gauge, message box), then
// the screen's lower part (score panel, table buttons) and the caption bar.
// Read against the 60 frames a second a player expects ("frames_per_s", and
// "vs_60_fps": above 1 meets it). Run it under xvfb-run; without a display it
// says so and skips.
#include "billiards/physics/racks.h"
#include "billiards/physics/shot_rules.h"
#include "billiards/scene/render_host.h"
#include "billiards/scene/scene_host.h"
#include "billiards/scene/table_scene.h"
#include "billiards/double/recording_frame.h"
#include "billiards/view/morvell_view.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/window.h"
#include "tools/mkassets/asset_generator.h"
#include "tools/mkbilliards/billiards_catalogue.h"
#include "tools/mkbilliards/billiards_generator.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

class BenchHost final : public billiards::SceneHost, public billiards::PhysicsHost {
public:
    explicit BenchHost(billiards::ViewFields& view) : view_(view) {}
    bool sceneKeyHeld(int32_t) override { return false; }
    void sceneSetCursor(int32_t, int32_t) override {}
    int32_t scorePanelCurrentAverage() override { return 150; }
    bool frameConnected() const override { return false; }
    void viewPlaySound(int32_t, int32_t) override {}
    void viewCountShotEvent(const billiards::StepResult& step) override { billiards::viewCountShotEvent(view_, step); }
    void viewSendShotEnd() override {}
    void frameAddChatLine(uint32_t, const std::string&) override {}
    void viewSetTimer(int32_t, uint32_t) override {}
    void viewStartPractice() override {}
    void viewTurnStarted() override {}
    void viewInvalidate(int32_t, int32_t, int32_t, int32_t) override {}

private:
    billiards::ViewFields& view_;
};

// Every ball of the rack rolling gently in its own direction.
void setRolling(billiards::ViewFields& view)
{
    for (int i = 0; i < billiards::tableBalls; ++i) {
        billiards::CBall& b = view.m_balls[i];
        const double a = 0.39 * i;
        b.speed = b.roll = 0.3;
        b.dirX = b.rollDirX = std::cos(a);
        b.dirY = b.rollDirY = std::sin(a);
        b.sideSpin = 0.5;
    }
    view.m_mayShoot = 0;
}

void BM_TableFrame800x496(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The widget application (the view's benchmark needs its windows too).
    plat::applicationInit();

    const auto folder = std::filesystem::temp_directory_path() / ("billiards_bench_" + std::to_string(::getpid()));
    mkbilliards::generateBilliardsAssets(folder);
    const auto earlier = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        billiards::ViewFields view;
        view.m_gameType = billiards::GameFifteen;
        view.m_ballCount = 16;
        view.ballRadius = 12;
        const mkbilliards::ModelTextures t = mkbilliards::modelTextures();
        view.m_tableTextureCount = t.tableTextureCount;
        view.m_wallTextureCount = t.wallTextureCount;
        for (int i : t.tableMeshTextures) {
            view.m_tableMeshTextures.push_back(uint8_t(i));
        }
        for (int i : t.wallMeshTextures) {
            view.m_wallMeshTextures.push_back(uint8_t(i));
        }
        billiards::rackFifteen(view);
        view.m_practice = 1;
        view.m_ownTurn = 1;
        view.m_fps = 60.0f;
        view.m_eye = {312.5f, 620, -380};
        view.m_lookAt = {312.5f, 0, 156.25f};
        billiards::TableScene scene;
        billiards::RenderHost render;
        render.kit = plat3d::makeGlFrameworkKit();
        BenchHost host(view);
        if (!billiards::d3dChooseDevice(render, view) || billiards::d3dInit(render, scene, view) != plat3d::ok3d) {
            state.SkipWithError("the GL framework does not start");
        } else {
            view.m_ready = 1;
            int frames = 0;
            const auto start = std::chrono::steady_clock::now();
            for (auto _ : state) {
                if (frames++ % 100 == 0 || view.m_mayShoot) {
                    billiards::rackFifteen(view);
                    setRolling(view);
                }
                billiards::d3dRenderFrame(render, scene, view, host, host, [](plat3d::Device3D& d) {
                    benchmark::DoNotOptimize(d.lockBackBuffer().pixels);
                });
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            const double fps = double(state.iterations()) / took.count();
            state.counters["frames_per_s"] = fps;
            state.counters["vs_60_fps"] = fps / 60.0;
        }
        billiards::d3dCleanup(render, scene);
    }
    std::filesystem::current_path(earlier);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TableFrame800x496)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TableScreenWithOverlayAndPanel(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    plat::applicationInit();
    const auto folder = std::filesystem::temp_directory_path() / ("billiards_screen_bench_" + std::to_string(::getpid()));
    mkbilliards::generateBilliardsAssets(folder);
    const auto earlier = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        plat::MessageBoxRecorder quiet;
        billiards::RecordingFrame frame;
        frame.serverPort = 7300;  // free pocket: sixteen balls
        frame.connected = false;
        billiards::ViewSetup setup;
        setup.kit = plat3d::makeGlFrameworkKit();
        billiards::CMorvellView view(frame, std::move(setup));
        frame.view = &view;
        view.OnInitialUpdate();
        if (!view.fields().m_ready) {
            state.SkipWithError("the view does not start on the GL framework");
        } else {
            view.viewEnterTable();
            billiards::ViewFields& f = view.fields();
            // The same camera as the scene's benchmark.
            view.m_scene.cameraOneShot = 0;
            f.m_eye = {312.5f, 620, -380};
            f.m_lookAt = {312.5f, 0, 156.25f};
            f.m_fps = 60.0f;
            // A full table screen: chat lines, the power gauge, a framed box.
            for (int i = 0; i < 6; ++i)
                view.chatLogAddLine(0xFFFFFF, plat::cp949("연습 중입니다"));
            f.m_ctrlHeld = 1;
            f.m_maxPull = 60;
            view.msgBoxShow(290, 210, 265, 117, 1, plat::cp949("서버 접속 해제"), "msgbox2.pvk");
            int frames = 0;
            const auto start = std::chrono::steady_clock::now();
            for (auto _ : state) {
                if (frames++ % 100 == 0 || f.m_mayShoot) {
                    billiards::rackFifteen(f);
                    setRolling(f);
                }
                view.viewRenderFrame();
                view.OnDraw();
                benchmark::DoNotOptimize(view.m_screenPicture.view().pixels);
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            const double fps = double(state.iterations()) / took.count();
            state.counters["frames_per_s"] = fps;
            state.counters["vs_60_fps"] = fps / 60.0;
        }
    }
    std::filesystem::current_path(earlier);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TableScreenWithOverlayAndPanel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
