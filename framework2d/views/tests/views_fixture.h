#pragma once
// Shared set-up of the view tests: a fresh display with a small back buffer,
// a work pool, the test clock, a mouse record, the chat font (12 x 6) and a
// sprite set whose frames are solid squares of known colours, for scroll
// bars and icons.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/input/mouse_state.h"
#include "framework2d/widgets/widget_state.h"
#include "platform/assetio/asset_writers.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/text.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace fw2d::testing {

// Frame i of the test sprite is a 4 x 4 square of this file pixel.
inline uint16_t frameFilePixel(int i) { return assets::rgb565(uint8_t(40 + 20 * i), uint8_t(200 - 10 * i), 90); }
inline uint16_t framePixel(int i) { return rgb565To555(frameFilePixel(i)); }

class ViewsTest : public ::testing::Test {
protected:
    static constexpr int32_t W = 128;
    static constexpr int32_t H = 96;
    static constexpr int32_t frameSide = 4;
    static constexpr int frameCount = 12;

    void SetUp() override
    {
        widgetStateReset();
        ASSERT_EQ(displayInit(7, W, H, 3), 1);
        ASSERT_EQ(poolCreate(pool, 1 << 20), 1);
        std::vector<assets::SpriteFrameImage> frames;
        for (int i = 0; i < frameCount; ++i) {
            assets::SpriteFrameImage f(frameSide, frameSide);
            for (int y = 0; y < frameSide; ++y)
                for (int x = 0; x < frameSide; ++x)
                    f.set(x, y, frameFilePixel(i));
            frames.push_back(f);
        }
        std::vector<uint8_t> bytes = assets::encodeSprite(frames);
        ASSERT_EQ(spriteSetLoadBytes(sprites, bytes.data(), bytes.size(), pool), 1);
    }

    void TearDown() override
    {
        poolFree(pool);
        widgetStateReset();
    }

    uint16_t px(int32_t x, int32_t y) const { return display().target.pixels[y * display().target.pitch + x]; }
    std::vector<uint16_t> snapshot() const
    {
        const DrawTarget& t = display().target;
        return std::vector<uint16_t>(t.pixels, t.pixels + t.pitch * t.height);
    }

    // A left-button event at (x, y), the pointer moved there too.
    void press(int32_t x, int32_t y, int32_t kind = MouseDown)
    {
        mouse.x = x;
        mouse.y = y;
        mouseLeftEvent(mouse, kind, plat::makeLParam(x, y));
    }
    void pointAt(int32_t x, int32_t y)
    {
        mouse.x = x;
        mouse.y = y;
    }

    plat::ManualClock clock{100000};
    plat::ScopedClock scopedClock{clock};
    ScopedDisplay scopedDisplay;
    plat::MessageBoxRecorder boxes;
    WorkPool pool;
    SpriteSet sprites;
    MouseState mouse;
    plat::ScopedFont font{12, 6, 500, plat::cp949("굴림체")};
};

// Opens a drawing pass for its lifetime.
struct DrawPass {
    DrawPass() { drawBegin(); }
    ~DrawPass() { drawEnd(); }
};

} // namespace fw2d::testing
