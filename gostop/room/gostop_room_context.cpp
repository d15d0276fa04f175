/*
 * Holds the pointer to the current room context and the room operations that go through it.
 * gsTakeRecords fills the context from a pool and binds the room for the generic functions;
 * gsRoomModelInit then gives those records their starting values, so it needs them in place. The
 * seat and turn queries answer false when there is no room, while the chat, reset and model set-up
 * functions dereference it directly.
 */
#include "framework2d/shell/shell_state.h"
#include "framework2d/sound/sound_events.h"
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_room.h"
#include "shared2d/room/turn_timer.h"

#include <cstring>

namespace gostop {
namespace {

// Returns the pointer by reference so that a scope can swap it. Both statics are made on first
// use, so a call from another file's static initialiser finds them ready.
GostopRoomContext*& current()
{
    static GostopRoomContext program;
    static GostopRoomContext* ctx = &program;
    return ctx;
}

} // namespace

GostopRoomContext& gostopRoomContext() { return *current(); }

// The earlier context is remembered before the body replaces it, so scopes nest, provided they end
// in reverse order. The new context starts with null records.
ScopedGostopRoomContext::ScopedGostopRoomContext()
    : mine_(std::make_unique<GostopRoomContext>()), earlier_(current())
{
    current() = mine_.get();
}

// The body runs before the members are destroyed, so the current pointer has left mine_ by the
// time it is freed.
ScopedGostopRoomContext::~ScopedGostopRoomContext() { current() = earlier_; }

bool gsSeatOccupied(int32_t seat)
{
    const GostopRoom* room = gostopRoomContext().room;
    // The cast turns -1 into 4294967295, and the validity test comes before the index, so a bad
    // seat number doesn't reach the array.
    return room && validSeat(uint32_t(seat)) && room->seats[seat].seatNumber != noSeat;
}

bool gsHasOwnSeat()
{
    const GostopRoom* room = gostopRoomContext().room;
    return room && validSeat(room->ownSeat);
}

bool gsPlaying()
{
    const GostopRoom* room = gostopRoomContext().room;
    // gameRunning is already 1 during the deal, so the phase has to be tested too: 4 is still
    // dealing, 5 is playing.
    return room && room->gameRunning == 1 && room->gamePhase == PhasePlaying;
}

// The first two tests also prove that the room exists, which gsRoom() relies on.
bool gsOwnTurn() { return gsPlaying() && gsHasOwnSeat() && gsRoom().currentPlayer == gsRoom().ownSeat; }

int32_t gsPosition(int32_t seat)
{
    const GostopRoom* room = gostopRoomContext().room;
    return seatDisplayPosition(room ? room->ownSeat : noSeat, seat);
}

void gsPlaySound(int slot)
{
    // Logged before the sound table is looked up, so the event is recorded even when there is
    // none.
    gostopRoomContext().soundLog.push_back(slot);
    fw2d::ShellState& s = fw2d::shell();
    if (s.soundEvents)
        fw2d::soundEventSet(*s.soundEvents, slot);
}

void gsChatLine(const char* text, uint16_t r, uint16_t g, uint16_t b)
{
    fw2d::textViewAddLine(gsRoom().chatView, text, r, g, b);
}

void gsChatIconLine(const char* text, uint16_t r, uint16_t g, uint16_t b, uint16_t icon)
{
    fw2d::textViewAddIconLine(gsRoom().chatView, text, r, g, b, icon);
}

void gsRoomBind()
{
    GostopRoomContext& c = gostopRoomContext();
    shared2d::RoomBinding& b = c.binding;
    GostopRoom* room = c.room;
    // Starting from an empty binding means that without a room no pointer to earlier records stays
    // behind.
    b = shared2d::RoomBinding{};
    if (!room)
        return;
    b.chatView = &room->chatView;
    b.chatEdit = &room->chatEdit;
    b.exitReserved = &room->leaveReserved;
    b.inGame = &room->inGame;
    b.leaveSent = &room->leaveSent;
    b.gamesStarted = &room->gamesStarted;
    b.reserveAskedIn = &room->reserveAskedIn;
    b.ownSeat = &room->ownSeat;
    b.playerCount = &room->playerCount;
    b.seatCount = seatCount;
    b.seatOccupied = [](int32_t seat) { return gsSeatOccupied(seat); };
    // This and the level lookup capture the room pointer and index without a range check: bind
    // again when the room record changes, and pass only valid seats.
    b.seatId = [room](int32_t seat) -> const char* { return room->seats[seat].userId; };
    b.seatLevel = [room](int32_t seat) { return room->seats[seat].level; };
    // A seat's click and cursor area is its avatar box.
    b.seatArea = [](int32_t place) {
        const GostopLayout* layout = gostopRoomContext().layout;
        // Place 1 gives rects[13]; a place outside the table gives an empty rectangle.
        return layout && place >= 0 && place < seatCount ? layout->rects[RectAvatar + place] : RoomRect{};
    };
    b.draw = [] { gsDrawRoom(); };
    shared2d::roomCommonContext().room = &b;
}

int gsTakeRecords(fw2d::WorkPool& pool)
{
    GostopRoomContext& c = gostopRoomContext();
    c.room = fw2d::poolAllocArray<GostopRoom>(pool, 1);
    c.layout = fw2d::poolAllocArray<GostopLayout>(pool, 1);
    c.timer = fw2d::poolAllocArray<DecisionTimer>(pool, 1);
    c.banner = fw2d::poolAllocArray<GostopBanner>(pool, 1);
    c.reveal = fw2d::poolAllocArray<CardRevealBox>(pool, 1);
    c.popup = fw2d::poolAllocArray<DecisionPopup>(pool, 1);
    c.result = fw2d::poolAllocArray<GostopResultBox>(pool, 1);
    c.anim = fw2d::poolAllocArray<CardAnimation>(pool, 1);
    // One test covers all eight requests; a single null fails the set-up before anything is
    // written to the records.
    if (!(c.room && c.layout && c.timer && c.banner && c.reveal && c.popup && c.result && c.anim))
        return 0;
    // The EDIT must read as never created, and the generic room functions
    // must see this room, before a later step of the set-up can fail and end
    // the client through roomQuit (which destroys the EDIT).
    c.room->chatEdit = fw2d::EditBox{};
    c.room->chatText[0] = '\0';
    gsRoomBind();
    return 1;
}

void gsRoomModelInit()
{
    GostopRoomContext& c = gostopRoomContext();
    GostopRoom& room = *c.room;
    // gsRoomReset leaves the fields from here to dealPauseB alone, so they are cleared only on
    // this path.
    room.chatLineOpen = 0;
    room.leaveReserved = 0;
    room.gamesStarted = 0;
    room.reserveAskedIn = 0;
    room.bbukMark = 0;
    room.leaveSent = 0;
    room.dealPauseA = 0;
    room.dealPauseB = 0;
    gsRoomReset();
    gsLayoutRoom();
    shared2d::turnTimerReset(*c.timer);
    gsLayoutBanner();
    gsLayoutRevealBox();
    gsLayoutDecisionPopup();
    gsLayoutResultBox();
    gsInitCardAnimation();
    c.soundLog.clear();
    gsRoomBind();
}

void gsRoomReset()
{
    GostopRoom& room = gsRoom();
    room.ownSeat = noSeat;
    room.firstPlayer = noSeat;
    room.playerCount = 0;
    room.gameRunning = 0;
    room.inGame = 0;
    room.playSent = 0;
    room.declareSent = 0;
    room.lastGoSeat = noSeat;
    room.doublePiChoice = 0;
    room.showAllHands = 0;
    room.hintsOn = 1;
    room.resultCard = noResultCard;
    room.gamePhase = 0;
    // 0 is also a real seat number; gsOwnTurn stays false after a reset because gameRunning is 0.
    room.currentPlayer = 0;
    room.playedCount = 0;
    room.deckCount = 0;
    std::memset(room.floorCounts, 0, sizeof room.floorCounts);
    std::memset(room.floorCards, noCard, sizeof room.floorCards);
    std::memset(room.floorBonusStack, noStack, sizeof room.floorBonusStack);
    std::memset(room.floorBonusPlace, 0, sizeof room.floorBonusPlace);
    for (GostopSeat& s : room.seats) {
        // This marker is what makes gsSeatOccupied report the seat as empty.
        s.seatNumber = noSeat;
        s.money = 0;
        s.userId[0] = '\0';
        s.name[0] = '\0';
        gsClearSeatGame(s);
    }
}

// Leaves the seat number, ID, name and money as they are, so a caller emptying the seat clears
// those itself, as gsRoomReset does.
void gsClearSeatGame(GostopSeat& s)
{
    s.playsLeft = 0;
    s.handCount = 0;
    std::memset(s.hand, noCard, sizeof s.hand);
    s.declaredThree = 0;
    s.goCount = 0;
    s.bbukCount = 0;
    s.gwangCount = s.yeolCount = s.ttiCount = s.piCount = 0;
    s.shownGwangCount = s.shownYeolCount = s.shownTtiCount = s.shownPiCount = 0;
}

} // namespace gostop
