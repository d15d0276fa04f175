/*
 * Keeps the pointer to the current room context and ties the room's records to the drawing, the
 * rules and the generic room functions. puzzleRoomTakeRecords fills the record pointers from the
 * pool and then runs puzzleRoomBind, which copies them into the scene, the game and the binding,
 * so records taken anew need a new bind. The rules reach outward through RoomHost, which looks up
 * the current context at each drawing call.
 */
#include "puzzle/room/puzzle_room_context.h"

#include "framework2d/net/packet.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/sound/sound_events.h"
#include "platform/time/clock.h"
#include "puzzle/draw/animation_layer.h"
#include "puzzle/draw/partial_redraws.h"
#include "puzzle/draw/room_draw.h"

#include <cstring>

namespace puzzle {
namespace {

PuzzleRoomContext*& current()
{
    static PuzzleRoomContext program;
    static PuzzleRoomContext* ctx = &program;
    return ctx;
}

const PuzzleScene& scene() { return puzzleRoomContext().scene; }

constexpr uint32_t roomRunning = 3;

} // namespace

PuzzleRoomContext& puzzleRoomContext() { return *current(); }

// The members initialise in declaration order, so earlier_ holds the previous context before the
// body replaces it. Nested scopes must end in reverse order, since each restores what it found.
ScopedPuzzleRoomContext::ScopedPuzzleRoomContext()
    : mine_(std::make_unique<PuzzleRoomContext>()), earlier_(current())
{
    current() = mine_.get();
}

ScopedPuzzleRoomContext::~ScopedPuzzleRoomContext() { current() = earlier_; }

// The length counts the header and must not be below kHeaderCode, or the unsigned subtraction
// wraps. When packetAlloc gives null, nothing is queued.
void RoomHost::queueMessage(const uint8_t* message, uint32_t length)
{
    // packetAlloc writes the magic and length; the code and body follow.
    if (uint8_t* m = fw2d::packetAlloc(fw2d::netSession(), length))
        std::memcpy(m + fw2d::kHeaderCode, message + fw2d::kHeaderCode, length - fw2d::kHeaderCode);
}

void RoomHost::flushMessages() { fw2d::packetFlush(fw2d::netSession()); }

void RoomHost::playSound(int slot)
{
    // The slot is logged even when no sound events are loaded.
    puzzleRoomContext().soundLog.push_back(slot);
    fw2d::ShellState& s = fw2d::shell();
    if (s.soundEvents)
        fw2d::soundEventSet(*s.soundEvents, slot);
}

// The puzzle:: prefix selects the free drawing function; the bare name would find this member
// instead.
void RoomHost::redrawOwnBoard() { puzzle::redrawOwnBoard(scene()); }
void RoomHost::redrawSeatBoard(uint16_t seat) { puzzle::redrawSeatBoard(scene(), seat); }
void RoomHost::drawNextPiece() { puzzle::drawNextPiece(scene()); }
void RoomHost::drawItemSlots() { puzzle::drawItemSlots(scene()); }
void RoomHost::drawAttackGauge() { puzzle::drawAttackGauge(scene()); }
void RoomHost::drawEffectIcons() { puzzle::drawEffectIcons(scene()); }
void RoomHost::drawSeatBox(uint16_t seat) { puzzle::drawSeatBox(scene(), seat); }
void RoomHost::drawAnimationLayer() { puzzle::drawAnimationLayer(scene()); }
void RoomHost::busyWait(uint32_t ms) { plat::busyWait(ms); }

int puzzleRoomTakeRecords(fw2d::WorkPool& pool, int32_t* failed)
{
    PuzzleRoomContext& c = puzzleRoomContext();
    c.room = fw2d::poolAllocArray<PuzzleRoom>(pool, 1);
    c.screen = c.room ? fw2d::poolAllocArray<PuzzleScreen>(pool, 1) : nullptr;
    c.layout = c.screen ? fw2d::poolAllocArray<PuzzleLayout>(pool, 1) : nullptr;
    c.effects = c.layout ? fw2d::poolAllocArray<PuzzleEffects>(pool, 1) : nullptr;
    // Each record is taken only if the one before succeeded, so the first null tells which failed:
    // 22 for the room or its screen, 23 for the layout, 24 for the effects.
    if (!c.screen || !c.layout || !c.effects) {
        *failed = !c.screen ? 22 : !c.layout ? 23 : 24;
        return 0;
    }
    // The pool is rewound, not cleared: the EDIT must read as never made
    // before a later step can fail and end the room (which destroys it).
    c.screen->chatBox = fw2d::EditBox{};
    fw2d::textViewReset(c.screen->chatView);
    puzzleRoomBind();
    return 1;
}

void puzzleRoomBind()
{
    PuzzleRoomContext& c = puzzleRoomContext();
    c.scene = PuzzleScene{c.room, c.layout, c.effects, c.screen, c.variant->look};
    c.game = PuzzleGame{c.room, c.layout, c.effects, c.variant->rules, &c.host};
    shared2d::RoomBinding& b = c.binding;
    // Cleared first, so a bind without records leaves an empty binding.
    b = shared2d::RoomBinding{};
    PuzzleRoom* room = c.room;
    if (!room || !c.screen)
        return;
    b.chatView = &c.screen->chatView;
    b.chatEdit = &c.screen->chatBox;
    b.exitReserved = &room->exitReserved;
    b.inGame = &room->ownGameActive;
    b.leaveSent = reinterpret_cast<int32_t*>(&room->leaveSent);
    b.gamesStarted = &room->gamesStarted;
    b.reserveAskedIn = &room->reserveAskedIn;
    b.ownSeat = &room->ownSeat;
    b.playerCount = reinterpret_cast<const int32_t*>(&room->playerCount);
    b.seatCount = seatCount;
    // These three capture the room record itself, while seatArea and draw look up the context when
    // called.
    b.seatOccupied = [room](int32_t seat) { return seatOccupied(*room, uint32_t(seat)); };
    b.seatId = [room](int32_t seat) -> const char* { return room->seats[seat].id; };
    b.seatLevel = [room](int32_t seat) { return room->seats[seat].level; };
    // The hand shows over the seat panels, place by place from the own seat.
    b.seatArea = [](int32_t place) {
        const PuzzleLayout* layout = puzzleRoomContext().layout;
        if (!layout || place < 0 || place >= seatCount)
            return shared2d::RoomRect{};
        const PuzzleRect& r = layout->seatPanel[place];
        return shared2d::RoomRect{r.left, r.top, r.right, r.bottom};
    };
    b.draw = [] { puzzleRoomDraw(puzzleRoomContext().scene); };
    shared2d::roomCommonContext().room = &b;
}

// Tests the sub-state alone; puzzleRoomInput checks for a shown page itself.
bool puzzleRoomRuns() { return fw2d::screenSubStates().room == roomRunning; }

} // namespace puzzle
