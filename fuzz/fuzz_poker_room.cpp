// The poker rooms over arbitrary server streams and the player's input
// between them: two bytes set the room up (the first: own seat, a game
// already running, ante, the peer closing, which seats are taken; the
// second: six or five seats, the waiting page up, the turn timer's kind, the
// player's keys, clicks and an open chat line, the clock's pace); the rest
// arrives as the server's bytes. Every tick runs the room's loop and
// handlers, the dealing animation, the turn timer with its countdown and
// default answers, the reserved leave, the result box's timer and a key or
// click of the room's input; the sanitizers catch any read or write past a
// message, a field, a seat or a card array.
#include "platform/time/clock.h"
#include "platform/window/virtual_keys.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room.h"
#include "shared2d/room/room_functions.h"

#include "fuzz/room_fuzz_world.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The keys of the room's input: the bets, the open-card choice, the peek,
// the chat line, and no key at all.
constexpr uint32_t keys[] = {0,           plat::VK_INSERT, plat::VK_HOME, plat::VK_PRIOR,  plat::VK_DELETE,
                             plat::VK_END, plat::VK_NEXT,   plat::VK_LEFT, plat::VK_DOWN,   plat::VK_RIGHT,
                             plat::VK_UP,  plat::VK_RETURN, plat::VK_ESCAPE};
// Where clicks land: the choice cards, the seventh card, the places, the chat.
constexpr int32_t clicks[][2] = {{300, 490}, {375, 490}, {450, 490}, {360, 500}, {100, 400}, {300, 100},
                                 {680, 150}, {600, 450}, {250, 400}, {20, 200}};

// The rooms' shared world with a clock the input moves.
struct World : fuzzing::RoomFuzzWorld {
    plat::ManualClock clock{100000};
    plat::ScopedClock scopedClock{clock};
};

World& world()
{
    static World w;
    return w;
}

// A fresh room of the configuration for every input, built as its set-up
// builds it, without the files.
poker::PokerRoom& freshRoom(World& w, const poker::PokerRoomConfig& config, uint8_t setup)
{
    fw2d::ShellState& s = fw2d::shell();
    poker::PokerRoomContext& c = poker::pokerRoomContext();
    c.config = &config;
    s.screenState = config.screenState;
    s.subStates.room = 3;
    fw2d::poolReset(w.roomPool);
    poker::pokerRoomTakeRecords(w.roomPool);
    poker::PokerRoom& room = *c.room;
    fw2d::textViewInit(room.chatView, config.chatLines, 550, 382, 759, 539, w.font(), 5, w.roomPool,
                       fw2d::TextViewNamed | fw2d::TextViewIcons);
    if (config.hasInfoPanel)
        fw2d::textViewInit(room.infoPanel, 200, 12, 382, 209, 539, w.font(), 5, w.roomPool,
                           fw2d::TextViewNamed | fw2d::TextViewIcons);
    poker::pokerRoomModelInit();
    fw2d::popupResetPages(s.resources.popup);
    poker::pokerRoomAddPages(s.resources.popup);
    room.ownSeat = setup & 7;
    room.ante = setup >> 4;
    for (int seat = 0; seat < config.seatCount; seat += 1 + (setup >> 6)) {
        room.seats[seat].seatNo = uint16_t(seat);
        room.seats[seat].money = 1000;
        room.seats[seat].playing = poker::SeatPlaying;
        std::strcpy(room.seats[seat].id, "p");
    }
    room.playerCount = 3;
    room.gameRunning = setup & 8 ? 1 : 0;
    return room;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    World& w = world();
    fw2d::ShellState& s = fw2d::shell();
    const uint8_t setup = data[0];
    const uint8_t play = data[1];
    const poker::PokerRoomConfig& config = play & 1 ? poker::fiveSeatConfig() : poker::sixSeatConfig();
    w.freshPlayer();
    poker::PokerRoom& room = freshRoom(w, config, setup);
    poker::PokerRoomContext& c = poker::pokerRoomContext();
    fw2d::popupShow(s.resources.popup, play & 2 ? poker::PokerPageReceivingGame : poker::PokerPageNone);
    shared2d::turnTimerStart(*c.timer, (play >> 2 & 3) % 3);
    const uint32_t script = play >> 4;
    room.chatting = script & 1;
    s.appActive = 1;
    fuzzing::ServerStream stream(data + 2, size - 2, setup & 0x20);

    // Ticks until the stream is spent and the cards have landed, or the room
    // has been left; between them the clock moves a tick or a few seconds
    // on, and a key or a click of the player's arrives.
    for (int tick = 0; tick < 256; ++tick) {
        stream.read();
        if (s.screenState != config.screenState)
            break;
        poker::pokerRoomMessages();
        if (s.screenState != config.screenState)
            break;
        poker::pokerDealAnimStep();
        poker::pokerTurnTimerTick();
        shared2d::roomLeaveIfReserved();
        poker::pokerResultBoxTimer();
        fw2d::MouseState& mouse = s.mainMouse;
        const uint32_t step = script + uint32_t(tick) * 7;
        mouse.key = keys[step % (sizeof keys / sizeof keys[0])];
        if (step % 3 == 0) {
            const auto& at = clicks[step % (sizeof clicks / sizeof clicks[0])];
            mouse.x = mouse.lastLeftX = mouse.lastRightX = at[0];
            mouse.y = mouse.lastLeftY = mouse.lastRightY = at[1];
            (step % 2 ? mouse.rightEvent : mouse.leftEvent) = fw2d::MouseDown;
        }
        poker::pokerRoomInput();
        if (s.screenState != config.screenState)
            break;
        w.clock.advance(step % 5 == 0 ? 3000 : 71);
        if (stream.spent() && !c.deal->active)
            break;
    }
    return 0;
}
