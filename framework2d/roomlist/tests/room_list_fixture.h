#pragma once
// Shared set-up of the room list tests: a fresh display of the screen's size,
// player context and widget state, the test clock, a mouse without a window
// (polls keep the position the test sets), a room sprite whose frame i is a
// solid block of frameColour(i), and a default small avatar for the faces.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/input/mouse_script.h"
#include "framework2d/player/player_context.h"
#include "framework2d/roomlist/room_list.h"
#include "framework2d/widgets/widget_state.h"
#include "platform/assetio/asset_writers.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/input_state.h"
#include "platform/window/virtual_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fw2d::testing {

constexpr uint16_t frameColour(int frame) { return uint16_t((0x0421 + frame * 0x0125) & 0x7FFF); }
constexpr uint16_t background = 0x1234;
// Default avatar frames 8-11 (small face and hair) and level badges.
constexpr uint16_t smallFaceColour = 0x7C00;
constexpr uint16_t smallHairColour = 0x03E0;
constexpr uint16_t badgeColour = 0x001F;

struct Frame {
    int width;
    int height;
    int hotX = 0;
    int hotY = 0;
    uint16_t colour555 = 0;
};

inline std::vector<uint8_t> spriteBytes(const std::vector<Frame>& frames)
{
    std::vector<assets::SpriteFrameImage> out;
    for (const Frame& f : frames) {
        assets::SpriteFrameImage img(f.width, f.height, f.hotX, f.hotY);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                img.set(x, y, rgb555To565(f.colour555));
        out.push_back(img);
    }
    return assets::encodeSprite(out);
}

// The room sprite: 0 background, 1 lock, 2-4 join, 5-7 make, 8 seat frame,
// 9 name box, 10 on room numbers (or the puzzle icons 10-13), up to 33.
inline std::vector<Frame> roomFrames()
{
    std::vector<Frame> f;
    auto add = [&](int w, int h) { f.push_back({w, h, 0, 0, frameColour(int(f.size()))}); };
    add(254, 61);
    add(14, 14);
    for (int i = 0; i < 6; ++i)
        add(63, 25);
    add(30, 33);
    add(40, 10);
    while (f.size() < 34)
        add(16, 14);
    return f;
}

// Scroll bar frames: arrows 16x16 (0-5), thumb 16x20 (6-8).
inline std::vector<Frame> scrollFrames()
{
    std::vector<Frame> f;
    for (int i = 0; i < 9; ++i)
        f.push_back({16, i < 6 ? 16 : 20, 0, 0, uint16_t(0x5000 + i)});
    return f;
}

class RoomListTest : public ::testing::Test {
protected:
    static constexpr int32_t screenW = 788;
    static constexpr int32_t screenH = 572;
    static constexpr int32_t x0 = 15;
    static constexpr int32_t y0 = 90;

    plat::ManualClock clock{100000};
    plat::ScopedClock scopedClock{clock};
    ScopedDisplay scopedDisplay;
    ScopedPlayerContext scopedPlayer;
    WorkPool pool;
    MouseState mouse;
    SpriteSet scrollSprite;
    RoomList list;
    plat::ScopedFont font{12, 0, plat::FW_MEDIUM, plat::cp949("굴림체")};
    std::filesystem::path dir;

    void SetUp() override
    {
        plat::inputState() = {};
        widgetStateReset();
        ASSERT_EQ(displayInit(7, screenW, screenH, 3), 1);
        ASSERT_EQ(poolCreate(pool, 1 << 20), 1);
        char name[] = "/tmp/fw2d-roomlist-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        earlierDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        ASSERT_TRUE(assets::writeBytes((dir / "Sprite" / "lobyRoom.spr").string(), spriteBytes(roomFrames())));
        auto scroll = spriteBytes(scrollFrames());
        ASSERT_EQ(spriteSetLoadBytes(scrollSprite, scroll.data(), scroll.size(), pool), 1);
        loadPlayerSprites();
        fillAll();
        mouse.x = mouse.y = 0;
    }
    void TearDown() override
    {
        std::filesystem::current_path(earlierDir_);
        std::filesystem::remove_all(dir);
        poolFree(pool);
        plat::inputState() = {};
        widgetStateReset();
    }

    // Without avatarInit every part lookup fails, so faces show the default
    // small avatar: face 20x22 around (10, 24), hair 22x6 around (11, 28).
    void loadPlayerSprites()
    {
        std::vector<Frame> avatar(12, Frame{1, 1, 0, 0, 0x0001});
        avatar[8] = avatar[10] = {20, 22, 10, 24, smallFaceColour};
        avatar[9] = avatar[11] = {22, 6, 11, 28, smallHairColour};
        auto a = spriteBytes(avatar);
        ASSERT_EQ(spriteSetLoadBytes(playerContext().avatars.defaultAvatar, a.data(), a.size(), pool), 1);
        auto b = spriteBytes({{6, 6, 0, 0, badgeColour}, {6, 6, 0, 0, badgeColour}});
        ASSERT_EQ(spriteSetLoadBytes(playerContext().levelBadges, b.data(), b.size(), pool), 1);
    }

    void create(const RoomListLayout& layout = pokerRoomListLayout(), int32_t slots = 10, int32_t x = x0)
    {
        ASSERT_EQ(roomListCreate(list, layout, slots, x, y0, "Sprite\\lobyRoom.spr", nullptr, nullptr, font, pool), 1);
        roomListSetMouse(list, &mouse);
    }
    void attachScroll() { ASSERT_EQ(roomListAttachScroll(list, 524, 88, 539, 408, &scrollSprite, 0, 0x0C63), 1); }

    // A used room with the given capacity and seated users 100, 101, ...
    void fillRoom(int32_t slot, int32_t capacity, int32_t players)
    {
        roomListSetCapacity(list, slot, capacity);
        for (int32_t i = 0; i < players; ++i)
            roomListSeat(list, slot, 100 + i, 1, 2, 1203, 702, 1, "user");
        roomListSetUsed(list, slot, players);
    }

    const RoomSlot& slot(int32_t i) const { return list.slots[i]; }

    uint16_t px(int32_t x, int32_t y) const { return display().target.pixels[y * screenW + x]; }
    void fillAll()
    {
        DrawTarget& t = drawTarget();
        std::fill(t.pixels, t.pixels + t.pitch * t.height, background);
    }
    void draw(int disabled = 0)
    {
        fillAll();
        drawBegin();
        roomListDraw(list, disabled);
        drawEnd();
    }
    void drawGameLobby()
    {
        fillAll();
        drawBegin();
        roomListDrawGameLobby(list);
        drawEnd();
    }

    // Input as the window procedure and the poll record it.
    void moveTo(int32_t x, int32_t y) { mouseScriptMove(mouse, x, y); }
    void press(int32_t x, int32_t y) { mouseScriptPress(mouse, x, y); }
    void release(int32_t x, int32_t y) { mouseScriptRelease(mouse, x, y); }
    // A press and a release, each followed by a hit test as the ticks run
    // them; the result of the tick of the release.
    int click(int32_t x, int32_t y)
    {
        press(x, y);
        const int first = roomListHitTest(list);
        if (first != RoomHitNothing)
            return first;
        mouse.leftEvent = MouseNoEvent;  // the click hook clears the events after each tick
        release(x, y);
        const int second = roomListHitTest(list);
        mouse.leftEvent = MouseNoEvent;
        return second;
    }

private:
    std::filesystem::path earlierDir_;
};

// Where the poker list's cell k lies on the screen (two columns of 257 by 64).
constexpr int32_t cellLeft(int32_t k) { return 15 + 257 * (k % 2); }
constexpr int32_t cellTop(int32_t k) { return 90 + 64 * (k / 2); }

} // namespace fw2d::testing
