// Seating: entering the room, players entering and leaving, expel votes.
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "poker/room/poker_handlers.h"
#include "shared2d/room/room_functions.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace poker {
namespace {

using fw2d::MessageReader;

// The text must already be CP949: callers convert their literals first.
void addLine(const std::string& cp949Text, uint16_t r, uint16_t g, uint16_t b)
{
    fw2d::textViewAddLine(pokerRoomContext().room->chatView, cp949Text.c_str(), r, g, b);
}

// The id is joined as it is stored and the suffix alone is converted. The seat's id and level must
// therefore be in place when this is called.
void addIconLine(const PokerSeat& seat, const char* suffixUtf8)
{
    std::string line = std::string(seat.id) + plat::cp949(suffixUtf8);
    fw2d::textViewAddIconLine(pokerRoomContext().room->chatView, line.c_str(), 80, 80, 248, seat.level);
}

// The count comes from a message, so it is held to the number of seats.
int32_t clampedPlayerCount(uint16_t count) { return count < pokerSeatCount() ? count : pokerSeatCount(); }

// Keeps ownSeat and leadSeat to two cases, a valid index or noSeat, so later code can test for
// noSeat alone.
uint16_t seatOrNone(uint16_t seat) { return pokerValidSeat(seat) ? seat : noSeat; }

void clearAvatar(PokerSeat& s) { s.sex = s.body = s.face = s.hair = s.clothes = s.pants = s.accessory = 0; }

} // namespace

// Rebuilds the room from one message. The own seat is filled from the player record, the others
// from the entries, and a seat in neither stays as the reset left it.
void pokerOnRoomEntered(const MessageReader& m)
{
    using L = PokerRoomEnteredLayout;
    PokerRoom& room = *pokerRoomContext().room;
    // Must come first: the code below fills only the seats it is told about, and old players would
    // otherwise remain.
    pokerSeatsReset();
    room.gameRunning = m.u16(L::gameRunning);
    room.pot = m.u64(L::pot);
    room.ante = m.u64(L::ante);
    room.ownSeat = seatOrNone(m.u16(L::ownSeat));
    room.leadSeat = seatOrNone(m.u16(L::leadSeat));
    // The raw count is kept beside the clamped one because the number of entries is worked out
    // from it below.
    uint16_t count = m.u16(L::playerCount);
    room.playerCount = clampedPlayerCount(count);
    shared2d::roomPlayerCountChanged(room.playerCount);

    if (pokerHasOwnSeat()) {
        PokerSeat& own = room.seats[room.ownSeat];
        own.seatNo = room.ownSeat;
        if (const fw2d::PlayerRecord* p = fw2d::playerRecord()) {
            // The copy is of fixed length, so the last byte is forced to zero in case the source
            // fills the whole field.
            std::memcpy(own.id, p->userId, nameFieldSize);
            own.id[nameFieldSize - 1] = '\0';
            std::memcpy(own.name, p->name, nameFieldSize);
            own.name[nameFieldSize - 1] = '\0';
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

    // The own player is counted but has no entry, so a count of 4 means 3 entries. A count of 0 is
    // handled apart, since 0 - 1u would wrap to a huge number.
    uint32_t entries = m.clampCount(count > 0 ? count - 1u : 0u, L::entries, L::entrySize, uint32_t(pokerSeatCount()));
    for (uint32_t i = 0; i < entries; ++i) {
        size_t e = L::entries + L::entrySize * i;
        uint16_t seatNo = m.u16(e + L::seat);
        // An entry for the own seat is skipped so that it cannot overwrite what came from the
        // player record.
        if (!pokerValidSeat(seatNo) || seatNo == room.ownSeat)
            continue;
        PokerSeat& s = room.seats[seatNo];
        s.seatNo = seatNo;
        m.text(e + L::id, nameFieldSize, s.id, sizeof s.id);
        m.text(e + L::name, nameFieldSize, s.name, sizeof s.name);
        s.level = m.u16(e + L::level);
        s.sex = m.u8(e + L::sex);
        s.body = m.u8(e + L::body);
        s.face = m.u16(e + L::face);
        s.hair = m.u16(e + L::hair);
        s.clothes = m.u16(e + L::clothes);
        s.pants = m.u16(e + L::pants);
        s.accessory = m.u16(e + L::accessory);
        s.money = m.u64(e + L::money);
        s.playing = m.u16(e + L::playing);
        uint16_t cards = m.u16(e + L::cardCount);
        // Capped because cardCount is used as an index into the seven cards.
        s.cardCount = cards < seatCards ? cards : seatCards;
        // The message carries just the four open cards of a seat, so the two first hidden ones and
        // the seventh are marked hidden here.
        s.cards[firstHiddenSlot] = hiddenCard;
        s.cards[secondHiddenSlot] = hiddenCard;
        s.cards[seventhCardSlot] = hiddenCard;
        for (int32_t k = 0; k < 4; ++k)
            s.cards[firstOpenSlot + k] = m.u8(e + L::openCards + size_t(k));
    }

    fw2d::popupShow(fw2d::mainPopup(), PokerPageNone);
    // Covers the own seat as well, which the entry loop passes over.
    for (PokerSeat& s : room.seats) {
        s.lastAction = noAction;
        s.resultLabel[0] = '\0';
    }
    // The literals are converted one by one because the pane takes CP949 text.
    for (const char* help : {"포커게임은 자동으로 시작 합니다.", "채팅을 하실때는 'Enter'를 치세요",
                             "모든 명령은 키보드로 가능합니다.",
                             "처음 3장의 카드중 오픈카드를 고르는 단축 키는'←,↓,→'입니다.",
                             "마지막 히든카드를 보여주는 단축 키는'↑,↓'입니다."})
        fw2d::textViewAddLine(pokerNoticePane(), plat::cp949(help).c_str(), 0, 0, 0);
    if (m.u16(L::voteRunning) == 1)
        addLine(plat::cp949("추방 투표 중입니다."), 255, 48, 48);
    // Entering in the middle of a game counts as having seen it; pokerOnNewDeal sets the same mark
    // for later games.
    room.gameSeen = room.gameRunning == 1 ? 1 : 0;
}

void pokerOnPlayerEntered(const MessageReader& m)
{
    using L = PokerPlayerEnteredLayout;
    PokerRoom& room = *pokerRoomContext().room;
    room.playerCount = clampedPlayerCount(m.u16(L::playerCount));
    shared2d::roomPlayerCountChanged(room.playerCount);
    // An expel offer needs at least three players, no running game and no vote under way. This and
    // the player count are settled before the seat is checked, so they hold even if the seat is
    // invalid.
    if (room.playerCount >= 3 && room.gameRunning == 0 && room.voteRunning == 0)
        shared2d::roomWindows().expelOffer = 1;
    // A seat outside the room is an empty seat: nothing to fill, nobody to name.
    uint16_t seatNo = m.u16(L::seat);
    if (!pokerValidSeat(seatNo))
        return;

    PokerSeat& s = room.seats[seatNo];
    clearAvatar(s);
    m.text(L::id, nameFieldSize, s.id, sizeof s.id);
    m.text(L::name, nameFieldSize, s.name, sizeof s.name);
    s.level = m.u16(L::level);
    s.sex = m.u8(L::sex);
    s.body = m.u8(L::body);
    s.face = m.u16(L::face);
    s.hair = m.u16(L::hair);
    s.clothes = m.u16(L::clothes);
    s.pants = m.u16(L::pants);
    s.accessory = m.u16(L::accessory);
    s.money = m.u64(L::money);
    // A filled seat stores its own index here; pokerOnPlayerLeft puts noSeat back.
    s.seatNo = seatNo;
    s.cardCount = 0;
    s.cards[0] = hiddenCard;
    // A newcomer sits out until pokerOnNewDeal sets the seat to playing.
    s.playing = SeatOut;
    s.lastAction = noAction;
    s.resultLabel[0] = '\0';
    // Comes last because the line needs the id and level read above.
    addIconLine(s, " 님이 입장하였습니다.");
}

// Handles two cases: the own leave tears the room down and returns 1, any other frees one seat and
// returns 0.
int pokerOnPlayerLeft(const MessageReader& m)
{
    using L = PokerPlayerLeftLayout;
    PokerRoom& room = *pokerRoomContext().room;
    uint16_t seatNo = m.u16(L::seat);
    uint16_t reason = m.u16(L::reason);
    room.playerCount = clampedPlayerCount(m.u16(L::playerCount));
    shared2d::roomPlayerCountChanged(room.playerCount);
    shared2d::RoomWindowLinks& w = shared2d::roomWindows();

    // The first test keeps a viewer in the room: with ownSeat at noSeat, a message carrying noSeat
    // would otherwise match.
    if (pokerHasOwnSeat() && seatNo == room.ownSeat) {
        fw2d::editDestroy(room.chatEdit);
        // pokerRoomFrame compares the screen state after the messages and ends its tick on this
        // change, before the timers and chat touch the room.
        fw2d::switchScreen(fw2d::screenNumbers().lobby);
        fw2d::screenSubStates().lobby = 1;
        fw2d::popupShow(fw2d::mainPopup(), PokerPageNone);
        fw2d::PlayerRecord* p = fw2d::playerRecord();
        // Without a player record the money and the lobby line are skipped, but the room is still
        // left.
        if (p) {
            fw2d::playerSetMoney(*p, m.u64(L::money));
            char line[128];
            std::snprintf(line, sizeof line,
                          plat::cp949(reason == LeftExpelled ? "%d번 방에서 퇴장 당했습니다." : "%d번 방에서 나왔습니다.")
                              .c_str(),
                          int(p->roomNumber) + 1);
            fw2d::textViewAddLine(fw2d::appResources().lobbyChat, line, 0, 0, 255);
        }
        // The shared context lets go of the room here, so the handler returns at once and the
        // caller must not go on with the room.
        shared2d::roomCommonContext().room = nullptr;
        return 1;
    }

    // The counterpart of the three-player rule in pokerOnPlayerEntered: with two or fewer left the
    // offer is withdrawn.
    if (room.playerCount <= 2)
        w.expelOffer = 0;
    room.leadSeat = seatOrNone(m.u16(L::leadSeat));
    // A seat outside the room is an empty seat: nobody to close or name.
    if (!pokerValidSeat(seatNo))
        return 0;
    PokerSeat& s = room.seats[seatNo];
    const char* shown = w.userInfoShownId ? w.userInfoShownId() : nullptr;
    // Closes the user information window if it shows the player who is leaving. An empty id is
    // ruled out first, so it cannot match an empty shown id.
    if (shown && s.id[0] && std::strcmp(shown, s.id) == 0) {
        w.expelOffer = 0;
        if (w.userInfoClose)
            w.userInfoClose();
    }
    // This frees the seat, but its id and level remain, and the lines below still read them.
    s.seatNo = noSeat;
    // The reason changes the wording alone; the seat is already empty by now.
    switch (reason) {
    case LeftByChoice:
        addIconLine(s, " 님이 퇴장 하였습니다.");
        break;
    case LeftOutOfMoney:
        addIconLine(s, " 님은 포커머니가 부족해서 게임에서 나가셨습니다.");
        break;
    case LeftExpelled:
        addIconLine(s, " 님은 추방 투표에 의해서 퇴장 당하였습니다.");
        break;
    default:
        // Any other reason empties the seat with the plain leaving line.
        addIconLine(s, " 님이 퇴장 하였습니다.");
        break;
    }
    return 0;
}

// Announces the vote, opens the fitting page and copies the target's data. An invalid target is
// turned away before any state changes.
void pokerOnExpelVoteStart(const MessageReader& m)
{
    using L = PokerExpelVoteStartLayout;
    PokerRoom& room = *pokerRoomContext().room;
    uint16_t target = m.u8(L::targetSeat);
    if (!pokerValidSeat(target))
        return;
    uint16_t asking = m.u16(L::askingSeat);
    room.voteRunning = 1;
    fw2d::Popup& popup = fw2d::mainPopup();
    // The page about the ended connection is not replaced. Otherwise the target sees the page
    // about being expelled, and others get the voting page if the message lets them vote.
    if (popup.currentKey != PokerPageConnectionEnded) {
        if (target == room.ownSeat)
            fw2d::popupGoTo(popup, PokerPageBeingExpelled);
        else if (m.u8(L::mayVote) == 1)
            fw2d::popupGoTo(popup, PokerPageExpelVote);
    }
    char line[128];
    // The asking seat may be empty by now; the line is then written with an empty id rather than
    // left out.
    const char* askingId = pokerSeatOccupied(asking) ? room.seats[asking].id : "";
    std::snprintf(line, sizeof line, plat::cp949("%s님이 신청한").c_str(), askingId);
    addLine(line, 255, 48, 48);
    const PokerSeat& t = room.seats[target];
    std::snprintf(line, sizeof line, plat::cp949("%s님 추방투표를 시작 합니다.").c_str(), t.id);
    addLine(line, 255, 48, 48);
    // A copy and not a reference to the seat, so the vote keeps its target's looks and names even
    // if that seat empties or is filled again.
    PokerVoteTarget& v = room.voteTarget;
    v.level = t.level;
    v.sex = t.sex;
    v.body = t.body;
    v.face = t.face;
    v.hair = t.hair;
    v.clothes = t.clothes;
    v.accessory = t.accessory;
    std::memcpy(v.id, t.id, nameFieldSize);
    std::memcpy(v.name, t.name, nameFieldSize);
    // Stored in the milliseconds of timeGetTime, so elapsed time must be measured with the same
    // clock.
    room.voteStart = plat::timeGetTime();
}

void pokerOnExpelVoteResult(const MessageReader& m)
{
    using L = PokerExpelVoteResultLayout;
    PokerRoom& room = *pokerRoomContext().room;
    room.voteRunning = 0;
    fw2d::Popup& popup = fw2d::mainPopup();
    // Closes just the two pages that belong to the vote; any other open page stays.
    if (popup.currentKey == PokerPageExpelVote || popup.currentKey == PokerPageBeingExpelled)
        fw2d::popupShow(popup, PokerPageNone);
    addLine(plat::cp949("추방 투표가 끝났습니다."), 255, 48, 48);
    uint16_t target = m.u16(L::targetSeat);
    // Here noSeat is a message of its own, that the target has already gone. It must be tested
    // before pokerValidSeat, which would return without the line.
    if (target == noSeat) {
        addLine(plat::cp949("대상자가 이미 나갔습니다."), 255, 48, 48);
        return;
    }
    if (!pokerValidSeat(target))
        return;
    char line[128];
    std::snprintf(line, sizeof line, plat::cp949("%s님 추방투표 결과").c_str(), room.seats[target].id);
    addLine(line, 255, 48, 48);
    // The yes and no counts are single bytes, widened to int to match %d.
    std::snprintf(line, sizeof line, plat::cp949("찬성 %d 반대%d").c_str(), int(m.u8(L::yes)), int(m.u8(L::no)));
    addLine(line, 255, 48, 48);
}

} // namespace poker
