/*
 * Handles one pass of mouse and keyboard input for the room. pokerRoomInput gives the pass to the
 * popup first, then to the bet buttons, and after that to capture, chat, the leave and lobby
 * buttons, the cards and the seats. The stages share the last key and the mouse events, and a
 * stage that uses one clears it so that a later stage does not act on it again. Whether a stage
 * may act depends on the deal animation, the bet offer and the own seat's state.
 */
#include "framework2d/capture/capture_screen.h"
#include "framework2d/gfx/display.h"
#include "framework2d/lobby/lobby_list_updates.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/window_records.h"
#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room_input.h"
#include "poker/room/poker_window_links.h"
#include "shared2d/room/room_functions.h"

#include <cstring>

namespace poker {
namespace {

// The sub-state pokerRoomInit sets once the room is built; input is ignored in the others.
constexpr uint32_t roomRunning = 3;
// Reveal step that a second peek jumps to, and the one at which a right click starts.
constexpr int32_t peekAtOnce = 25;

struct BetRow {
    uint16_t action;
    int button;
    uint32_t key;
};

// In the order they are tested: die first, whatever the offer says of it.
constexpr BetRow betRows[] = {
    {BetDie, ButtonDie, plat::VK_INSERT}, {BetCheck, ButtonCheck, plat::VK_HOME},
    {BetCall, ButtonCall, plat::VK_PRIOR}, {BetPing, ButtonPing, plat::VK_DELETE},
    {BetDdadang, ButtonDdadang, plat::VK_END}, {BetMax, ButtonMax, plat::VK_NEXT},
};

bool ownSeatPlays(const PokerRoom& room)
{
    // pokerHasOwnSeat goes first because it proves ownSeat a valid index. It looks at the current
    // context's room, so the argument must be that same room.
    return pokerHasOwnSeat() && room.seats[room.ownSeat].playing == SeatPlaying;
}

bool dealing() { return pokerRoomContext().deal->active != 0; }

bool ownBetTurn(const PokerRoomContext& c)
{
    return c.offer->active && c.offer->seat == c.room->ownSeat && ownSeatPlays(*c.room);
}

// While the own decision's seconds run, nothing may open over the bet
// buttons: the information window takes the keyboard and covers them, the
// wait page for another player's information blocks every bet until its
// reply, and the turn timer then answers with a die.
bool ownTurnRuns(const PokerRoomContext& c) { return ownBetTurn(c) || pokerOwnChoicePending(); }

// Step 3: 1 when a bet went out.
bool betInput(PokerRoomContext& c)
{
    PokerRoom& room = *c.room;
    PokerBetOffer& offer = *c.offer;
    // Bets wait for the deal animation even if the offer has already arrived.
    if (dealing() || !ownBetTurn(c))
        return false;
    uint32_t& key = fw2d::lastKey();
    for (const BetRow& row : betRows) {
        // A bet that is not offered is skipped before buttonUpdate, so its button does not react
        // to the mouse either.
        if (row.action != BetDie && !offer.allowed[row.action])
            continue;
        bool fired = fw2d::buttonUpdate(room.buttons[row.button]) != 0;
        // Bet keys such as Insert, Home and Delete are also editing keys, so they count as bets
        // only while the chat line is closed.
        if (!fired && room.chatting == 0 && key == row.key) {
            key = 0;
            fired = true;
        }
        if (!fired)
            continue;
        // Withdrawing the offer makes ownBetTurn false, so a further click or key cannot send a
        // second bet for the same offer.
        pokerBetOfferReset();
        pokerSendBet(row.action);
        room.ownTimeouts = 0;
        return true;
    }
    return false;
}

void captureRoom()
{
    const fw2d::PlayerRecord* me = fw2d::playerRecord();
    if (!me)
        return;
    const fw2d::BackBuffer& back = fw2d::display().back;
    fw2d::captureScreen(&fw2d::workPools().capture, back.pixels, back.width, back.height, me->userId,
                        pokerRoomContext().config->boardFile);
}

void chatKeys(PokerRoom& room)
{
    uint32_t& key = fw2d::lastKey();
    if (key == plat::VK_ESCAPE) {
        key = 0;
        if (room.chatting == 1) {
            room.chatting = 0;
            fw2d::editHide(room.chatEdit);
        }
    }
    // Return works as a toggle: the first press opens the chat line, the next one sends it and
    // closes it.
    if (key != plat::VK_RETURN)
        return;
    key = 0;
    if (room.chatting == 0) {
        room.chatting = 1;
        if (room.chatEdit.window) {
            plat::showWindow(room.chatEdit.window, plat::SW_SHOW);
            plat::setFocus(room.chatEdit.window);
        }
        return;
    }
    // A 128-byte field: 127 bytes at most, never half a character.
    fw2d::editGetText(room.chatEdit, room.chatInput, sizeof room.chatInput);
    // With fewer than two players nothing is sent, yet the text is still cleared below.
    if (room.chatInput[0] && room.playerCount >= 2)
        fw2d::sendChatLine(fw2d::ChatSendRoom, room.ownSeat, room.chatInput);
    room.chatInput[0] = '\0';
    fw2d::editSetText(room.chatEdit, "");
    room.chatting = 0;
}

// The first call starts the reveal at startStep; a call during it jumps ahead. Started at 0 and
// now at step 10, for example, it goes to 25, while from step 25 on a further call changes
// nothing.
void peek(PokerRoom& room, int32_t startStep)
{
    if (room.revealStarted == 0) {
        room.revealStarted = 1;
        room.revealStep = startStep;
    } else if (room.revealStep <= peekAtOnce - 1) {
        room.revealStep = peekAtOnce;
    }
}

void cardKeys(PokerRoom& room)
{
    uint32_t& key = fw2d::lastKey();
    if (room.chatting != 0 || key == 0)
        return;
    if (!dealing() && pokerOwnChoicePending()) {
        // Left, Down and Right stand for cards 0, 1 and 2. Up gives -1 and falls through to the
        // peek test, which fails here because it needs a full hand and not three cards.
        int index = key == plat::VK_LEFT ? 0 : key == plat::VK_DOWN ? 1 : key == plat::VK_RIGHT ? 2 : -1;
        if (index >= 0) {
            key = 0;
            pokerChooseOpenCard(uint16_t(index));
            return;
        }
    }
    if (pokerOwnPeekPossible() &&
        (key == plat::VK_UP || key == plat::VK_DOWN || key == plat::VK_LEFT || key == plat::VK_RIGHT)) {
        // Up starts at the configured step: 0 in the six-seat room, 25 in the five-seat room. The
        // other arrows start at 0.
        const int32_t start = key == plat::VK_UP ? pokerRoomContext().config->upKeyRevealStart : 0;
        key = 0;
        peek(room, start);
    }
}

void leftClick(PokerRoomContext& c)
{
    fw2d::MouseState& mouse = fw2d::mainMouse();
    if (mouse.leftEvent != fw2d::MouseDown)
        return;
    // The click is used up here even if it hits nothing, so it is not handled again on the next
    // pass.
    mouse.leftEvent = fw2d::MouseNoEvent;
    PokerRoom& room = *c.room;
    const PokerLayout& layout = *c.layout;
    const int32_t x = mouse.lastLeftX;
    const int32_t y = mouse.lastLeftY;
    if (!dealing() && pokerOwnChoicePending()) {
        for (int i = 0; i < 3; ++i) {
            if (shared2d::rectContains(layout.choiceCard[i], x, y)) {
                pokerChooseOpenCard(uint16_t(i));
                return;
            }
        }
    }
    if (pokerOwnPeekPossible() && shared2d::rectContains(layout.cardBox[0][seventhCardSlot], x, y)) {
        peek(room, 0);
        return;
    }
    // This also holds during the deal animation with three cards in hand: the choice is not taken
    // yet, but the click does not open the information window either.
    if (ownTurnRuns(c))
        return;
    const int32_t seats = pokerSeatCount();
    for (int32_t place = 0; place < seats; ++place) {
        // The areas are laid out by place on the screen, the players are stored by seat, so each
        // place is first turned into its seat number.
        int32_t seat = shared2d::seatAtPlace(room.ownSeat, place, seats);
        if (!pokerSeatOccupied(uint32_t(seat)) || !shared2d::rectContains(layout.seatArea[place], x, y))
            continue;
        const PokerSeat& s = room.seats[seat];
        shared2d::roomRequestUserInfo(s.id, 1, uint16_t(seat), s.level, uint16_t(seat));
        return;
    }
}

void rightClick(PokerRoomContext& c)
{
    fw2d::MouseState& mouse = fw2d::mainMouse();
    if (mouse.rightEvent != fw2d::MouseDown)
        return;
    mouse.rightEvent = fw2d::MouseNoEvent;
    if (pokerOwnPeekPossible() && shared2d::rectContains(c.layout->cardBox[0][seventhCardSlot], mouse.lastRightX,
                                               mouse.lastRightY))
        peek(*c.room, peekAtOnce);
}

} // namespace

// Reads the room without a null check, so the records must have been taken. It turns false as soon
// as pokerChooseOpenCard sets openPhase.
bool pokerOwnChoicePending()
{
    const PokerRoom& room = *pokerRoomContext().room;
    return room.gameRunning == 1 && ownSeatPlays(room) && room.seats[room.ownSeat].cardCount == 3 &&
           room.openPhase == 0;
}

bool pokerOwnPeekPossible()
{
    const PokerRoom& room = *pokerRoomContext().room;
    return room.gameRunning == 1 && ownSeatPlays(room) && room.seats[room.ownSeat].cardCount == seatCards;
}

void pokerChooseOpenCard(uint16_t index)
{
    PokerRoomContext& c = pokerRoomContext();
    pokerSendChooseOpenCard(index);
    // Set at once, without waiting for a reply, so that a second key or click does not send
    // another choice.
    c.room->openPhase = 1;
    shared2d::turnTimerStart(*c.timer, TimerOff);
}

void pokerRoomInput()
{
    PokerRoomContext& c = pokerRoomContext();
    // The input may be called before all records exist; the functions below use these pointers
    // unchecked.
    if (!c.room || !c.layout || !c.offer || !c.deal || !c.timer)
        return;
    if (fw2d::screenSubStates().room != roomRunning || !fw2d::shell().appActive)
        return;
    PokerRoom& room = *c.room;
    fw2d::Popup& popup = fw2d::mainPopup();
    if (int button = fw2d::popupClick(popup)) {
        pokerAnswerPopup(popup.currentKey, button);
        return;
    }
    if (!shared2d::roomNoPopupPage()) {
        // A key pressed under an open page is dropped, or it would act as a bet or chat key once
        // the page closes.
        fw2d::lastKey() = 0;
        return;
    }
    if (betInput(c))
        return;

    uint32_t& key = fw2d::lastKey();
    bool f5 = key == fw2d::vkF5;
    if (f5)
        key = 0;
    // buttonUpdate stands on the left so that it runs on each such pass, F5 or not.
    if (fw2d::buttonUpdate(room.buttons[ButtonCapture]) || f5)
        captureRoom();
    chatKeys(room);
    if (fw2d::buttonUpdate(room.buttons[ButtonLeave]))
        shared2d::roomAskToLeave();
    if (fw2d::buttonUpdate(room.buttons[ButtonLobbyWindow]))
        pokerOpenGameLobby();
    fw2d::textViewUpdate(room.chatView);
    if (c.config->hasInfoPanel)
        fw2d::textViewUpdate(room.infoPanel);
    cardKeys(room);
    // Tested after cardKeys, which may just have ended the own choice.
    if (!ownTurnRuns(c))
        shared2d::roomChatSenderClick(room.chatView);
    leftClick(c);
    rightClick(c);
}

} // namespace poker
