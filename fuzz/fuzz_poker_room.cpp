// The poker room's message handling over arbitrary server streams: the first
// byte sets the room up (own seat, a game already running, cards in the
// air), the rest arrives as the server's bytes. Every message goes through
// the room's loop and handlers with the dealing animation stepping between
// ticks; the sanitizers catch any read or write past a message, a field, a
// seat or a card array.
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/scrambler.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/text.h"
#include "platform/window/window.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room.h"
#include "poker/roomcommon/room_functions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kReceiveKey = 0x5A;

struct World {
    fw2d::ClientProfile profile = fw2d::pokerBaseProfile();
    fw2d::WorkPool pool;
    fw2d::WorkPool roomPool;
    uint8_t* roomStart = nullptr;

    World()
    {
        // The chat panes need a font, and fonts need the toolkit.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        plat::applicationInit();
        fw2d::ShellState& s = fw2d::shell();
        s.profile = &profile;
        fw2d::poolConstruct(pool);
        fw2d::poolCreate(pool, 4 * fw2d::kPacketBufferSize + (1u << 20));
        fw2d::poolConstruct(roomPool);
        fw2d::poolCreate(roomPool, 1u << 20);
        fw2d::Resources& r = s.resources;
        fw2d::popupConstruct(r.popup);
        fw2d::popupCreatePages(r.popup, fw2d::popupPageCount, pool);
        r.popup.mouse = &s.mainMouse;
        fw2d::NetSession& net = r.net;
        net.settings = {0x1234, kReceiveKey, 0xCAFEF00Du};
        fw2d::packetTemplatesInit(net);
        fw2d::netTimersInit(net);
        fw2d::sendBufferInit(net, fw2d::kPacketBufferSize, pool);
        fw2d::receiveBufferInit(net, fw2d::kPacketBufferSize, pool);
        fw2d::PlayerRecord* me = fw2d::poolAllocArray<fw2d::PlayerRecord>(pool, 1);
        std::strcpy(me->userId, "tester");
        fw2d::playerContext().record = me;
        r.fonts.normal12 = plat::createFont(12, 6, 500, plat::cp949("굴림체"));
        fw2d::textViewInit(r.lobbyChat, 60, 0, 0, 400, 200, r.fonts.normal12, 0, pool, fw2d::TextViewNamed);
    }
};

World& world()
{
    static World w;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    World& w = world();
    fw2d::ShellState& s = fw2d::shell();
    fw2d::NetSession& net = s.resources.net;
    const uint8_t setup = data[0];
    ++data;
    --size;

    fw2d::MemoryChannel peer;
    net.socket.channel = &peer;
    net.socket.connected = 1;
    net.socket.closed = 0;
    fw2d::packetResetForConnection(net);
    s.screenState = 2;
    s.subStates.room = 3;

    // A fresh room for every input.
    fw2d::poolReset(w.roomPool);
    poker::pokerRoomTakeRecords(w.roomPool);
    poker::PokerRoom& room = *poker::pokerRoomContext().room;
    fw2d::textViewInit(room.chatView, 300, 550, 382, 759, 539, s.resources.fonts.normal12, 5, w.roomPool,
                       fw2d::TextViewNamed | fw2d::TextViewIcons);
    poker::pokerRoomModelInit();
    fw2d::popupResetPages(s.resources.popup);
    poker::pokerRoomAddPages(s.resources.popup);
    fw2d::popupShow(s.resources.popup, poker::PokerPageReceivingGame);
    room.ownSeat = setup & 7;
    room.ante = setup >> 4;
    for (int seat = 0; seat < poker::maxSeats; seat += 1 + (setup >> 6)) {
        room.seats[seat].seatNo = uint16_t(seat);
        room.seats[seat].money = 1000;
        room.seats[seat].playing = poker::SeatPlaying;
        std::strcpy(room.seats[seat].id, "p");
    }
    room.playerCount = 3;
    room.gameRunning = setup & 8 ? 1 : 0;

    std::vector<uint8_t> wire(data, data + size);
    fw2d::scrambleReceive(wire.data(), wire.size(), kReceiveKey);
    peer.deliver(wire.data(), wire.size());
    if (setup & 0x20)
        peer.closeByPeer();

    // Ticks until the stream is spent or the room has been left; a held
    // message waits for the cards, which land within a bounded number of steps.
    for (int tick = 0; tick < 256; ++tick) {
        fw2d::packetOnReadable(net);
        if (s.screenState != 2)
            break;
        poker::pokerRoomMessages();
        poker::pokerDealAnimStep();
        poker::pokerResultBoxTimer();
        if (peer.waiting() == 0 && net.receive.fill == 0 && !poker::pokerRoomContext().deal->active)
            break;
    }
    net.socket.channel = nullptr;
    return 0;
}
