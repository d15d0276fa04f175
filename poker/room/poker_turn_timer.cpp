#include "framework2d/shell/resources.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room_input.h"

#include <cstdio>

namespace poker {
namespace {

void openCardAnswer()
{
    if (pokerOwnChoicePending())
        pokerChooseOpenCard(0);
}

void betAnswer(PokerRoomContext& c)
{
    PokerRoom& room = *c.room;
    PokerBetOffer& offer = *c.offer;
    if (!offer.active || offer.seat != room.ownSeat || !pokerHasOwnSeat() ||
        room.seats[room.ownSeat].playing != SeatPlaying)
        return;
    pokerSendBet(BetDie);
    pokerBetOfferReset();
    // Only a default die as the lead seat counts: two in a row mean the
    // player has left the table, and the room is left for them.
    if (room.ownSeat != room.leadSeat)
        return;
    if (++room.ownTimeouts < 2)
        return;
    room.ownTimeouts = 0;
    pokerSendOwnLeave();
    fw2d::popupGoTo(fw2d::mainPopup(), PokerPageReceivingServer);
}

// The countdown's formats in CP949, converted when the program starts: a
// tick takes no memory.
const std::string cardFormat = plat::cp949("%d초 내에 카드를 선택 하세요");
const std::string betFormat = plat::cp949("%d초 내에 베팅을 하세요");

void countdownLine(PokerRoom& room, int32_t kind, uint32_t left)
{
    char line[96];
    if (kind == TimerOpenCard) {
        std::snprintf(line, sizeof line, cardFormat.c_str(), int(left));
        fw2d::textViewAddLine(room.chatView, line, 232, 120, 80);
    } else {
        std::snprintf(line, sizeof line, betFormat.c_str(), int(left));
        fw2d::textViewAddLine(room.chatView, line, 248, 0, 0);
    }
    pokerPlaySound(SoundAlarm);
}

} // namespace

void pokerTurnTimerTick()
{
    PokerRoomContext& c = pokerRoomContext();
    if (!c.timer || !c.room || !c.offer)
        return;
    PokerTurnTimer& timer = *c.timer;
    if (timer.kind == TimerOff)
        return;
    uint32_t s = (plat::timeGetTime() - timer.startTime) / 1000;
    if (s >= turnSeconds) {
        if (timer.kind == TimerOpenCard)
            openCardAnswer();
        else if (timer.kind == TimerBetting)
            betAnswer(c);
        shared2d::turnTimerStart(timer, TimerOff);
        return;
    }
    if (s >= countdownFrom && s != timer.lastShown) {
        timer.lastShown = uint16_t(s);
        countdownLine(*c.room, timer.kind, turnSeconds - s);
    }
}

} // namespace poker
