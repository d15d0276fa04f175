/*
 * Keeps the pointer to the current PokerRoomContext and offers the small queries that the rest of
 * the room code asks of it. Two fixed configurations describe the six-seat and five-seat rooms,
 * and one of them must be set in the context before the notice pane or the binding is used with a
 * room. pokerRoomBind then exposes the room's fields to the shared room functions through pointers
 * and callbacks, so that those functions need not know the poker types.
 */
#include "poker/room/poker_room.h"

#include "framework2d/shell/shell_state.h"
#include "framework2d/sound/sound_events.h"

namespace poker {
namespace {

// Returns the pointer by reference so that ScopedPokerRoomContext can swap it. Being function
// statics, both objects exist by the first call, whatever the order of initialisation elsewhere.
PokerRoomContext*& current()
{
    static PokerRoomContext program;
    static PokerRoomContext* ctx = &program;
    return ctx;
}

} // namespace

const PokerRoomConfig& sixSeatConfig()
{
    static const PokerRoomConfig config{
        .seatCount = 6,
        .screenState = 2,
        .boardFile = "Image\\pokerBoard.img",
        .boardMissingText = "Image\\pokerBoard.vlt 파일이 없습니다.",
        .chatLines = 300,
        .hasInfoPanel = false,
        .resultRows = 6,
        .seatTextGrey = 220,
        .upKeyRevealStart = 0,
        .logsUserInfoReplies = false,
        .places = &sixSeatPlaces(),
    };
    return config;
}

const PokerRoomConfig& fiveSeatConfig()
{
    static const PokerRoomConfig config{
        .seatCount = 5,
        .screenState = 3,
        .boardFile = "Image\\pokerFive.img",
        .boardMissingText = "Image\\pokerFive.vlt 파일이 없습니다.",
        .chatLines = 200,
        .hasInfoPanel = true,
        .resultRows = 5,
        .seatTextGrey = 210,
        .upKeyRevealStart = 25,
        .logsUserInfoReplies = true,
        .places = &fiveSeatPlaces(),
    };
    return config;
}

PokerRoomContext& pokerRoomContext() { return *current(); }

// The earlier pointer is saved before the body replaces it. Scopes must end in the reverse order
// of their creation, or current() would be set back to a context that is already gone.
ScopedPokerRoomContext::ScopedPokerRoomContext()
    : mine_(std::make_unique<PokerRoomContext>()), earlier_(current())
{
    current() = mine_.get();
}

ScopedPokerRoomContext::~ScopedPokerRoomContext() { current() = earlier_; }

bool pokerSeatOccupied(uint32_t seat)
{
    // The range check comes before the array access, so noSeat or a number read from outside may
    // be passed as it is.
    PokerRoom* room = pokerRoomContext().room;
    return room && pokerValidSeat(seat) && room->seats[seat].seatNo != noSeat;
}

bool pokerHasOwnSeat()
{
    PokerRoom* room = pokerRoomContext().room;
    return room && pokerValidSeat(room->ownSeat);
}

int32_t pokerPlaceOfSeat(int32_t seat)
{
    PokerRoom* room = pokerRoomContext().room;
    return shared2d::placeOfSeat(room ? room->ownSeat : noSeat, seat, pokerSeatCount());
}

fw2d::TextView& pokerNoticePane()
{
    PokerRoomContext& c = pokerRoomContext();
    return c.config->hasInfoPanel ? c.room->infoPanel : c.room->chatView;
}

void pokerPlaySound(int slot)
{
    // The slot is logged even when there is no sound event table to play it.
    pokerRoomContext().soundLog.push(slot);
    fw2d::ShellState& s = fw2d::shell();
    if (s.soundEvents)
        fw2d::soundEventSet(*s.soundEvents, slot);
}

void pokerEvaluateOwnHand()
{
    PokerRoomContext& c = pokerRoomContext();
    // Cleared before the seat check, so a player without a seat does not keep the best cards of an
    // earlier call.
    c.ownHand.bestCount = 0;
    if (!pokerHasOwnSeat())
        return;
    const PokerSeat& own = c.room->seats[c.room->ownSeat];
    // Caps the count at the size of a full hand: 3 cards give 3, a count above seatCards gives
    // seatCards.
    int n = own.cardCount < seatCards ? own.cardCount : seatCards;
    // The evaluator refuses hidden and invalid cards; the hand then has no name.
    evaluatePokerHand(own.cards, n, c.ownHand.bestCards, &c.ownHand.bestCount, &c.ownHand.category);
}

void pokerRoomBind()
{
    PokerRoomContext& c = pokerRoomContext();
    shared2d::RoomBinding& b = c.binding;
    PokerRoom* room = c.room;
    // Without a room the binding stays empty, so no pointer into an earlier record survives in it.
    b = shared2d::RoomBinding{};
    if (!room)
        return;
    b.chatView = &room->chatView;
    b.chatEdit = &room->chatEdit;
    b.exitReserved = &room->exitReserved;
    b.inGame = &room->inGame;
    b.leaveSent = &room->leaveSent;
    b.gamesStarted = &room->gamesStarted;
    b.reserveAskedIn = &room->reserveAskedIn;
    b.ownSeat = &room->ownSeat;
    b.playerCount = &room->playerCount;
    b.seatCount = c.config->seatCount;
    b.seatOccupied = [](int32_t seat) { return pokerSeatOccupied(uint32_t(seat)); };
    // Captures the record's address and does not check the seat; the binding must be made again
    // whenever the room record is taken anew.
    b.seatId = [room](int32_t seat) -> const char* { return room->seats[seat].id; };
    b.seatLevel = [room](int32_t seat) { return room->seats[seat].level; };
    b.seatArea = [](int32_t place) {
        PokerLayout* layout = pokerRoomContext().layout;
        return layout && place >= 0 && place < pokerSeatCount() ? layout->seatArea[place] : shared2d::RoomRect{};
    };
    b.infoPanel = c.config->hasInfoPanel ? &room->infoPanel : nullptr;
    b.draw = [] { pokerRoomDraw(); };
    shared2d::roomCommonContext().room = &b;
}

} // namespace poker
