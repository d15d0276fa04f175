#pragma once
// A fresh room (six seats unless the test picks the five-seat
// configuration) on a fresh shell without a window: the records from
// a pool, the chat pane, the popup pages, a connection over an in-memory
// channel and the local player. Messages are delivered as the server sends
// them; what the room sends is read back unscrambled.
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/scrambler.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/client_stream.h"
#include "peers/gameserver/poker_room_messages.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/text.h"
#include "platform/time/clock.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room.h"
#include "shared2d/room/room_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace poker::testing {

constexpr uint8_t kReceiveKey = 0x5A;
constexpr uint16_t kSendSeed = 0x1234;

struct SentMessage : peer::RecordedMessage {
    uint16_t value() const { return bytes.size() >= 8 ? uint16_t(bytes[6] | bytes[7] << 8) : 0xFFFF; }
};

class RoomTest : public ::testing::Test {
protected:
    fw2d::ScopedShell shell;
    fw2d::ScopedPlayerContext player;
    ScopedPokerRoomContext context;
    shared2d::ScopedRoomCommonContext common;
    plat::ManualClock clock{100000};
    plat::ScopedClock scopedClock{clock};
    fw2d::ClientProfile profile = fw2d::pokerBaseProfile();
    fw2d::WorkPool pool{};
    fw2d::MemoryChannel peer;
    plat::HFONT font = nullptr;
    // A test of the five-seat room sets this in its constructor.
    const PokerRoomConfig* roomConfig = &sixSeatConfig();

    void SetUp() override
    {
        shell->profile = &profile;
        context->config = roomConfig;
        shell->screenState = roomConfig->screenState;
        shell->subStates.room = 3;
        fw2d::poolConstruct(pool);
        ASSERT_EQ(fw2d::poolCreate(pool, 4u << 20), 1);
        fw2d::Resources& r = shell->resources;
        fw2d::popupConstruct(r.popup);
        ASSERT_EQ(fw2d::popupCreatePages(r.popup, fw2d::popupPageCount, pool), 1);
        r.popup.mouse = &shell->mainMouse;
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
        me->roomNumber = 4;
        fw2d::playerSetMoney(*me, 100000);
        player->record = me;

        font = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
        r.fonts.normal12 = font;
        fw2d::textViewReset(r.lobbyChat);
        ASSERT_EQ(fw2d::textViewInit(r.lobbyChat, 60, 0, 0, 400, 200, font, 0, pool, fw2d::TextViewNamed), 1);

        ASSERT_EQ(pokerRoomTakeRecords(pool), 1);
        PokerRoom& room = *context->room;
        fw2d::textViewReset(room.chatView);
        ASSERT_EQ(fw2d::textViewInit(room.chatView, 300, 550, 382, 759, 539, font, 5, pool,
                                     fw2d::TextViewNamed | fw2d::TextViewIcons),
                  1);
        if (roomConfig->hasInfoPanel) {
            ASSERT_EQ(fw2d::textViewInit(room.infoPanel, 200, 12, 382, 209, 539, font, 5, pool,
                                         fw2d::TextViewNamed | fw2d::TextViewIcons),
                      1);
        }
        pokerRoomModelInit();
        ASSERT_EQ(pokerRoomAddPages(r.popup), 1);
    }

    void TearDown() override
    {
        shell->resources.net.socket.channel = nullptr;
        if (font)
            plat::deleteFont(font);
        fw2d::poolFree(pool);
    }

    PokerRoom& room() { return *context->room; }
    PokerSeat& seat(int s) { return room().seats[s]; }
    PokerDealAnimation& deal() { return *context->deal; }
    PokerBetOffer& offer() { return *context->offer; }
    PokerResultBox& box() { return *context->result; }
    PokerTurnTimer& timer() { return *context->timer; }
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
    void loop() { pokerRoomMessages(); }
    // Delivers and runs the loop.
    void receive(const std::vector<uint8_t>& plain)
    {
        deliver(plain);
        loop();
    }
    // The landing of every flying card.
    void landAll()
    {
        for (int i = 0; i < 200 && deal().active; ++i)
            pokerDealAnimStep();
    }

    // Everything the room sent, unscrambled and split.
    std::vector<SentMessage> sent() const
    {
        std::vector<SentMessage> out;
        for (peer::RecordedMessage& m : ::peer::decodeClientStream(peer.sent(), kSendSeed))
            out.push_back({std::move(m)});
        return out;
    }

    // The lines of a text view, oldest first (CP949).
    static std::vector<std::string> lines(const fw2d::TextView& view)
    {
        std::vector<std::string> out;
        for (int32_t s = view.oldest; s != view.end; s = (s + 1) % view.capacity)
            out.push_back(fw2d::textViewSlotText(view, s));
        return out;
    }
    std::vector<std::string> chat() const { return lines(context->room->chatView); }
    // Lines are cut into slots of the pane's width: the text is searched
    // across them.
    static bool viewHas(const fw2d::TextView& view, const char* utf8)
    {
        std::string all;
        for (const std::string& l : lines(view))
            all += l;
        return all.find(plat::cp949(utf8)) != std::string::npos;
    }
    bool chatHas(const char* utf8) const { return viewHas(context->room->chatView, utf8); }
    bool infoHas(const char* utf8) const { return viewHas(context->room->infoPanel, utf8); }
};

// A player of a room's seat list, its ID also its name.
inline peer::PokerPlayer someone(uint16_t seatNo, const char* id, uint64_t money = 5000)
{
    peer::PokerPlayer p;
    p.seat = seatNo;
    p.id = id;
    p.name = id;
    p.level = 3;
    p.money = money;
    return p;
}

} // namespace poker::testing
