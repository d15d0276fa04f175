/*
 * Fills the shared puzzle room context by hand, so that a room can be drawn as if a game were
 * under way. The constructor brings up the client, then the room's own set-up, and only when both
 * succeed are seats, boards, piece, chat and effects written straight into the records. Boards and
 * seat details are computed from the seat number, so repeated runs draw the same content. The
 * effects are saved as the last step, and each measured frame can be started from that saved copy.
 */
#include "bench/puzzle_room_stage.h"

#include "framework2d/input/edit_box.h"
#include "framework2d/player/player_record.h"
#include "framework2d/shell/resources.h"
#include "framework2d/views/text_view.h"
#include "platform/encoding/cp949.h"
#include "puzzle/draw/animation_layer.h"
#include "puzzle/game/board_grid.h"
#include "puzzle/game/items.h"
#include "puzzle/room/puzzle_room.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

namespace bench {
namespace {

using namespace puzzle;

// Starts from the poker profile and replaces only program, version and tick; every other setting
// stays as poker has it.
fw2d::ClientProfile puzzleProfile(const PuzzleVariant& variant)
{
    fw2d::ClientProfile p = fw2d::pokerBaseProfile();
    p.program = variant.program;
    p.clientVersion = variant.clientVersion;
    p.tick = fw2d::TickSettings{fw2d::TickSource::RearmedTimer, 1, 62};
    return p;
}

// The seat number is the index into the room's seats and also the seed of the seat's board, so no
// two boards are alike.
struct SeatPlan {
    uint16_t seat;
    const char* id;
    uint16_t state;
    uint32_t filledRows;  // rows of cells from the bottom
};

// The own seat 0, three others playing and one topped out (4th).
const SeatPlan seatPlans[] = {
    {0, "tester", SeatPlaying, 7},
    {1, "seoyeon", SeatPlaying, 9},
    {3, "minho", SeatPlaying, 5},
    {4, "jiwoo", SeatPlaying, 11},
    {5, "daeho", SeatToppedOut, 12},
};

const char* const chatTextsUtf8[] = {
    "안녕하세요 한 판 부탁드립니다",
    "연쇄 들어갑니다!",
    "방어막 좀 주세요",
    "아이템 받아라",
};

// A half-full board: mostly pairs of equal colours side by side (links),
// a garbage row at the bottom and an item marker every seventh cell.
void fillBoard(BoardGrid& grid, uint32_t rows, uint32_t seed)
{
    for (int32_t row = 0; row < boardRows; ++row)
        for (int32_t column = 0; column < boardColumns; ++column) {
            const int32_t i = cellIndex(column, row);
            // Rows count from the bottom, so 0 leaves the board empty. Empty cells are written
            // too, which clears whatever the grid held.
            if (uint32_t(row) >= rows) {
                grid.colourPlane[i] = CellEmpty;
                grid.itemPlane[i] = ItemNone;
                continue;
            }
            // Halving the column gives neighbours one colour: columns 0 and 1 add 0, columns 2 and
            // 3 add 1. The result stays within 1 to colourCount.
            grid.colourPlane[i] = row == 0 ? uint8_t(CellTransparent)
                                           : uint8_t(1 + (seed + uint32_t(row) * 5 + uint32_t(column) / 2) % colourCount);
            // With seed 0 the cells 3, 10, 17 and so on get a marker; seed 1 moves them to 2, 9,
            // 16. Kinds stay within 1 to lastItemKind.
            grid.itemPlane[i] = (i + seed) % 7 == 3 ? uint8_t(1 + (i + seed) % lastItemKind) : uint8_t(ItemNone);
        }
}

} // namespace

PuzzleRoomStage::PuzzleRoomStage(const PuzzleVariant& variant)
    : variant_(&variant), client_(variant.program, puzzleProfile(variant))
{
    setUp();
}

// The body runs before the members are destroyed, so the chat box goes while the room context and
// client still exist. The screen may be null when set-up stopped early.
PuzzleRoomStage::~PuzzleRoomStage()
{
    if (PuzzleScreen* screen = puzzleRoomContext().screen; screen && screen->chatBox.window)
        fw2d::editDestroy(screen->chatBox);
}

void PuzzleRoomStage::setUp()
{
    if (!client_.setUp())
        return;
    fw2d::ShellState& s = fw2d::shell();
    s.screenState = 2;
    // Set before the room's set-up runs, so that it finds the right variant in the context.
    puzzleRoomContext().variant = variant_;
    if (!puzzleRoomInit())
        return client_.fail("the room cannot be set up");
    fillGame();
}

void PuzzleRoomStage::fillGame()
{
    PuzzleRoomContext& c = puzzleRoomContext();
    PuzzleRoom& room = *c.room;
    room.ownSeat = 0;
    room.masterSeat = 0;
    room.itemPlay = 1;
    room.gameRunning = 1;
    room.ownGameActive = 1;
    room.playerCount = uint32_t(std::size(seatPlans));
    // Kept by hand: must equal the number of plans in SeatPlaying.
    room.playersInGame = 4;
    for (const SeatPlan& plan : seatPlans) {
        PuzzleSeat& seat = room.seats[plan.seat];
        seat.seatNumber = plan.seat;
        std::snprintf(seat.id, sizeof seat.id, "%s", plan.id);
        std::snprintf(seat.name, sizeof seat.name, "%s", plan.id);
        seat.state = plan.state;
        seat.level = uint16_t(3 + plan.seat);
        seat.sex = uint16_t(plan.seat % 2 ? 2 : 1);
        seat.avatarCodes[0] = uint16_t(1 + plan.seat % 3);
        seat.avatarCodes[1] = uint16_t(101 + plan.seat % 3);
        seat.avatarCodes[2] = uint16_t(101 + (plan.seat + 1) % 3);
        seat.avatarCodes[3] = uint16_t(100 * (1 + plan.seat % 5));
        seat.avatarCodes[4] = 100;
        // Seat 1, for example, gets 222221.
        seat.money = 123456 + uint64_t(plan.seat) * 98765;
        seat.games = 10 + plan.seat;
        seat.wins = 3 + plan.seat;
        fillBoard(seat.grid, plan.filledRows, plan.seat);
        seat.speedMark = plan.seat == 1;
        seat.reverseMark = plan.seat == 3;
        seat.shieldCount = plan.seat % 3;
    }
    // Must be the seat whose plan is SeatToppedOut. Its board is already filled, so only occupied
    // cells turn dead.
    PuzzleSeat& out = room.seats[5];
    out.place = 4;
    out.deadRows = allRowsDead;
    for (uint8_t& cell : out.grid.colourPlane)
        if (cell != CellEmpty)
            cell = CellDead;

    room.pieceColours[0] = room.pieceColours[1] = room.pieceColours[2] = 2;
    room.orientation = 0;
    room.pieceColumn = 3;
    room.pieceRow = 11;
    room.nextColours[0] = 4;
    room.nextColours[1] = 5;
    room.nextColours[2] = 6;
    room.resolvePhase = PhaseFalling;
    room.attackGauge = 5;
    const uint8_t items[] = {ItemColourRemove, ItemAllTransparent, ItemSpeedUp, ItemReturnShield, ItemSwapFields};
    std::copy(std::begin(items), std::end(items), room.itemSlots);
    room.speedTurns = 3;
    room.transparentTurns = 2;

    if (fw2d::PlayerRecord* me = fw2d::playerRecord()) {
        std::snprintf(me->userId, sizeof me->userId, "%s", room.seats[0].id);
        me->channelIndex = 1;
        me->roomNumber = 6;
        fw2d::playerSetMoney(*me, room.seats[0].money);
    }
    fw2d::TextView& chat = c.screen->chatView;
    for (int line = 0; line < 40; ++line) {
        // One index picks both speaker and text, so the first four plans speak in turn, ten lines
        // each.
        const PuzzleSeat& from = room.seats[seatPlans[line % 4].seat];
        const std::string text = " : " + plat::cp949(chatTextsUtf8[line % 4]);
        fw2d::textViewAddNamedLine(chat, from.id, 48, 48, 160, "", 150, 150, 150, text.c_str(), 0, 0, 36, from.level);
    }

    // In the air: items between every pair of seats around the table, one
    // caught by a shield, a chain number on the own board and on a small
    // one, an attack count.
    PuzzleGame& g = c.game;
    const uint16_t routes[][2] = {{0, 1}, {1, 3}, {3, 4}, {4, 0}, {1, 0}, {3, 1}};
    for (size_t f = 0; f < std::size(routes); ++f)
        itemFlightStart(g, routes[f][0], routes[f][1], uint16_t(1 + 3 * f), 0);
    PuzzleEffects& e = *c.effects;
    // Frames 1 to 6, so that the flights are not all at the same step.
    for (int32_t f = 0; f < int32_t(std::size(routes)); ++f)
        e.flightFrame[f] = uint16_t(1 + f);
    shieldMarkAdd(g, 1);
    const PuzzlePoint own = chainNumberPoint(room.matchFlags, ownChainNumberPlace(*c.layout));
    effectAdd(e, EffectOwnChain, own.x, own.y, 2);
    effectAdd(e, EffectSeatChain, e.anchors[2].x, e.anchors[2].y, 1);
    effectAdd(e, EffectAttack, e.anchors[0].x, e.anchors[0].y, 4);
    // One frame of the layer, so that the last painted area is a real one.
    drawAnimationLayer(c.scene);
    // Copied after the draw, so the saved state includes the painted area.
    animations_ = e;
}

// Overwrites the whole record, undoing what drawn frames advanced. Needs a finished set-up, since
// only fillGame fills the saved copy.
void PuzzleRoomStage::restartAnimations() { *puzzleRoomContext().effects = animations_; }

} // namespace bench
