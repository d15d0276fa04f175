#pragma once
// A table scene set up from the placeholder set (generated once per test
// program into a private folder) on a recording device, with a view of
// fresh fields and a fake host that says which keys are held.
#include "billiards/physics/tests/recording_host.h"
#include "billiards/scene/scene_host.h"
#include "billiards/scene/scene_setup.h"
#include "billiards/scene/table_scene.h"
#include "billiards/services/view_services.h"
#include "platform/3d/recording_device.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "tools/mkassets/asset_generator.h"
#include "tools/mkbilliards/billiards_catalogue.h"
#include "tools/mkbilliards/tests/placeholder_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace billiards::testing {

class FakeSceneHost final : public SceneHost {
public:
    std::set<int32_t> held;
    std::vector<std::pair<int32_t, int32_t>> cursorMoves;
    int32_t average = 30;

    bool sceneKeyHeld(int32_t key) override { return held.count(key) > 0; }
    void sceneSetCursor(int32_t x, int32_t y) override { cursorMoves.emplace_back(x, y); }
    int32_t scorePanelCurrentAverage() override { return average; }
};

// The placeholder set, once per program, removed as it ends.
inline const std::filesystem::path& placeholderFolder()
{
    static const mkbilliards::testing::PlaceholderFolder folder = [] {
        mkassets::ensureGuiApplication();
        return mkbilliards::testing::PlaceholderFolder("billiards_scene");
    }();
    return folder.path();
}

class SceneTest : public ::testing::Test {
protected:
    ViewFields view;
    TableScene scene;
    plat3d::RecordingDevice3D device{800, 496};
    FakeSceneHost host;
    plat::MessageBoxRecorder boxes;

    void SetUp() override
    {
        earlier_ = std::filesystem::current_path();
        std::filesystem::current_path(placeholderFolder());
        const mkbilliards::ModelTextures t = mkbilliards::modelTextures();
        view.m_tableTextureCount = t.tableTextureCount;
        view.m_wallTextureCount = t.wallTextureCount;
        for (int i : t.tableMeshTextures) {
            view.m_tableMeshTextures.push_back(uint8_t(i));
        }
        for (int i : t.wallMeshTextures) {
            view.m_wallMeshTextures.push_back(uint8_t(i));
        }
    }
    void TearDown() override { std::filesystem::current_path(earlier_); }

    // The scene set up and restored on the recording device.
    void startScene()
    {
        ASSERT_EQ(sceneInitDeviceObjects(scene, view), 0);
        ASSERT_EQ(sceneRestoreDeviceObjects(scene, view, &device), plat3d::ok3d);
    }
    // A three-ball table at rest: balls in play at their rack places.
    void threeBallTable()
    {
        view.m_gameType = GameThreeBall;
        view.m_ballCount = 3;
        view.ballRadius = 13;
        for (CBall& b : view.m_balls) {
            ballInit(b);
            b.inPlay = 0;
        }
        auto put = [this](int i, double x, double y) {
            view.m_balls[i].inPlay = 1;
            view.m_balls[i].x = x;
            view.m_balls[i].y = y;
        };
        put(0, 250, 210);
        put(1, 750, 250);
        put(2, 250, 250);
    }
    std::string textureOf(const plat3d::RecordedDraw& d) const { return scene.textures.nameOf(d.texture); }
    int drawsWith(const std::string& name) const
    {
        int n = 0;
        for (const plat3d::RecordedDraw& d : device.draws) {
            n += textureOf(d) == name ? 1 : 0;
        }
        return n;
    }

private:
    std::filesystem::path earlier_;
};

} // namespace billiards::testing
