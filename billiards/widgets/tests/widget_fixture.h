#pragma once
// A fresh program folder (the current folder, where the widgets find their
// pictures by name), the test clock, a message-box recorder, a recorder of
// the text drawn, and an 800 x 600 target picture with its canvas. Pictures
// are synthetic: blocks of one colour each, so that a probe pixel tells which
// frame or piece was copied where.
#include "platform/canvas/picture_canvas.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/picture/picture.h"
#include "platform/time/clock.h"
#include "platform/assetio/asset_writers.h"
#include "platform/window/window.h"
#include "platform/assetio/billiards_writers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace billiards::testing {

inline std::string k(const char* utf8) { return plat::cp949(utf8); }

// The widget application, made before any test makes a font (a font made
// first would make a plain GUI application, and windows need the other).
class WidgetApplication final : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(plat::applicationInit()); }
};
inline ::testing::Environment* const kWidgetApplication =
    ::testing::AddGlobalTestEnvironment(new WidgetApplication);

// A distinct colour for block number n (never black).
inline uint32_t blockColour(int n) { return plat::pictureRgb(uint8_t(40 + (n * 37) % 200), uint8_t(10 + n), uint8_t(200 - (n * 11) % 150)); }

class WidgetTest : public ::testing::Test {
protected:
    plat::ManualClock clock{4000};
    plat::ScopedClock scopedClock{clock};
    plat::MessageBoxRecorder boxes;
    plat::PictureTextRecorder texts;
    plat::Picture target;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("billiards_widgets_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        earlierDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        ASSERT_TRUE(target.create(800, 600));
    }
    void TearDown() override
    {
        std::filesystem::current_path(earlierDir_);
        std::filesystem::remove_all(dir_);
    }

    plat::PictureCanvas canvas() { return plat::PictureCanvas(target.view()); }
    uint32_t at(int x, int y) const { return target.view().at(x, y); }
    void clearTarget() { plat::fillPicture(target.view(), 0, 0, 800, 600, 0); }

    // A picture file of w x h whose pixel colour is colourAt(x, y).
    void putPicture(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& colourAt)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y) * w + x] = colourAt(x, y);
        ASSERT_TRUE(assets::writeBytes((dir_ / name).string(), assets::encodePvk(w, h, pixels)));
    }
    // A picture cut into blocks of bw x bh, block (column, row) in blockColour(row * columns + column).
    void putBlocks(const std::string& name, int w, int h, int bw, int bh)
    {
        const int columns = (w + bw - 1) / bw;
        putPicture(name, w, h, [&](int x, int y) { return blockColour((y / bh) * columns + x / bw); });
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path earlierDir_;
};

} // namespace billiards::testing
