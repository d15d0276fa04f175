// Seating: entering the room, players entering and leaving, teams, exit
// reservations, expel votes and the room's chat.
#include "framework2d/net/message_codes.h"
#include "framework2d/net/packet.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/window_records.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "shared2d/room/room_functions.h"
#include "puzzle/game/board_grid.h"
#include "puzzle/game/room_events.h"
#include "puzzle/protocol/puzzle_messages.h"
#include "puzzle/room/puzzle_room.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace puzzle {
namespace {

using fw2d::MessageReader;

// Values of the reason field in puzzleOnPlayerLeft, where leaving by choice needs no case of its
// own because it shares the default.
enum : uint16_t { LeftByChoice = 0, LeftOutOfMoney = 1, LeftExpelled = 2 };

constexpr uint16_t voteRed = 255, voteGreen = 48, voteBlue = 48;
constexpr uint16_t seatLineRed = 80, seatLineGreen = 80, seatLineBlue = 248;

fw2d::TextView& chat() { return puzzleRoomContext().screen->chatView; }

// The source texts are UTF-8 while the chat view is given CP949, so the conversion happens here
// for the fixed lines.
void addLine(const char* utf8, uint16_t r, uint16_t g, uint16_t b)
{
    fw2d::textViewAddLine(chat(), plat::cp949(utf8).c_str(), r, g, b);
}

// "<ID><suffix>" with the seat's level badge.
void addSeatLine(const PuzzleSeat& seat, const char* suffixUtf8)
{
    // Only the suffix is converted; the ID is appended as the seat holds it. Its length is bounded
    // because the ID may fill its field without a terminator.
    const std::string line = std::string(seat.id, strnlen(seat.id, sizeof seat.id)) + plat::cp949(suffixUtf8);
    fw2d::textViewAddIconLine(chat(), line.c_str(), seatLineRed, seatLineGreen, seatLineBlue, seat.level);
}

// A printf line with one CP949 text in it, in the vote's red.
void addVoteLine(const char* formatUtf8, const char* cp949Text)
{
    char line[128];
    // The format is converted before use and the name goes in as an argument, so the name is not
    // converted a second time. A result longer than the buffer is cut to 127 bytes.
    std::snprintf(line, sizeof line, plat::cp949(formatUtf8).c_str(), cp949Text);
    fw2d::textViewAddLine(chat(), line, voteRed, voteGreen, voteBlue);
}

uint32_t clampedCount(uint16_t count) { return std::min<uint32_t>(count, seatCount); }
// A seat number beyond the seat array becomes noSeat, so the room never stores an own or master
// seat that would index past the array.
uint16_t seatOrNone(uint16_t seat) { return seat < seatCount ? seat : noSeat; }

// The offset counts from the start of the message, and the target field must have room for
// nameFieldSize bytes.
void copyText(char* field, const MessageReader& m, size_t offset)
{
    m.text(offset, nameFieldSize, field, nameFieldSize);
}

void clearLook(PuzzleSeat& s)
{
    s.sex = 0;
    std::fill(std::begin(s.avatarCodes), std::end(s.avatarCodes), uint16_t(0));
}

// The player fields both entry messages carry, at their layout's offsets.
template <typename L>
void readPlayer(PuzzleSeat& s, const MessageReader& m, size_t at)
{
    // `at` is the start of the entry. The room message passes each entry's offset, while the
    // single-player message passes 0 because its layout already counts from the message start.
    copyText(s.id, m, at + L::id);
    copyText(s.name, m, at + L::name);
    s.level = m.u16(at + L::level);
    s.sex = m.u8(at + L::sex);
    // The order in avatarCodes is body, face, hair, clothes, pants, accessory. seatOwnPlayer fills
    // it in the same order and puzzleOnExpelVoteStart picks from it by index, so the three must
    // change together. The body is a single byte in the message, the others are two.
    s.avatarCodes[0] = m.u8(at + L::body);
    s.avatarCodes[1] = m.u16(at + L::face);
    s.avatarCodes[2] = m.u16(at + L::hair);
    s.avatarCodes[3] = m.u16(at + L::clothes);
    s.avatarCodes[4] = m.u16(at + L::pants);
    s.avatarCodes[5] = m.u16(at + L::accessory);
    s.money = m.u64(at + L::money);
    s.games = m.u32(at + L::games);
    s.wins = m.u32(at + L::wins);
}

void clearMarks(PuzzleSeat& s) { s.speedMark = s.reverseMark = s.transparentMark = s.shieldCount = 0; }

// The own seat from the player's record; the column client keeps the own
// look in it too.
void seatOwnPlayer(PuzzleSeat& s, bool withLook)
{
    const fw2d::PlayerRecord* me = fw2d::playerRecord();
    // Without a player record the seat keeps what it held before the call.
    if (!me)
        return;
    plat::cp949CopyField(s.id, sizeof s.id, me->userId);
    plat::cp949CopyField(s.name, sizeof s.name, me->name);
    s.level = me->level;
    s.games = me->games;
    s.wins = me->wins;
    s.money = me->money;
    if (withLook) {
        clearLook(s);
        s.avatarCodes[0] = me->bodyType;
        s.avatarCodes[1] = me->face;
        s.avatarCodes[2] = me->hair;
        s.avatarCodes[3] = me->clothes;
        s.avatarCodes[4] = me->pants;
        s.avatarCodes[5] = me->accessory;
    }
    // The sex is set last because clearLook zeroes it; moved above that block, it would be lost
    // whenever the look is copied too.
    s.sex = me->sex;
}

} // namespace

// Rebuilds the room from the server's snapshot. The reset comes first, then the room's own values
// and the own seat, then the other players with their boards, because the entry loop needs to know
// ownSeat and gameRunning.
void puzzleOnRoomEntered(const MessageReader& m)
{
    using L = PuzzleRoomEnteredLayout;
    PuzzleRoomContext& c = puzzleRoomContext();
    PuzzleRoom& r = puzzleRoom();
    puzzleRoomReset(r);
    r.gameRunning = m.u16(L::gameRunning) ? 1 : 0;
    r.itemPlay = m.u16(L::itemPlay) ? 1 : 0;
    // The own seat must be known before the entries are read, since the loop skips an entry that
    // names it.
    r.ownSeat = seatOrNone(m.u16(L::ownSeat));
    r.masterSeat = seatOrNone(m.u16(L::masterSeat));
    r.playerCount = clampedCount(m.u16(L::playerCount));
    shared2d::roomPlayerCountChanged(int32_t(r.playerCount));
    if (hasOwnSeat(r)) {
        PuzzleSeat& own = r.seats[r.ownSeat];
        own.seatNumber = r.ownSeat;
        // The own player has no entry in the message, so the seat is filled from the local record.
        // The look is copied only under the rules with three-block pieces.
        seatOwnPlayer(own, c.variant->rules->pieceBlocks == 3);
        clearMarks(own);
        own.state = SeatWatching;
    }
    r.playersInGame = 0;

    // The entries, then (while a game runs) the boards of those not watching.
    const uint32_t entries = m.clampCount(r.playerCount > 0 ? r.playerCount - 1 : 0, L::entries, L::entrySize,
                                          seatCount - 1);
    // The boards follow the entries the player count announces, not just those the clamp lets
    // through. With 3 players there are 2 entries, so the first board is at 18 + 2 * 64 = 146. The
    // test for zero keeps the unsigned subtraction from wrapping.
    size_t boardAt = L::entries + size_t(r.playerCount > 0 ? r.playerCount - 1 : 0) * L::entrySize;
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = L::entries + i * L::entrySize;
        const uint16_t seat = m.u16(at + L::seat);
        const uint16_t state = m.u16(at + L::state);
        // This uses the state as sent, before it is corrected below, because it decides whether
        // the server put a board into the message.
        const bool hasBoard = r.gameRunning && state != SeatWatching;
        const size_t board = boardAt;
        // The offset moves on before the seat is checked, so an entry that is skipped still uses
        // up its board and the later boards stay matched to their players. If the first of two
        // entries is watching and the second is not, the second one's board is at 146.
        if (hasBoard)
            boardAt += L::boardSize;
        if (seat >= seatCount || seat == r.ownSeat)
            continue;
        PuzzleSeat& s = r.seats[seat];
        clearLook(s);
        s.seatNumber = seat;
        readPlayer<L>(s, m, at);
        // A state above SeatPractice is taken as watching, and a team number out of range becomes
        // team 0, so later code finds only known values.
        s.state = state <= SeatPractice ? state : uint16_t(SeatWatching);
        const uint8_t team = m.u8(at + L::team);
        s.team = team < teamCount ? team : 0;
        s.place = m.u8(at + L::place);
        s.deadRows = allRowsDead;
        clearMarks(s);
        if (!r.gameRunning)
            continue;
        ++r.playersInGame;
        // A board that the message does not hold completely is not read at all, and the seat's
        // grid stays as it was.
        if (hasBoard && m.covers(board, L::boardSize)) {
            uint8_t bytes[L::boardSize];
            for (size_t i = 0; i < L::boardSize; ++i)
                bytes[i] = m.u8(board + i);
            // The colour plane comes first and the item plane starts boardCells bytes later.
            copyBoardFromWire(s.grid, bytes, bytes + boardCells);
            // A player who topped out before we entered has every row killed here, since the
            // top-out message for that seat is not part of this snapshot.
            if (s.state == SeatToppedOut)
                for (int32_t row = 0; row < boardRows; ++row)
                    killRow(s.grid, row);
        }
    }

    fw2d::popupShow(fw2d::mainPopup(), PuzzlePageNone);
    addLine("채팅을 하실때는 'Enter'를 치세요.", 0, 0, 0);
    addLine("아템 공격은 마우스로 상대방을 클릭하거나 번호를 누르세요.", 0, 0, 0);
    addLine("아템을 사용하지 않고 없애는 키는 '한글'키 입니다.", 0, 0, 0);
    addLine("아템을 자기자신에게 사용하는 키는 '한자'키 입니다.", 0, 0, 0);
    // Someone who enters during a vote is told of it by a chat line only; no voting page is opened
    // here.
    r.voteRunning = m.u16(L::voteRunning) ? 1 : 0;
    if (r.voteRunning)
        addLine("추방 투표 중입니다.", voteRed, voteGreen, voteBlue);
    r.expelRequestsLeft = 1;
}

void puzzleOnPlayerEntered(const MessageReader& m)
{
    using L = PuzzlePlayerEnteredLayout;
    PuzzleRoom& r = puzzleRoom();
    r.playerCount = clampedCount(m.u16(L::playerCount));
    shared2d::roomPlayerCountChanged(int32_t(r.playerCount));
    // The offer needs at least three players, no running game and no running vote.
    // puzzleOnPlayerLeft withdraws it when fewer than three remain.
    if (r.playerCount > 2 && !r.gameRunning && !r.voteRunning)
        shared2d::roomWindows().expelOffer = 1;
    const uint16_t seat = m.u16(L::seat);
    // The new player count is kept even when the seat is not usable; only the seat data is
    // skipped.
    if (seat >= seatCount || seat == r.ownSeat)
        return;
    PuzzleSeat& s = r.seats[seat];
    clearLook(s);
    s.seatNumber = seat;
    readPlayer<L>(s, m, 0);
    s.team = 0;
    s.state = SeatWatching;
    s.place = 0;
    clearMarks(s);
    // A leaving player's board is not cleared when the seat is freed, so the colours are emptied
    // here before the new player is shown.
    std::fill(std::begin(s.grid.colourPlane), std::end(s.grid.colourPlane), uint8_t(CellEmpty));
    // This has to follow readPlayer, because the line is built from the seat's ID and level.
    addSeatLine(s, " 님이 입장하였습니다.");
    r.fullRedraw = 1;
}

// Returns 1 when the own player has left and the room screen has been given up, and 0 in all other
// cases. After a 1 the shared room context no longer points to a room.
int puzzleOnPlayerLeft(const MessageReader& m)
{
    using L = PuzzlePlayerLeftLayout;
    PuzzleRoomContext& c = puzzleRoomContext();
    PuzzleRoom& r = puzzleRoom();
    const uint16_t seat = m.u16(L::seat);
    const uint16_t reason = m.u16(L::reason);
    r.playerCount = clampedCount(m.u16(L::playerCount));
    r.fullRedraw = 1;
    shared2d::roomPlayerCountChanged(int32_t(r.playerCount));
    shared2d::RoomWindowLinks& w = shared2d::roomWindows();

    // The hasOwnSeat test keeps a message naming noSeat from counting as the own departure when no
    // own seat is set.
    if (seat == r.ownSeat && hasOwnSeat(r)) {
        fw2d::editDestroy(c.screen->chatBox);
        fw2d::switchScreen(fw2d::screenNumbers().lobby);
        fw2d::screenSubStates().lobby = 1;
        fw2d::popupShow(fw2d::mainPopup(), PuzzlePageNone);
        if (fw2d::PlayerRecord* me = fw2d::playerRecord()) {
            // The message carries this amount only when the own seat left, so it must not be read
            // outside this branch.
            fw2d::playerSetMoney(*me, m.u64(L::ownMoney));
            char line[128];
            // The room number is stored counting from 0 and shown counting from 1, so a stored 4
            // is printed as room 5.
            std::snprintf(line, sizeof line,
                          plat::cp949(reason == LeftExpelled ? "%d번 방에서 퇴장 당했습니다." : "%d번 방에서 나왔습니다.")
                              .c_str(),
                          int(me->roomNumber) + 1);
            fw2d::textViewAddLine(fw2d::appResources().lobbyChat, line, 0, 0, 255);
        }
        // The room is detached last, after the screen switch and the lobby line, and the function
        // returns at once.
        shared2d::roomCommonContext().room = nullptr;
        return 1;
    }
    if (r.playerCount < 3)
        w.expelOffer = 0;
    // The master seat may pass to another player when someone leaves, so it is taken over even if
    // the seat named in the message turns out to be empty.
    r.masterSeat = seatOrNone(m.u16(L::masterSeat));
    if (!seatOccupied(r, seat))
        return 0;
    PuzzleSeat& s = r.seats[seat];
    const char* shown = w.userInfoShownId ? w.userInfoShownId() : nullptr;
    // If the user info window shows the player who is leaving, it is closed and the expel offer is
    // withdrawn with it. Both window callbacks are optional, and an empty ID never matches.
    if (shown && s.id[0] && std::strncmp(shown, s.id, nameFieldSize) == 0) {
        w.expelOffer = 0;
        if (w.userInfoClose)
            w.userInfoClose();
    }
    // This marks the seat as free, but the ID and level stay in place, and the leaving lines below
    // still need them.
    s.seatNumber = noSeat;
    switch (reason) {
    case LeftOutOfMoney:
        addSeatLine(s, c.variant->outOfMoneyLeftText);
        break;
    case LeftExpelled:
        addSeatLine(s, " 님은 추방 투표에 의해서 퇴장 당하였습니다.");
        break;
    default:
        // Any other reason empties the seat with the plain leaving line.
        addSeatLine(s, " 님이 퇴장 하였습니다.");
        break;
    }
    return 0;
}

void puzzleOnTeamChanged(const MessageReader& m)
{
    const uint16_t seat = m.u16(PuzzleTeamChangedLayout::seat);
    const uint16_t team = m.u16(PuzzleTeamChangedLayout::team);
    // A seat or team out of range is ignored and the old team stays, whereas on entering the room
    // an unknown team becomes 0.
    if (seat < seatCount && team < teamCount)
        puzzleRoom().seats[seat].team = team;
}

void puzzleOnExitReserved(const MessageReader& m)
{
    shared2d::roomOnExitReserved(m);
    puzzleRoom().fullRedraw = 1;
}

void puzzleOnExpelVoteStart(const MessageReader& m)
{
    using L = PuzzleExpelVoteStartLayout;
    PuzzleRoom& r = puzzleRoom();
    const uint8_t target = m.u8(L::targetSeat);
    // An unknown target ends the handler before voteRunning is set, so no vote is left open by it.
    if (target >= seatCount)
        return;
    r.voteRunning = 1;
    fw2d::Popup& popup = fw2d::mainPopup();
    // The page for an ended connection is not replaced. Otherwise the target sees the page about
    // being expelled, and the voting page opens only for a client that is asked to vote.
    if (popup.currentKey != PuzzlePageConnectionEnded) {
        if (target == r.ownSeat)
            fw2d::popupShow(popup, PuzzlePageBeingExpelled);
        else if (m.u8(L::asked) == 1)
            fw2d::popupShow(popup, PuzzlePageExpelVote);
    }
    const uint16_t asking = m.u16(L::askingSeat);
    // An asking seat out of range gives a line with an empty name instead of reading past the
    // seats.
    addVoteLine("%s님이 신청한", asking < seatCount ? r.seats[asking].id : "");
    const PuzzleSeat& t = r.seats[target];
    addVoteLine("%s님 추방투표를 시작 합니다.", t.id);
    // Slots 2 to 5 take body, face, hair and clothes. The pants at index 4 are left out, so the
    // accessory at index 5 lands in slot 6.
    r.voteTargetLook[0] = t.level;
    r.voteTargetLook[1] = t.sex;
    r.voteTargetLook[2] = t.avatarCodes[0];
    r.voteTargetLook[3] = t.avatarCodes[1];
    r.voteTargetLook[4] = t.avatarCodes[2];
    r.voteTargetLook[5] = t.avatarCodes[3];
    r.voteTargetLook[6] = t.avatarCodes[5];
    // The target's ID and name are copied into the room, so they remain for the vote even if the
    // seat is given to someone else before it ends.
    std::memcpy(r.voteTargetId, t.id, nameFieldSize);
    std::memcpy(r.voteTargetName, t.name, nameFieldSize);
    r.voteStart = plat::timeGetTime();
}

void puzzleOnExpelVoteResult(const MessageReader& m)
{
    using L = PuzzleExpelVoteResultLayout;
    PuzzleRoom& r = puzzleRoom();
    r.voteRunning = 0;
    fw2d::Popup& popup = fw2d::mainPopup();
    // Only the two vote pages are closed; any other page that has opened since then stays.
    if (popup.currentKey == PuzzlePageExpelVote || popup.currentKey == PuzzlePageBeingExpelled)
        fw2d::popupShow(popup, PuzzlePageNone);
    addLine("추방 투표가 끝났습니다.", voteRed, voteGreen, voteBlue);
    const uint16_t target = m.u16(L::targetSeat);
    // noSeat in place of a target means the player left before the vote ended, so the yes and no
    // counts are not shown.
    if (target == noSeat) {
        addLine("대상자가 이미 나갔습니다.", voteRed, voteGreen, voteBlue);
        return;
    }
    addVoteLine("%s님 추방투표 결과", target < seatCount ? r.seats[target].id : "");
    char line[64];
    std::snprintf(line, sizeof line, plat::cp949("찬성 %d 반대%d").c_str(), int(m.u8(L::yes)), int(m.u8(L::no)));
    fw2d::textViewAddLine(chat(), line, voteRed, voteGreen, voteBlue);
}

// Asks the server for a vote against the player whose user info was opened. The offer is withdrawn
// first, so it is gone even when no request can be sent.
void pzRequestExpelVote()
{
    shared2d::roomWindows().expelOffer = 0;
    const fw2d::UserInfoRecord* u = fw2d::userInfoRecord();
    PuzzleRoom* r = puzzleRoomContext().room;
    // The pointers are tested before the seat is looked at, and the seat must still be occupied
    // because the player may have left since the info was fetched.
    if (!u || !r || u->seat == fw2d::userInfoNoSeat || !seatOccupied(*r, u->seat))
        return;
    puzzleSendValue(fw2d::MsgExpelVoteRequest, u->seat);
    // The request is counted only once it has been sent; entering a room and each game result set
    // the count back to 1.
    --r->expelRequestsLeft;
}

void puzzleOnChat(const MessageReader& m)
{
    // The shared handler deals with the message for all kinds; the puzzle room adds a full redraw
    // only for room lines and system lines.
    shared2d::roomOnChat(m);
    const uint16_t kind = m.u16(fw2d::ChatNoticeLayout::kind);
    if (kind == shared2d::ChatRoomLine || kind == shared2d::ChatRoomSystem)
        puzzleRoom().fullRedraw = 1;
}

} // namespace puzzle
