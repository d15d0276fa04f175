#pragma once
// Shared set-up of the widget tests: a fresh display with a back buffer of
// the screen's size, the test clock, a fresh polled input state and widget
// state, a work pool, a mouse record without a window (polls keep the
// position the test sets) and sprite sets made from solid frames of known
// colours, so that pixels tell which frame was drawn.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/mouse_script.h"
#include "framework2d/widgets/widget_state.h"
#include "platform/assetio/asset_writers.h"
#include "platform/time/clock.h"
#include "platform/window/input_state.h"
#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fw2d::test {

// A distinct, non-zero 5-5-5 colour for each frame number.
constexpr uint16_t frameColour(int frame) { return uint16_t((0x0421 + frame * 0x0125) & 0x7FFF); }
constexpr uint16_t background = 0x1234;

struct FrameSize {
    int width;
    int height;
};

class WidgetTest : public ::testing::Test {
protected:
    static constexpr int32_t screenW = 788;
    static constexpr int32_t screenH = 572;

    plat::ManualClock clock{100000};
    plat::ScopedClock scopedClock{clock};
    ScopedDisplay scopedDisplay;
    WorkPool pool;
    MouseState mouse;
    std::filesystem::path dir;

    void SetUp() override
    {
        plat::inputState() = {};
        widgetStateReset();
        ASSERT_EQ(displayInit(7, screenW, screenH, 3), 1);
        ASSERT_EQ(poolCreate(pool, 1 << 20), 1);
        char name[] = "/tmp/fw2d-widgets-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        // Debug files of frames missing from a set land here, not in the build tree.
        earlierDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        fillAll(background);
    }
    void TearDown() override
    {
        std::filesystem::current_path(earlierDir_);
        std::filesystem::remove_all(dir);
        poolFree(pool);
        plat::inputState() = {};
        widgetStateReset();
    }

    // Input and widget state as a fresh program has them.
    void freshInput()
    {
        plat::inputState() = {};
        widgetStateReset();
        mouse = MouseState{};
    }

    // Solid frames with the hot spot at the top-left corner, frame i in frameColour(i).
    static std::vector<uint8_t> spriteBytes(const std::vector<FrameSize>& sizes)
    {
        std::vector<assets::SpriteFrameImage> frames;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            assets::SpriteFrameImage f(sizes[i].width, sizes[i].height);
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x)
                    f.set(x, y, rgb555To565(frameColour(int(i))));
            frames.push_back(f);
        }
        return assets::encodeSprite(frames);
    }
    void loadSprite(SpriteSet& set, const std::vector<FrameSize>& sizes)
    {
        auto bytes = spriteBytes(sizes);
        ASSERT_EQ(spriteSetLoadBytes(set, bytes.data(), bytes.size(), pool), 1);
    }

    uint16_t px(int32_t x, int32_t y) const { return display().target.pixels[y * display().target.pitch + x]; }
    void fillAll(uint16_t colour)
    {
        DrawTarget& t = drawTarget();
        std::fill(t.pixels, t.pixels + t.pitch * t.height, colour);
    }

    // Input as the window procedure and the poll would record it.
    void moveTo(int32_t x, int32_t y) { mouseScriptMove(mouse, x, y); }
    void press(int32_t x, int32_t y) { mouseScriptPress(mouse, x, y); }
    void release(int32_t x, int32_t y) { mouseScriptRelease(mouse, x, y); }

private:
    std::filesystem::path earlierDir_;
};

} // namespace fw2d::test
