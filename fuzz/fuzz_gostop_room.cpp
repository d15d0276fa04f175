// The Go-Stop room's message handling over arbitrary server streams: the
// first byte sets the room up (own seat, a game already running and in
// play, the current player, cards on the floor and in the piles), the rest
// arrives as the server's bytes. Every message goes through the room's
// loop and handlers with the card flights stepping between ticks; the
// sanitizers catch any read or write past a message, a field, a seat, a
// pile, a stack or a path.
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/scrambler.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_room.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/text.h"
#include "platform/window/window.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kReceiveKey = 0x5A;

// Every card the flights draw lands somewhere on or near the screen.
class BoundsCanvas : public gostop::CardCanvas {
public:
    void drawCard(int32_t x, int32_t y, uint8_t code, int32_t set) override
    {
        if (x < -2000 || x > 2000 || y < -2000 || y > 2000 || set < 0 || set > 1 || !gostop::validCardField(code))
            std::abort();
    }
};

struct World {
    fw2d::ClientProfile profile = fw2d::pokerBaseProfile();
    fw2d::WorkPool pool;
    fw2d::WorkPool roomPool;
    BoundsCanvas canvas;

    World()
    {
        // The chat pane needs a font, and fonts need the toolkit.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        plat::applicationInit();
        profile.moneyClasses = &fw2d::goStopMoneyClasses();
        profile.roomListLayout = &fw2d::goStopRoomListLayout();
        profile.states.lobby = 4;
        profile.states.quit = 5;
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
        fw2d::playerContext().moneyClasses = &fw2d::goStopMoneyClasses();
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
    s.screenState = gostop::gostopRoomScreenState;
    s.subStates.room = 3;

    // A fresh room for every input.
    fw2d::poolReset(w.roomPool);
    gostop::gsTakeRecords(w.roomPool);
    gostop::GostopRoom& room = *gostop::gostopRoomContext().room;
    fw2d::textViewInit(room.chatView, 300, 600, 174, 761, 377, s.resources.fonts.normal12, 5, w.roomPool,
                       fw2d::TextViewNamed | fw2d::TextViewIcons);
    gostop::gsRoomModelInit();
    gostop::gostopRoomContext().canvas = &w.canvas;
    fw2d::popupResetPages(s.resources.popup);
    gostop::gsRoomAddPages(s.resources.popup);
    fw2d::popupShow(s.resources.popup, gostop::GostopPageReceivingGame);
    room.ownSeat = (setup & 3) == 3 ? gostop::noSeat : uint16_t(setup & 3);
    for (int seat = 0; seat < gostop::seatCount; ++seat) {
        gostop::GostopSeat& gs = room.seats[seat];
        gs.seatNumber = uint16_t(seat);
        gs.money = 1000;
        std::strcpy(gs.userId, "p");
        gs.handCount = gs.playsLeft = 7;
        for (int i = 0; i < gostop::handSlots; ++i)
            gs.hand[i] = uint8_t(0x10 * (seat * 4 + i % 4) + i % 4);
        // A few piles, drawn as they are.
        const uint8_t pi[] = {0x02, 0x03, 0x80, 0xC1, 0x12};
        gs.piCount = gs.shownPiCount = (setup >> 5) & 3;
        std::memcpy(gs.piPile, pi, sizeof pi);
        std::memcpy(gs.shownPi, pi, sizeof pi);
        gs.yeolCount = gs.shownYeolCount = 1;
        gs.yeolPile[0] = gs.shownYeol[0] = 0x80;
    }
    room.playerCount = 3;
    room.gameRunning = setup & 4 ? 1 : 0;
    room.gamePhase = setup & 8 ? gostop::PhasePlaying : gostop::PhaseDealing;
    room.currentPlayer = (setup >> 4) & 1;
    room.firstPlayer = 0;
    room.floorCounts[0] = 2;
    room.floorCards[0][0] = 0x20;
    room.floorCards[1][0] = 0x21;
    room.deckCount = 24;

    std::vector<uint8_t> wire(data, data + size);
    fw2d::scrambleReceive(wire.data(), wire.size(), kReceiveKey);
    peer.deliver(wire.data(), wire.size());
    if (setup & 0x80)
        peer.closeByPeer();

    // Ticks until the stream is spent or the room has been left; a held
    // message waits for the flights, which end within a bounded number of
    // frames.
    for (int tick = 0; tick < 512; ++tick) {
        fw2d::packetOnReadable(net);
        if (s.screenState != gostop::gostopRoomScreenState)
            break;
        gostop::gsRoomFrame();
        const gostop::CardAnimation& a = *gostop::gostopRoomContext().anim;
        if (peer.waiting() == 0 && net.receive.fill == 0 && !gostop::gsAnimationBusy() &&
            a.mainKind == gostop::MainIdle && a.sortKind == gostop::SortIdle)
            break;
    }
    net.socket.channel = nullptr;
    return 0;
}
