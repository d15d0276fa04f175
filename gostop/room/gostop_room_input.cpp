// The room's click and key hook: the popup pages' answers, capture, the
// chat line, leaving, the game lobby window, hints, declaring, the hand's
// keys and clicks, the floor choice, and user information by chat name or
// seat.
#include "framework2d/capture/capture_screen.h"
#include "framework2d/gfx/display.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/game_lobby_window.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_input.h"
#include "gostop/room/gostop_room.h"
#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "shared2d/room/room_functions.h"
#include "shared2d/room/turn_timer.h"


namespace gostop {
namespace {

// The same number gsRoomInit stores in the room sub-state once set-up has succeeded; changing one
// alone would leave the hook deaf.
constexpr uint32_t roomRunning = 3;
constexpr uint32_t firstHandKey = 0x31;     // '1'
constexpr uint32_t firstNumpadKey = 0x61;   // the number pad's 1
constexpr const char* boardFile = "Image\\gostopBoard.img";


void hidePopup() { fw2d::popupShow(fw2d::mainPopup(), GostopPageNone); }

// Left or up picks the first of two offers and right or down the second, both in the decision
// popup and in the floor choice.
bool isYesKey(uint32_t key) { return key == plat::VK_LEFT || key == plat::VK_UP; }
bool isNoKey(uint32_t key) { return key == plat::VK_RIGHT || key == plat::VK_DOWN; }

void captureRoom()
{
    const fw2d::PlayerRecord* me = fw2d::playerRecord();
    if (!me)
        return;
    const fw2d::BackBuffer& back = fw2d::display().back;
    fw2d::captureScreen(&fw2d::workPools().capture, back.pixels, back.width, back.height, me->userId, boardFile);
}

void openGameLobby(const GostopRoom& room)
{
    fw2d::gameLobbyOpen();
    // The window is fetched only after the open call, and a null result just leaves the player
    // count unset.
    if (fw2d::GameLobbyWindow* g = fw2d::gameLobbyWindow())
        g->playerCount = room.playerCount;
}

// Step 7: true when the popup took the input.
bool decisionInput(GostopRoom& room)
{
    DecisionPopup& d = *gostopRoomContext().popup;
    if (d.state == PopupHidden)
        return false;
    uint32_t& key = fw2d::lastKey();
    // The turn has moved on, so the question is void. The pass still counts as taken: the key is
    // dropped and the rest of the hook waits for the next one.
    if (!gsOwnTurn()) {
        d.state = PopupHidden;
        key = 0;
        return true;
    }
    if (d.answered) {
        // The timer has answered: the question is only shown.
        key = 0;
        return true;
    }
    const bool goStop = d.state == PopupGoStop;
    // Go shares the first place with yes and stop the second with no, so one answer path serves
    // both kinds of question: true means go or yes.
    fw2d::SpriteButton& first = goStop ? d.goButton : d.yesButton;
    fw2d::SpriteButton& second = goStop ? d.stopButton : d.noButton;
    if (fw2d::buttonUpdate(first)) {
        gsAnswerDecision(true);
    } else if (fw2d::buttonUpdate(second)) {
        gsAnswerDecision(false);
    } else if (key != 0) {
        if (room.chatLineOpen == 0 && isYesKey(key))
            gsAnswerDecision(true);
        else if (room.chatLineOpen == 0 && isNoKey(key))
            gsAnswerDecision(false);
        // Used up whether or not it answered, so a digit typed over the popup is not left behind
        // to play a card in a later pass.
        key = 0;
    }
    return true;
}

void hintsButtons(GostopRoom& room)
{
    // Only the button that would change the present state is updated, so one click cannot switch
    // the hints on and off again in the same pass.
    if (room.hintsOn == 1) {
        if (fw2d::buttonUpdate(room.hintsOffButton))
            room.hintsOn = 0;
    } else if (fw2d::buttonUpdate(room.hintsOnButton)) {
        room.hintsOn = 1;
    }
}

bool ownCanPlay(const GostopRoom& room)
{
    // chooseSlot sets playSent before it sends, so this refuses a second key or click for as long
    // as the flag stands.
    return gsOwnTurn() && room.playSent == 0 && room.seats[room.ownSeat].playsLeft != 0;
}

void declareButton(GostopRoom& room)
{
    if (!fw2d::buttonUpdate(room.declareButton))
        return;
    if (!gsOwnTurn() || room.seats[room.ownSeat].declaredThree != 0 || room.playSent != 0 || room.declareSent != 0)
        return;
    const uint8_t card = gsFindThreeOfMonth(room, room.ownSeat);
    // Without three cards of a month nothing is sent, and declareSent stays clear for a later try.
    if (card == noCard)
        return;
    room.declareSent = 1;
    gsSendDeclareThree(card);
}

// A hand slot chosen by key or click: its card, or a play without a card
// for a place beyond the cards while plays remain.
void chooseSlot(GostopRoom& room, int32_t slot)
{
    const GostopSeat& own = room.seats[room.ownSeat];
    // With playsLeft 5 and handCount 3, slots 0 to 2 play their cards, slots 3 and 4 send a play
    // without a card, and slot 5 is ignored without setting playSent.
    if (slot >= own.playsLeft)
        return;
    room.playSent = 1;
    if (slot < own.handCount)
        gsChooseCard(own.hand[slot]);
    else
        gsSendPlay(0, noCard);
}

void handKeys(GostopRoom& room)
{
    uint32_t& key = fw2d::lastKey();
    if (room.chatLineOpen != 0)
        return;
    // Key 0x33 and number pad key 0x63 both give slot 2. The upper bounds keep the slot below
    // handSlots, and -1 means no hand key.
    int32_t slot = -1;
    if (key >= firstHandKey && key < firstHandKey + handSlots)
        slot = int32_t(key - firstHandKey);
    else if (key >= firstNumpadKey && key < firstNumpadKey + handSlots)
        slot = int32_t(key - firstNumpadKey);
    if (slot < 0)
        return;
    // Cleared even when no play is allowed, so a digit pressed too early is not saved up for the
    // own turn.
    key = 0;
    if (ownCanPlay(room))
        chooseSlot(room, slot);
}

void floorChoice(uint8_t card)
{
    gsSendFloorChoice(card);
    // Hiding the banner also ends the choice: the key and click paths both require
    // BannerOwnFloorChoice, so a second answer finds nothing to act on.
    gostopRoomContext().banner->state = BannerHidden;
}

void floorChoiceKeys(const GostopRoom& room)
{
    uint32_t& key = fw2d::lastKey();
    const GostopBanner& b = *gostopRoomContext().banner;
    if (room.chatLineOpen != 0 || !gsOwnTurn() || b.state != BannerOwnFloorChoice)
        return;
    if (isYesKey(key)) {
        key = 0;
        floorChoice(b.choiceCards[0]);
    } else if (isNoKey(key)) {
        key = 0;
        floorChoice(b.choiceCards[1]);
    }
}

void leftPress(GostopRoom& room)
{
    fw2d::MouseState& mouse = fw2d::mainMouse();
    if (mouse.leftEvent != fw2d::MouseDown)
        return;
    // The press is used up before it is known what it hit, so one that lands on nothing is dropped
    // as well.
    mouse.leftEvent = fw2d::MouseNoEvent;
    const int32_t x = mouse.lastLeftX;
    const int32_t y = mouse.lastLeftY;
    const GostopLayout& g = gsLayout();
    for (int32_t p = 0; p < seatCount; ++p) {
        // The avatar rectangles go by place at the table as seen from the own seat, while the
        // records go by seat number, hence the conversion.
        const int32_t seat = seatAtPosition(room.ownSeat, p);
        if (!gsSeatOccupied(seat) || !shared2d::rectContains(g.rects[RectAvatar + p], x, y))
            continue;
        const GostopSeat& s = room.seats[seat];
        shared2d::roomRequestUserInfo(s.userId, 1, uint16_t(seat), s.level, uint16_t(seat));
        return;
    }
    // The slots are tested only while a play is allowed; otherwise the press goes on to the floor
    // choice, even at a point inside a slot.
    if (ownCanPlay(room)) {
        for (int32_t i = 0; i < handSlots; ++i)
            if (shared2d::rectContains(g.rects[RectHandSlot + i], x, y)) {
                chooseSlot(room, i);
                return;
            }
    }
    const GostopBanner& b = *gostopRoomContext().banner;
    if (gsOwnTurn() && b.state == BannerOwnFloorChoice) {
        if (shared2d::rectContains(b.firstChoice, x, y))
            floorChoice(b.choiceCards[0]);
        else if (shared2d::rectContains(b.secondChoice, x, y))
            floorChoice(b.choiceCards[1]);
    }
}

} // namespace

// Acts on a button of the given page. For the leave question button 1 is the yes, and other
// buttons merely close the page.
void gsAnswerPage(uint32_t page, int button)
{
    GostopRoom& room = gsRoom();
    switch (page) {
    case GostopPageNoAnswer:
        hidePopup();
        fw2d::sendLobbyDisconnect();
        shared2d::roomQuit();
        break;
    case GostopPageLeaveQuestion:
        if (button != 1) {
            hidePopup();
        } else if (room.inGame != 1) {
            // A reservation made earlier would otherwise send a second leave.
            room.leaveSent = 1;
            gsSendLeave();
            fw2d::popupGoTo(fw2d::mainPopup(), GostopPageReceivingServer);
        }
        break;
    case GostopPageReserveQuestion:
        // The hand in which the question was asked may be over by now; the shared code then leaves
        // at once instead of reserving.
        shared2d::roomAnswerReserveQuestion(button);
        break;
    case GostopPageNoRoom:
    case GostopPageRoomFull:
    case GostopPageConnectionEnded:
        hidePopup();
        shared2d::roomQuit();
        break;
    case GostopPageAlreadyReserved:
    case GostopPageSystem: hidePopup(); break;
    default: break;
    }
}

void gsRoomInput()
{
    GostopRoomContext& c = gostopRoomContext();
    // The helpers below use the popup and banner records without testing them, so this check must
    // stay ahead of them.
    if (!c.room || !c.layout || !c.popup || !c.banner)
        return;
    if (fw2d::screenSubStates().room != roomRunning || !fw2d::shell().appActive)
        return;
    GostopRoom& room = *c.room;
    fw2d::Popup& popup = fw2d::mainPopup();
    if (int button = fw2d::popupClick(popup)) {
        gsAnswerPage(popup.currentKey, button);
        return;
    }
    uint32_t& key = fw2d::lastKey();
    // A page is open but no button of it was clicked: the key is dropped and the table beneath
    // gets no input.
    if (!shared2d::roomNoPopupPage()) {
        key = 0;
        return;
    }
    // F5 is taken out before the chat line and the hand look at the key. The button is still
    // updated on that pass, as it stands first in the condition.
    const bool f5 = key == fw2d::vkF5;
    if (f5)
        key = 0;
    if (fw2d::buttonUpdate(room.captureButton) || f5)
        captureRoom();
    shared2d::roomChatLineKeys(room.chatLineOpen, room.chatEdit, room.chatText, sizeof room.chatText, room.playerCount,
                            room.ownSeat);
    if (fw2d::buttonUpdate(room.leaveButton))
        shared2d::roomAskToLeave();
    if (fw2d::buttonUpdate(room.lobbyButton))
        openGameLobby(room);
    // Capture, chat, leaving and the lobby window come before this and so keep working during a
    // decision; everything after it is held back.
    if (decisionInput(room))
        return;
    hintsButtons(room);
    declareButton(room);
    handKeys(room);
    floorChoiceKeys(room);
    fw2d::textViewUpdate(room.chatView);
    shared2d::roomChatSenderClick(room.chatView);
    // Last on purpose: it clears the press wherever it fell, so the buttons and the chat view must
    // have had their turn.
    leftPress(room);
}

void gsRoomCursor() { shared2d::roomCursorHook(); }

} // namespace gostop
