// The Go-Stop room's message handling over arbitrary server streams: the
// first byte sets the room up (own seat, a game already running and in
// play, the current player, cards on the floor and in the piles), the rest
// arrives as the server's bytes. Every message goes through the room's
// loop and handlers with the card flights stepping between ticks; the
// sanitizers catch any read or write past a message, a field, a seat, a
// pile, a stack or a path.
#include "fuzz/room_fuzz_world.h"
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_room.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Every card the flights draw lands somewhere on or near the screen.
class BoundsCanvas : public gostop::CardCanvas {
public:
    void drawCard(int32_t x, int32_t y, uint8_t code, int32_t set) override
    {
        if (x < -2000 || x > 2000 || y < -2000 || y > 2000 || set < 0 || set > 1 || !gostop::validCardField(code))
            std::abort();
    }
};

using fuzzing::blockSprites;

struct World : fuzzing::RoomFuzzWorld {
    BoundsCanvas canvas;
    fw2d::SpriteSet cards = blockSprites(106, pool);
    fw2d::SpriteSet game = blockSprites(82, pool);
    fuzzing::RoomPages roomPages;
    World()
    {
        fw2d::Resources& r = fw2d::shell().resources;
        r.popup.sprite = blockSprites(64, pool);
        r.winButton = blockSprites(64, pool);
        profile.moneyClasses = &fw2d::goStopMoneyClasses();
        profile.roomListLayout = &fw2d::goStopRoomListLayout();
        profile.states.lobby = 4;
        profile.states.quit = 5;
        fw2d::playerContext().moneyClasses = &fw2d::goStopMoneyClasses();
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

    // A fresh room for every input.
    fw2d::MemoryChannel peer;
    w.connect(peer, data + 1, size - 1);
    gostop::gsTakeRecords(w.roomPool);
    gostop::GostopRoom& room = *gostop::gostopRoomContext().room;
    fw2d::textViewInit(room.chatView, 300, 600, 174, 761, 377, s.resources.fonts.normal12, 5, w.roomPool,
                       fw2d::TextViewNamed | fw2d::TextViewIcons);
    gostop::gsRoomModelInit();
    room.cardSprites = w.cards;
    room.gameSprites = w.game;
    gostop::gostopRoomContext().canvas = &w.canvas;
    w.roomPages.fresh(s.resources.popup, gostop::gsRoomAddPages);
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
    if (setup & 0x80)
        peer.closeByPeer();

    // Ticks until the stream is spent or the room has been left; a held
    // message waits for the flights, which end within a bounded number of
    // frames. Once the wire is empty and nothing moves, bytes left in the
    // buffer that a frame did not take are the start of a message that never
    // ends: no later frame takes them either.
    for (int tick = 0; tick < 512; ++tick) {
        fw2d::packetOnReadable(net);
        if (s.screenState != gostop::gostopRoomScreenState)
            break;
        const uint32_t heldBefore = net.receive.fill;
        gostop::gsRoomFrame();
        const gostop::CardAnimation& a = *gostop::gostopRoomContext().anim;
        const bool still = !gostop::gsAnimationBusy() && a.mainKind == gostop::MainIdle &&
                           a.sortKind == gostop::SortIdle && room.dealPauseA == 0 && room.dealPauseB == 0;
        if (peer.waiting() == 0 && still && (net.receive.fill == 0 || net.receive.fill == heldBefore))
            break;
    }
    net.socket.channel = nullptr;
    return 0;
}
