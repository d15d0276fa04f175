// Seating: entering the room, players entering and leaving.
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "gostop/protocol/gostop_messages.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_room.h"
#include "platform/encoding/cp949.h"
#include "shared2d/room/room_functions.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace gostop {
namespace {

using fw2d::MessageReader;

// Applies the four seating messages to the shared room state. Entering resets the room and fills
// the own seat from the local player record and the others from the message; later messages fill
// or vacate one seat at a time. Seat numbers and player counts pass through the two small checks
// below before they are stored. The own player's leaving also tears the room screen down and
// returns 1, on which the message loop stops reading.
constexpr uint16_t seatLineRed = 80, seatLineGreen = 80, seatLineBlue = 248;

// Limits a count from the message to the table: 65535 becomes seatCount, 2 stays 2.
int32_t clampedPlayerCount(uint16_t count) { return count < seatCount ? count : seatCount; }

uint16_t seatOrNone(uint16_t seat) { return validSeat(seat) ? seat : noSeat; }

// A seat's player from the fields of an entry message.
void readPlayer(GostopSeat& s, const MessageReader& m, size_t at)
{
    using P = GostopPlayerFields;
    // The text reads pass the size of the destination as well as the field's length, so both must
    // stay in step with GostopSeat.
    m.text(at + P::userId, gostopNameSize, s.userId, sizeof s.userId);
    m.text(at + P::name, gostopNameSize, s.name, sizeof s.name);
    s.level = m.u16(at + P::level);
    s.sex = m.u8(at + P::sex);
    s.body = m.u8(at + P::body);
    s.face = m.u16(at + P::face);
    s.hair = m.u16(at + P::hair);
    s.clothes = m.u16(at + P::clothes);
    s.pants = m.u16(at + P::pants);
    s.accessory = m.u16(at + P::accessory);
    s.money = m.u64(at + P::money);
}

// The name goes in as stored and only the suffix is converted from UTF-8; a null suffix gives the
// name alone.
void seatLine(const GostopSeat& s, const char* suffixUtf8)
{
    std::string line = std::string(s.name) + (suffixUtf8 ? plat::cp949(suffixUtf8) : std::string());
    gsChatIconLine(line.c_str(), seatLineRed, seatLineGreen, seatLineBlue, s.level);
}

} // namespace

void gsOnRoomEntered(const MessageReader& m)
{
    using L = GostopRoomEnteredLayout;
    GostopRoom& room = gsRoom();
    // The reset comes first; run any later, it could undo the fields filled in below.
    gsRoomReset();
    room.ownSeat = seatOrNone(m.u16(L::ownSeat));
    room.firstPlayer = seatOrNone(m.u16(L::firstPlayer));
    const uint16_t count = m.u16(L::playerCount);
    room.playerCount = clampedPlayerCount(count);
    room.roomValue = m.u64(L::roomValue);
    shared2d::roomPlayerCountChanged(room.playerCount);

    // The own seat's data comes from the player record, not the message. Without a record only the
    // seat number is set.
    if (gsHasOwnSeat()) {
        GostopSeat& own = room.seats[room.ownSeat];
        own.seatNumber = room.ownSeat;
        if (const fw2d::PlayerRecord* p = fw2d::playerRecord()) {
            std::snprintf(own.userId, sizeof own.userId, "%s", p->userId);
            std::snprintf(own.name, sizeof own.name, "%s", p->name);
            own.level = p->level;
            own.sex = p->sex;
            own.body = p->bodyType;
            own.face = p->face;
            own.hair = p->hair;
            own.clothes = p->clothes;
            own.pants = p->pants;
            own.accessory = p->accessory;
            own.money = p->money;
        }
    }

    // The raw count includes the own player, so 3 means two entries. The test for 0 keeps the
    // subtraction from wrapping to a huge number.
    const uint32_t others = count > 0 ? count - 1u : 0u;
    const uint32_t entries = m.clampCount(others, L::entries, L::entrySize, seatCount - 1);
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t e = L::entries + L::entrySize * i;
        const uint16_t seat = m.u16(e + L::seat);
        // A bad entry is skipped and the rest are still read. The own seat is skipped too, so an
        // entry cannot overwrite what the player record gave.
        if (!validSeat(seat) || seat == room.ownSeat)
            continue;
        GostopSeat& s = room.seats[seat];
        s.seatNumber = seat;
        readPlayer(s, m, e + L::player);
    }

    fw2d::popupShow(fw2d::mainPopup(), GostopPageNone);
    for (const char* help : {"고스톱게임은 자동으로 시작 합니다.", "채팅을 하실때는 'Enter'를 치세요"})
        gsChatLine(plat::cp949(help).c_str(), 0, 0, 0);
}

void gsOnEnterFailed(const MessageReader& m)
{
    // An unknown reason leaves the current popup page as it is.
    switch (m.u16(GostopEnterFailedLayout::reason)) {
    case GostopEnterNoRoom: fw2d::popupShow(fw2d::mainPopup(), GostopPageNoRoom); break;
    case GostopEnterFull: fw2d::popupShow(fw2d::mainPopup(), GostopPageRoomFull); break;
    default: break;
    }
}

void gsOnPlayerEntered(const MessageReader& m)
{
    using L = GostopPlayerEnteredLayout;
    GostopRoom& room = gsRoom();
    const uint16_t seat = m.u16(L::seat);
    // An invalid seat drops the whole message, the player count included.
    if (!validSeat(seat))
        return;
    room.playerCount = clampedPlayerCount(m.u16(L::playerCount));
    shared2d::roomPlayerCountChanged(room.playerCount);
    GostopSeat& s = room.seats[seat];
    readPlayer(s, m, L::player);
    gsClearSeatGame(s);
    // Set after gsClearSeatGame, so the number stands whatever that call clears.
    s.seatNumber = seat;
    seatLine(s, " 님이 입장하였습니다.");
}

// Returns 1 only when the own player left; gsDispatchMessages then consumes the message and leaves
// the rest to the waiting room.
int gsOnPlayerLeft(const MessageReader& m)
{
    using L = GostopPlayerLeftLayout;
    GostopRoom& room = gsRoom();
    const uint16_t seat = m.u16(L::seat);
    if (!validSeat(seat))
        return 0;
    room.playerCount = clampedPlayerCount(m.u16(L::playerCount));
    shared2d::roomPlayerCountChanged(room.playerCount);

    if (seat == room.ownSeat) {
        fw2d::editDestroy(room.chatEdit);
        fw2d::switchScreen(fw2d::screenNumbers().lobby);
        fw2d::screenSubStates().lobby = 1;
        fw2d::popupShow(fw2d::mainPopup(), GostopPageNone);
        if (fw2d::PlayerRecord* p = fw2d::playerRecord()) {
            fw2d::playerSetMoney(*p, m.u64(L::money));
            char line[128];
            // roomNumber counts from 0 and the line from 1: a stored 4 is shown as 5.
            std::snprintf(line, sizeof line, plat::cp949("%d번 방에서 나왔습니다.").c_str(), int(p->roomNumber) + 1);
            fw2d::textViewAddLine(fw2d::appResources().lobbyChat, line, 0, 0, 255);
        }
        shared2d::roomCommonContext().room = nullptr;
        return 1;
    }

    room.firstPlayer = seatOrNone(m.u16(L::firstPlayer));
    GostopSeat& s = room.seats[seat];
    shared2d::RoomWindowLinks& w = shared2d::roomWindows();
    const char* shown = w.userInfoShownId ? w.userInfoShownId() : nullptr;
    // Closes the user info window if it shows the leaving player. The hooks may be unset, and an
    // empty userId never matches.
    if (shown && s.userId[0] && std::strcmp(shown, s.userId) == 0 && w.userInfoClose)
        w.userInfoClose();
    // Only the number is reset here; name and level stay in the seat because the chat lines below
    // still read them.
    s.seatNumber = noSeat;
    switch (m.u16(L::reason)) {
    case GostopLeftByChoice: seatLine(s, " 님이 퇴장 하였습니다."); break;
    case GostopLeftOutOfMoney: seatLine(s, " 님은 고스톱머니가 부족해서 게임에서 나가셨습니다."); break;
    default:
        // Any other reason leaves only the seat's icon in the pane.
        gsChatIconLine("", seatLineRed, seatLineGreen, seatLineBlue, s.level);
        break;
    }
    return 0;
}

} // namespace gostop
