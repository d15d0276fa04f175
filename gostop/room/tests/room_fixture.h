#pragma once
// A fresh Go-Stop room on a fresh shell without a window: the records from
// a pool, the chat pane, the popup pages, a connection over an in-memory
// channel and the local player. Messages are delivered as the server sends
// them; what the room sends is read back unscrambled. The flights draw
// into a recording canvas. The room's two sprite sets hold as many frames
// as the program's files (small blocks, no window to draw on), and the
// tests run in a folder of their own, so a frame asked for beyond a set
// shows as a sprite debug file there.
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/scrambler.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/widgets/popup.h"
#include "gostop/protocol/gostop_messages.h"
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_room.h"
#include "peers/gameserver/client_stream.h"
#include "peers/gameserver/gostop_room_messages.h"
#include "platform/assetio/asset_writers.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/text.h"
#include "platform/time/clock.h"
#include "shared2d/room/room_functions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace gostop::testing {

constexpr uint8_t kReceiveKey = 0x5A;
constexpr uint16_t kSendSeed = 0x1234;
// Frames of "Sprite\gostopCard.spr" and "Sprite\gostopGame.spr".
constexpr int32_t cardFrameCount = 106;
constexpr int32_t gameFrameCount = 82;

// A sprite set of `count` small blocks.
inline void loadBlockSprites(fw2d::SpriteSet& set, int32_t count, fw2d::WorkPool& pool)
{
    const std::vector<uint8_t> bytes = assets::encodeBlockSprite(count, 2, 2);
    ASSERT_EQ(fw2d::spriteSetLoadBytes(set, bytes.data(), bytes.size(), pool), 1);
}

using SentMessage = peer::RecordedMessage;

// What the flights drew in the last frame.
struct DrawnCard {
    int32_t x, y;
    uint8_t code;
    int32_t set;
};
class RecordingCanvas : public CardCanvas {
public:
    std::vector<DrawnCard> frame;
    void drawCard(int32_t x, int32_t y, uint8_t code, int32_t set) override { frame.push_back({x, y, code, set}); }
};

// Two other players at seats 1 and 2 around the own seat 0.
inline std::vector<peer::GostopPlayer> twoOthers()
{
    peer::GostopPlayer a;
    a.seat = 1;
    a.id = "left";
    a.name = "Lefty";
    a.level = 3;
    a.money = 5000;
    peer::GostopPlayer b;
    b.seat = 2;
    b.id = "top";
    b.name = "Topper";
    b.level = 5;
    b.sex = 2;
    b.money = 7000;
    return {a, b};
}

class GostopRoomTest : public ::testing::Test {
protected:
    fw2d::ScopedShell shell;
    fw2d::ScopedPlayerContext player;
    ScopedGostopRoomContext context;
    shared2d::ScopedRoomCommonContext common;
    plat::ManualClock clock{100000};
    plat::ScopedClock scopedClock{clock};
    fw2d::ClientProfile profile = fw2d::pokerBaseProfile();
    fw2d::WorkPool pool{};
    fw2d::MemoryChannel peer;
    plat::HFONT font = nullptr;
    RecordingCanvas canvas;
    std::filesystem::path folder;
    std::filesystem::path earlierFolder;

    void SetUp() override
    {
        char name[] = "/tmp/gostop-room-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        earlierFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);  // debug files land here
        profile.moneyClasses = &fw2d::goStopMoneyClasses();
        profile.roomListLayout = &fw2d::goStopRoomListLayout();
        profile.states.lobby = 4;
        profile.states.channel = 3;
        profile.states.quit = 5;
        profile.states.close = 6;
        player->moneyClasses = &fw2d::goStopMoneyClasses();
        shell->profile = &profile;
        shell->screenState = gostopRoomScreenState;
        shell->subStates.room = 3;
        fw2d::poolConstruct(pool);
        ASSERT_EQ(fw2d::poolCreate(pool, 4u << 20), 1);
        fw2d::Resources& r = shell->resources;
        fw2d::popupConstruct(r.popup);
        ASSERT_EQ(fw2d::popupCreatePages(r.popup, fw2d::popupPageCount, pool), 1);
        r.popup.mouse = &shell->mainMouse;
        ASSERT_EQ(gsRoomAddPages(r.popup), 1);
        fw2d::NetSession& net = r.net;
        net.settings = {kSendSeed, kReceiveKey, 0xCAFEF00Du};
        fw2d::packetTemplatesInit(net);
        fw2d::netTimersInit(net);
        fw2d::sendBufferInit(net, fw2d::kPacketBufferSize, pool);
        fw2d::receiveBufferInit(net, fw2d::kPacketBufferSize, pool);
        net.socket.channel = &peer;
        net.socket.connected = 1;
        fw2d::packetResetForConnection(net);

        fw2d::PlayerRecord* me = fw2d::poolAllocArray<fw2d::PlayerRecord>(pool, 1);
        std::strcpy(me->userId, "tester");
        std::strcpy(me->name, "Tester");
        me->level = 7;
        me->sex = 1;
        me->bodyType = 2;
        me->face = 3;
        me->roomNumber = 4;
        fw2d::playerSetMoney(*me, 100000);
        player->record = me;

        font = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
        r.fonts.normal12 = font;
        fw2d::textViewReset(r.lobbyChat);
        ASSERT_EQ(fw2d::textViewInit(r.lobbyChat, 60, 0, 0, 400, 200, font, 0, pool, fw2d::TextViewNamed), 1);

        ASSERT_EQ(gsTakeRecords(pool), 1);
        fw2d::textViewReset(room().chatView);
        ASSERT_EQ(fw2d::textViewInit(room().chatView, 300, 600, 174, 761, 377, font, 5, pool,
                                     fw2d::TextViewNamed | fw2d::TextViewIcons),
                  1);
        gsRoomModelInit();
        loadBlockSprites(room().cardSprites, cardFrameCount, pool);
        loadBlockSprites(room().gameSprites, gameFrameCount, pool);
        context->canvas = &canvas;
    }

    void TearDown() override
    {
        shell->resources.net.socket.channel = nullptr;
        if (font)
            plat::deleteFont(font);
        fw2d::poolFree(pool);
        if (folder.empty())
            return;
        for (const char* file : {"sprite01.txt", "sprite02.txt", "sprite03.txt"})
            EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
        std::filesystem::current_path(earlierFolder);
        std::filesystem::remove_all(folder);
    }

    GostopRoom& room() { return *context->room; }
    GostopSeat& seat(int s) { return room().seats[s]; }
    CardAnimation& anim() { return *context->anim; }
    GostopBanner& banner() { return *context->banner; }
    CardRevealBox& reveal() { return *context->reveal; }
    DecisionPopup& decision() { return *context->popup; }
    GostopResultBox& box() { return *context->result; }
    DecisionTimer& timer() { return *context->timer; }
    fw2d::PlayerRecord& me() { return *fw2d::playerRecord(); }
    fw2d::Popup& popup() { return shell->resources.popup; }

    // Bytes as the server sends them, received and left in the buffer.
    void deliver(const std::vector<uint8_t>& plain)
    {
        std::vector<uint8_t> wire = plain;
        fw2d::scrambleReceive(wire.data(), wire.size(), kReceiveKey);
        peer.deliver(wire);
        fw2d::packetOnReadable(shell->resources.net);
    }
    // The room's message loop once.
    void loop() { gsDispatchMessages(); }
    void receive(const std::vector<uint8_t>& plain)
    {
        deliver(plain);
        loop();
    }
    // One drawn frame's steps of every channel.
    void frame()
    {
        canvas.frame.clear();
        gsStepFlights();
    }
    // Frames until every channel is idle (and the deck pauses are over);
    // the frames it took, or -1 when they did not end within `limit`.
    int settle(int limit = 200)
    {
        for (int n = 0; n <= limit; ++n) {
            if (!gsAnimationBusy() && anim().mainKind == MainIdle && anim().sortKind == SortIdle &&
                room().dealPauseA == 0 && room().dealPauseB == 0)
                return n;
            frame();
            if (room().dealPauseA > 0)
                --room().dealPauseA;
            if (room().dealPauseB > 0)
                --room().dealPauseB;
        }
        return -1;
    }
    // The room's ticks: frame and loop, as gsRoomFrame runs them.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            canvas.frame.clear();
            gsRoomFrame();
        }
    }

    // Seats the player at seat 0 with the two others; seat 1 plays first.
    void enterRoom(uint16_t firstPlayer = 1)
    {
        receive(peer::gostopRoomEntered(77, 0, firstPlayer, twoOthers()));
    }
    // A deal landed and sorted, then the deal end with no bonus cards.
    void dealAndPlay(const std::array<uint8_t, 7>& hand, const std::array<uint8_t, 6>& floor, uint16_t firstPlayer = 0)
    {
        receive(peer::gostopNewDeal(firstPlayer, hand, floor));
        ASSERT_GE(settle(), 0);
        receive(peer::gostopDealEnd({}, {}));
    }

    // Everything the room sent, unscrambled and split.
    std::vector<SentMessage> sent() const
    {
        return ::peer::decodeClientStream(peer.sent(), kSendSeed);
    }
    size_t sentCount(uint16_t code) const
    {
        size_t n = 0;
        for (const SentMessage& m : sent())
            n += m.code == code;
        return n;
    }

    // The lines of the chat pane, oldest first (CP949), joined.
    static std::string viewText(const fw2d::TextView& view)
    {
        std::string all;
        for (int32_t s = view.oldest; s != view.end; s = (s + 1) % view.capacity)
            all += fw2d::textViewSlotText(view, s);
        return all;
    }
    bool chatHas(const char* utf8) const
    {
        return viewText(context->room->chatView).find(plat::cp949(utf8)) != std::string::npos;
    }
    std::vector<uint8_t> hand(int s) { return std::vector<uint8_t>(seat(s).hand, seat(s).hand + seat(s).handCount); }
    std::vector<uint8_t> piPile(int s) { return std::vector<uint8_t>(seat(s).piPile, seat(s).piPile + seat(s).piCount); }
    std::vector<uint8_t> stack(int k)
    {
        std::vector<uint8_t> out;
        for (int l = 0; l < room().floorCounts[k]; ++l)
            out.push_back(room().floorCards[l][k]);
        return out;
    }
};

} // namespace gostop::testing
