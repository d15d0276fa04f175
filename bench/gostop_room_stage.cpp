/*
 * Starts a client with the Go-Stop profile, runs the room's own set-up, then overwrites the
 * resulting records with fixed values so that each benchmark draws the same hand. Everything goes
 * through gostopRoomContext(), the shared record that the gs... functions work on too. The set-up
 * must succeed before the hand is filled, and the flights are started last because they build on
 * the filled piles. A copy of the animation record taken at that point is what restartFlights()
 * writes back before a frame.
 */
#include "bench/gostop_room_stage.h"

#include "framework2d/input/edit_box.h"
#include "framework2d/player/player_record.h"
#include "framework2d/shell/resources.h"
#include "framework2d/views/text_view.h"
#include "gostop/room/gostop_handlers.h"
#include "platform/encoding/cp949.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {
namespace {

using namespace gostop;

fw2d::ClientProfile gostopProfile()
{
    // Fields not assigned below keep the values of the poker base profile.
    fw2d::ClientProfile p = fw2d::pokerBaseProfile();
    p.program = "gostop";
    p.states.channel = 3;
    p.states.lobby = 4;
    p.states.quit = 5;
    p.states.close = 6;
    p.moneyClasses = &fw2d::goStopMoneyClasses();
    p.roomListLayout = &fw2d::goStopRoomListLayout();
    p.roomListSlots = 15;
    p.roomListX = 16;
    p.roomListY = 90;
    return p;
}

struct SeatPlan {
    const char* id;
    const char* nameUtf8;
    std::vector<uint8_t> gwang, yeol, tti, pi;
};

// The index is the seat number, and seat 0 is the own seat. Each list's length becomes that pile's
// count.
const SeatPlan seatPlans[seatCount] = {
    {"tester", "테스터", {0x00, 0x20}, {0x10, 0x30, 0x40}, {0x01, 0x11, 0x21, 0x31},
     {0x02, 0x03, 0x12, 0xA1, 0x13, 0x22, 0x23, 0x32}},
    {"seoyeon", "서연", {0x70}, {0x50, 0x60}, {0x41, 0x51, 0x61}, {0x33, 0x42, 0x43, 0x52, 0x53, 0xC1}},
    {"minho", "민호", {0xA0}, {0x71, 0x90, 0xB1}, {0x81, 0x91}, {0x62, 0x63, 0x72, 0x73, 0x92}},
};

const char* const chatTextsUtf8[] = {
    "안녕하세요 한 판 부탁드립니다",
    "고 갑니다!",
    "오늘 패가 정말 안 붙네요",
    "쌍피 좋아요",
};

// Fills a pile and its shown twin alike, so the two agree from the first frame. The copy is
// bounded only by the list's length, so a list must fit both arrays.
void pile(uint8_t* cards, int32_t& count, uint8_t* shown, int32_t& shownCount, const std::vector<uint8_t>& from)
{
    count = shownCount = int32_t(from.size());
    std::memcpy(cards, from.data(), from.size());
    std::memcpy(shown, from.data(), from.size());
}

} // namespace

GostopRoomStage::GostopRoomStage() : client_("gostop", gostopProfile()) { setUp(); }

GostopRoomStage::~GostopRoomStage()
{
    // This body runs before the members are destroyed, so the context still leads to this stage's
    // room. After a set-up that stopped early there may be no room or no edit window to destroy.
    if (GostopRoom* room = gostopRoomContext().room; room && room->chatEdit.window)
        fw2d::editDestroy(room->chatEdit);
}

void GostopRoomStage::setUp()
{
    if (!client_.setUp())
        return;
    fw2d::ShellState& s = fw2d::shell();
    s.screenState = gostopRoomScreenState;
    s.subStates.room = 3;
    if (!gsRoomInit())
        return client_.fail("the room cannot be set up");
    // The hand is running: the set-up's waiting page is gone.
    fw2d::popupShow(fw2d::mainPopup(), GostopPageNone);
    // Comes after gsRoomInit() has succeeded, because fillHand() uses the context's room and
    // animation without checking them.
    fillHand();
}

void GostopRoomStage::fillHand()
{
    GostopRoomContext& c = gostopRoomContext();
    GostopRoom& room = *c.room;
    room.ownSeat = 0;
    room.firstPlayer = 1;
    room.playerCount = seatCount;
    room.gameRunning = 1;
    room.gamePhase = PhasePlaying;
    room.inGame = 1;
    room.currentPlayer = 0;
    room.deckCount = 15;
    for (int32_t n = 0; n < seatCount; ++n) {
        const SeatPlan& plan = seatPlans[n];
        GostopSeat& seat = room.seats[n];
        seat.seatNumber = uint16_t(n);
        std::snprintf(seat.userId, sizeof seat.userId, "%s", plan.id);
        plat::cp949CopyField(seat.name, sizeof seat.name, plat::cp949(plan.nameUtf8));
        // Gives 1234567, 2222221 and 3209875 for seats 0 to 2, so the seats show different
        // amounts.
        seat.money = 1234567 + uint64_t(n) * 987654;
        seat.level = uint16_t(3 + 4 * n);
        seat.sex = uint16_t(n % 2 ? 2 : fw2d::SexMale);
        seat.body = uint16_t(1 + n % 3);
        seat.face = uint16_t(101 + n % 3);
        seat.hair = uint16_t(101 + (n + 1) % 3);
        seat.clothes = uint16_t(100 * (1 + n % 5));
        seat.pants = 100;
        seat.goCount = uint16_t(n == 1 ? 2 : 0);
        seat.bbukCount = uint16_t(n == 2 ? 1 : 0);
        seat.declaredThree = uint16_t(n == 0);
        // Every seat counts five cards, but only seat 0 gets real codes further down; the others
        // keep noCard in every slot.
        seat.handCount = seat.playsLeft = 5;
        std::memset(seat.hand, noCard, sizeof seat.hand);
        pile(seat.gwangPile, seat.gwangCount, seat.shownGwang, seat.shownGwangCount, plan.gwang);
        pile(seat.yeolPile, seat.yeolCount, seat.shownYeol, seat.shownYeolCount, plan.yeol);
        pile(seat.ttiPile, seat.ttiCount, seat.shownTti, seat.shownTtiCount, plan.tti);
        pile(seat.piPile, seat.piCount, seat.shownPi, seat.shownPiCount, plan.pi);
    }
    room.lastGoSeat = 1;
    const uint8_t own[] = {0x80, 0x82, 0x93, 0xB0, 0xB3};
    std::memcpy(room.seats[0].hand, own, sizeof own);
    // The floor: stacks of one to three cards, a bonus card on one of them.
    const std::vector<std::vector<uint8_t>> stacks = {{0x83}, {0xB2}, {0x43, 0x40}, {0xA2, 0xA3}, {0x50}, {0x60, 0x61, 0x62}};
    // The card array is indexed by layer first and stack second: the last stack puts 0x60, 0x61
    // and 0x62 at [0][5], [1][5] and [2][5], with floorCounts[5] = 3.
    for (size_t k = 0; k < stacks.size(); ++k) {
        room.floorCounts[k] = int32_t(stacks[k].size());
        for (size_t l = 0; l < stacks[k].size(); ++l)
            room.floorCards[l][k] = stacks[k][l];
    }
    // Stack 5 has cards on layers 0 to 2, so place 3 is the next one above them.
    room.floorBonusStack[2] = 5;
    room.floorBonusPlace[2] = 3;

    if (fw2d::PlayerRecord* me = fw2d::playerRecord()) {
        std::snprintf(me->userId, sizeof me->userId, "%s", room.seats[0].userId);
        me->channelIndex = 2;
        me->subChannelIndex = 1;
        me->roomNumber = 4;
        fw2d::playerSetMoney(*me, room.seats[0].money);
    }
    fw2d::TextView& chat = room.chatView;
    for (int line = 0; line < 40; ++line) {
        const GostopSeat& from = room.seats[line % seatCount];
        const std::string text = " : " + plat::cp949(chatTextsUtf8[line % 4]);
        fw2d::textViewAddNamedLine(chat, from.userId, 48, 48, 160, "", 150, 150, 150, text.c_str(), 0, 0, 36,
                                   from.level);
    }
    fw2d::MouseState& mouse = fw2d::mainMouse();
    mouse.x = 280;
    mouse.y = 520;
    const std::string typed = plat::cp949("다들 행운을 빕니다");
    room.chatLineOpen = 1;
    if (room.chatEdit.window)
        fw2d::editSetText(room.chatEdit, typed.c_str());

    // In the air: a card played from the own hand and the left seat's pi
    // pile making room for a card taken from it.
    CardAnimation& a = *c.anim;
    a.mainKind = MainPlayed;
    a.turnCount = 1;
    LinePoint to{};
    gsFloorTargetPoint(0x81, &to);
    gsSetTurnFlight(0, 0x81, gsHandSlotPoint(0, 5), to, false);
    // Card 0x42 comes from seat 1's pi list, so the piles must be filled by now.
    gsRemoveFromPiPile(room, 1, 0x42);
    gsStartPiFlights(0);
    gsAddPiSeat2(1);
    gsAddNewPileCard(CardPi, 0x42, gsHandSlotPoint(1, 0));
    // Taken after the last flight is started; one started later would be missing from every
    // restart.
    flights_ = a;
}

// Restores the animation record alone, not the room's piles or counts. Needs a stage whose
// failure() is empty, since flights_ is filled only at the end of fillHand().
void GostopRoomStage::restartFlights() { *gostopRoomContext().anim = flights_; }

} // namespace bench
