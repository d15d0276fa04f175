// The own player's decisions: the timer that counts the last five seconds
// down and answers by itself at fifteen, the card choice and the decision
// popup's answers.
#include "framework2d/views/text_view.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_input.h"
#include "gostop/room/gostop_room.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "shared2d/room/turn_timer.h"

#include <cstdio>

namespace gostop {
namespace {

// Turns clicks and elapsed time into messages to the server. gsChooseCard either plays a card at
// once or opens a question in the shared DecisionPopup, and gsAnswerDecision later sends what that
// question asked for. gsDecisionTick has to be called repeatedly: it compares the shared timer
// with the clock and, when time is up, answers for the player and sets the timer's kind to
// DecisionNone. A manual play, go-stop or double-pi answer stops the timer the same way, so no
// second answer follows.
constexpr uint32_t answerAfterSeconds = 15;
constexpr uint32_t countdownFromSeconds = 10;

void timerStop() { shared2d::turnTimerStart(*gostopRoomContext().timer, DecisionNone); }

const char* countdownText(int32_t kind)
{
    switch (kind) {
    case DecisionPlayCard: return "%d초 내에 칠 패를 선택 하세요";
    case DecisionFloorCard: return "%d초 내에 패를 선택 하세요";
    case DecisionGoStop: return "%d초 내에 고 또는 스톱을 선택 하세요";
    case DecisionDoublePi: return "%d초 내에 쌍피로 할것인지 결정하세요";
    default: return nullptr;
    }
}

// What the player would have answered by now.
void automaticAnswer(int32_t kind)
{
    // Outside the own turn nothing is sent, though gsDecisionTick still stops the timer
    // afterwards.
    GostopRoom& room = gsRoom();
    if (!gsOwnTurn())
        return;
    switch (kind) {
    case DecisionPlayCard: {
        const GostopSeat& own = room.seats[room.ownSeat];
        // playSent is raised before sending, so a play that is already on its way is not repeated.
        if (room.playSent == 0 && own.playsLeft != 0) {
            room.playSent = 1;
            gsSendPlayCard(0, own.hand[0]);
        }
        break;
    }
    case DecisionFloorCard: {
        GostopBanner& b = *gostopRoomContext().banner;
        if (b.state == BannerOwnFloorChoice) {
            gsSendFloorChoice(b.choiceCards[0]);
            b.state = BannerHidden;
        }
        break;
    }
    case DecisionGoStop:
        gostopRoomContext().popup->state = PopupHidden;
        // Zero is also what gsAnswerDecision sends for the second answer.
        gsSendGoStopAnswer(0);
        break;
    case DecisionDoublePi:
        // The question stays up until the next message hides it.
        gsSendDoublePiAnswer(0);
        room.doublePiChoice = 2;
        gostopRoomContext().popup->answered = 1;
        break;
    default: break;
    }
}

} // namespace

void gsDecisionTick()
{
    DecisionTimer& t = *gostopRoomContext().timer;
    if (t.kind == DecisionNone)
        return;
    const uint32_t elapsed = (plat::timeGetTime() - t.startTime) / 1000;
    if (elapsed >= answerAfterSeconds) {
        automaticAnswer(t.kind);
        timerStop();
        return;
    }
    // lastShown limits the warning to one per second: at 10 elapsed seconds the line says 5, at 14
    // it says 1.
    if (elapsed >= countdownFromSeconds && t.lastShown != elapsed) {
        t.lastShown = uint16_t(elapsed);
        if (const char* format = countdownText(t.kind)) {
            char line[128];
            std::snprintf(line, sizeof line, plat::cp949(format).c_str(), int(answerAfterSeconds - elapsed));
            gsChatLine(line, 232, 120, 80);
        }
        gsPlaySound(SoundAlarm);
    }
}

void gsSendPlay(uint8_t allThree, uint8_t card)
{
    gsSendPlayCard(allThree, card);
    timerStop();
}

void gsChooseCard(uint8_t card)
{
    GostopRoom& room = gsRoom();
    DecisionPopup& d = *gostopRoomContext().popup;
    const GostopSeat& own = room.seats[room.ownSeat];
    if (!isBonusCard(card) && gsCountMonthInHand(room, room.ownSeat, card) >= 3) {
        // noSeat here means that no floor stack has this month. Both questions return with the
        // play timer still running.
        if (gsFloorStackOfMonth(room, card) != noSeat) {
            d.state = PopupPlayThree;
            d.card = card;
            d.answered = 0;
            return;
        }
        if (own.declaredThree == 0) {
            d.state = PopupDeclareThree;
            d.card = card;
            d.answered = 0;
            return;
        }
    }
    gsSendPlay(0, card);
}

void gsAnswerDecision(bool first)
{
    GostopRoom& room = gsRoom();
    DecisionPopup& d = *gostopRoomContext().popup;
    // The state is copied before the popup is hidden, because the switch still needs it; a
    // repeated call finds PopupHidden and sends nothing.
    const int32_t state = d.state;
    d.state = PopupHidden;
    switch (state) {
    case PopupDeclareThree:
        if (first)
            gsSendDeclareThree(d.card);
        // The declaration goes out before the card, and a refusal still plays the card.
        gsSendPlay(0, d.card);
        break;
    case PopupPlayThree: gsSendPlay(first ? 1 : 0, d.card); break;
    case PopupDoublePi:
        gsSendDoublePiAnswer(first ? 1 : 0);
        timerStop();
        room.doublePiChoice = first ? 1 : 2;
        break;
    case PopupGoStop:
        gsSendGoStopAnswer(first ? 1 : 0);
        timerStop();
        break;
    default: break;
    }
}

} // namespace gostop
