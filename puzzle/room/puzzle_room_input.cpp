// The room's click and key hook: the shown page's answer, or the room's
// buttons, the game keys, the chat line and clicks on the seats.
#include "framework2d/capture/capture_screen.h"
#include "framework2d/gfx/display.h"
#include "framework2d/lobby/lobby_list_updates.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/game_lobby_window.h"
#include "framework2d/windows/window_records.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "shared2d/room/room_functions.h"
#include "puzzle/draw/board_draw.h"
#include "puzzle/game/game_tick.h"
#include "puzzle/game/items.h"
#include "puzzle/game/room_events.h"
#include "puzzle/protocol/puzzle_messages.h"
#include "puzzle/room/puzzle_room.h"

#include <cstring>

namespace puzzle {
namespace {

PuzzleRoomContext& ctx() { return puzzleRoomContext(); }
PuzzleScreen& screen() { return *ctx().screen; }

bool ownSeated(const PuzzleRoom& r) { return hasOwnSeat(r) && seatOccupied(r, r.ownSeat); }
// Without an own seat this reads as watching, so callers may compare the state without first
// checking the seat index.
uint16_t ownState(const PuzzleRoom& r) { return hasOwnSeat(r) ? r.seats[r.ownSeat].state : uint16_t(SeatWatching); }

void hidePopup() { fw2d::popupShow(fw2d::mainPopup(), PuzzlePageNone); }

void captureRoom()
{
    const fw2d::PlayerRecord* me = fw2d::playerRecord();
    const fw2d::BackBuffer& back = fw2d::display().back;
    if (me)
        fw2d::captureScreen(&fw2d::workPools().capture, back.pixels, back.width, back.height, me->userId,
                            ctx().variant->boardFile);
}

// Step 3: the master switches item play between games.
void itemPlayButtons(PuzzleRoom& r)
{
    // A click only sends the wish. itemPlay changes when the server's MsgPuzzleItemMode arrives,
    // and until then the same button stays the active one.
    if (!hasOwnSeat(r) || r.ownSeat != r.masterSeat || r.gameRunning)
        return;
    if (r.itemPlay == 0 && fw2d::buttonUpdate(screen().itemOnButton))
        puzzleSendValue(MsgPuzzleItemModeSet, 1);
    else if (r.itemPlay == 1 && fw2d::buttonUpdate(screen().itemOffButton))
        puzzleSendValue(MsgPuzzleItemModeSet, 0);
}

// Step 4: practice on the own board while the others play.
void practiceButton(PuzzleRoom& r)
{
    const uint16_t state = ownState(r);
    // Practice needs a running game in which the own seat is taken but neither playing nor already
    // practising, and no end countdown.
    if (!r.gameRunning || !ownSeated(r) || state == SeatPlaying || state == SeatPractice || r.endCountdown)
        return;
    if (fw2d::buttonUpdate(screen().practiceButton))
        startPractice(ctx().game);
}

// Step 5: start and teams between games.
void startAndTeamButtons(PuzzleRoom& r)
{
    if (r.gameRunning || !ownSeated(r) || ownState(r) == SeatPlaying)
        return;
    // canStartGame comes first, so the start button is not even updated while a start is not
    // allowed.
    if (canStartGame(r) && fw2d::buttonUpdate(screen().startButton)) {
        r.endCountdown = 0;
        puzzleSendHeaderOnly(MsgPuzzleStartRequest);
    }
    const TeamNumber own = r.seats[r.ownSeat].team;
    // The own team's button is skipped, so choosing the current team sends nothing. The team
    // itself is not changed here.
    for (TeamNumber t = 0; t < teamCount; ++t)
        if (t != own && fw2d::buttonUpdate(screen().teamButtons[t]))
            puzzleSendValue(MsgPuzzleTeamSelect, t);
}

// Movement keys: the piece while it falls on the own board.
bool movementKey(PuzzleRoom& r, uint32_t key)
{
    PuzzleGame& g = ctx().game;
    const uint16_t state = ownState(r);
    // A piece obeys keys only while it falls and no swap is pending. The keys below return true
    // even when not live, so that gameKeys clears them and they cannot act later.
    const bool live = r.gameRunning && (state == SeatPlaying || state == SeatPractice) &&
                      r.resolvePhase == PhaseFalling && r.swapTarget == noSwapTarget;
    const bool reversed = r.reverseTurns > 0;
    switch (key) {
    case plat::VK_UP:
        if (live && g.rules->turnPiece(g))
            g.host->redrawOwnBoard();
        return true;
    case plat::VK_DOWN:
        if (live) {
            // A piece that cannot move down any further lands at once, so the redraw is due in
            // both cases.
            if (!g.rules->movePieceDown(g))
                g.rules->landPiece(g);
            g.host->redrawOwnBoard();
        }
        return true;
    case plat::VK_LEFT:
    case plat::VK_RIGHT:
        if (live) {
            // An active reversal flips the direction: with reverseTurns at 2, VK_LEFT gives true
            // != true, which is false, so the piece moves right.
            const bool left = (key == plat::VK_LEFT) != reversed;
            if (left ? g.rules->movePieceLeft(g) : g.rules->movePieceRight(g))
                g.host->redrawOwnBoard();
        }
        return true;
    case plat::VK_SPACE:
        if (live) {
            g.rules->landPiece(g);
            g.host->redrawOwnBoard();
            g.host->playSound(SoundSpace);
        }
        return true;
    default:
        return false;
    }
}

// The seat an item key names (by seat number, not by place), or -1.
int32_t itemKeySeat(uint32_t key)
{
    struct Row {
        uint32_t keys[3];
    };
    // The row index is the seat number counted from 0, so '3', numpad 3 and VK_PRIOR all return 2.
    static constexpr Row rows[seatCount] = {
        {{'1', plat::VK_NUMPAD0 + 1, plat::VK_INSERT}}, {{'2', plat::VK_NUMPAD0 + 2, plat::VK_HOME}},
        {{'3', plat::VK_NUMPAD0 + 3, plat::VK_PRIOR}},  {{'4', plat::VK_NUMPAD0 + 4, plat::VK_DELETE}},
        {{'5', plat::VK_NUMPAD0 + 5, plat::VK_END}},    {{'6', plat::VK_NUMPAD0 + 6, plat::VK_NEXT}},
    };
    for (int32_t seat = 0; seat < seatCount; ++seat)
        for (uint32_t k : rows[seat].keys)
            if (k == key)
                return seat;
    return -1;
}

// Item keys: only while the own seat plays (not in practice).
bool itemKey(PuzzleRoom& r, uint32_t key)
{
    PuzzleGame& g = ctx().game;
    const bool live = r.gameRunning && ownState(r) == SeatPlaying;
    // This key throws away the first item instead of using it, and is taken even when there is
    // nothing to discard.
    if (key == plat::VK_HANGUL) {
        if (live && r.itemPlay && ownSeated(r) && r.itemSlots[0] != freeItemSlot)
            discardFirstItem(g);
        return true;
    }
    // VK_HANJA aims at the own seat. Without an own seat, live is false, so the number is not
    // used.
    const int32_t seat = key == plat::VK_HANJA ? int32_t(r.ownSeat) : itemKeySeat(key);
    if (seat < 0)
        return false;
    if (live && r.swapTarget == noSwapTarget)
        useItem(g, uint16_t(seat));
    return true;
}

// Step 7: each game key is cleared when seen, whether or not it acts.
void gameKeys(PuzzleRoom& r)
{
    uint32_t& key = fw2d::lastKey();
    // While the chat line is open the key is left in place, because chatKeys still has to see
    // Enter and Esc.
    if (r.chatActive || r.endCountdown || key == 0)
        return;
    // A key that neither function knows also stays for chatKeys.
    if (movementKey(r, key) || itemKey(r, key))
        key = 0;
}

// Steps 8 and 9: Esc closes the chat line; Enter opens it or sends it.
void chatKeys(PuzzleRoom& r)
{
    uint32_t& key = fw2d::lastKey();
    PuzzleScreen& s = screen();
    // Clearing the key here also makes the Enter test below fail, so one key press takes only one
    // of the two paths.
    if (key == plat::VK_ESCAPE) {
        key = 0;
        if (r.chatActive) {
            r.chatActive = 0;
            fw2d::editHide(s.chatBox);
            r.fullRedraw = 1;
        }
    }
    if (key != plat::VK_RETURN)
        return;
    key = 0;
    r.fullRedraw = 1;
    if (!r.chatActive) {
        r.chatActive = 1;
        if (s.chatBox.window) {
            plat::showWindow(s.chatBox.window, plat::SW_SHOW);
            plat::setFocus(s.chatBox.window);
        }
        return;
    }
    fw2d::editGetText(s.chatBox, r.chatText, sizeof r.chatText);
    // With fewer than two players the text is dropped unsent, yet the line is still emptied and
    // closed below.
    if (r.chatText[0] && r.playerCount >= 2)
        puzzleSendChatLine(r.chatText);
    r.chatText[0] = '\0';
    fw2d::editSetText(s.chatBox, "");
    r.chatActive = 0;
}

void openGameLobby(const PuzzleRoom& r)
{
    fw2d::gameLobbyOpen();
    // The count is handed over once at opening, and only if the window really exists.
    if (fw2d::GameLobbyWindow* g = fw2d::gameLobbyWindow())
        g->playerCount = int32_t(r.playerCount);
}

// Step 13: a press on a seat throws the first item at it during the own
// game, else asks for the player's information.
void seatClick(PuzzleRoom& r)
{
    fw2d::MouseState& mouse = fw2d::mainMouse();
    if (mouse.leftEvent != fw2d::MouseDown || !hasOwnSeat(r))
        return;
    // The press is used up here even when it hits no seat.
    mouse.leftEvent = fw2d::MouseNoEvent;
    const PuzzleLayout& l = *ctx().layout;
    const int32_t x = mouse.lastLeftX;
    const int32_t y = mouse.lastLeftY;
    const bool throwing = r.gameRunning && ownState(r) == SeatPlaying;
    for (int32_t k = 0; k < seatCount; ++k) {
        // k is the place on the screen and seat the server's number for it: the layout is indexed
        // by k, the room's seats by seat.
        const uint16_t seat = uint16_t(seatInScreenSlot(r, k));
        if (!seatOccupied(r, seat))
            continue;
        if (throwing) {
            // The target runs from the panel's top left corner to the board's bottom right, so a
            // throw may land on either.
            const PuzzleRect area{l.seatPanel[k].left, l.seatPanel[k].top, l.boardRect[k].right,
                                  l.boardRect[k].bottom};
            if (rectContains(area, x, y)) {
                if (r.swapTarget == noSwapTarget)
                    useItem(ctx().game, seat);
                // A hit ends the search even when a pending swap blocks the item.
                return;
            }
            continue;
        }
        if (rectContains(l.seatPanel[k], x, y)) {
            const PuzzleSeat& s = r.seats[seat];
            shared2d::roomRequestUserInfo(s.id, 1, seat, s.level, seat);
            return;
        }
    }
}

// The room does not close here. It ends when the server reports the own seat's leave, and if the
// wait page times out first, puzzleRoomMessages shows PuzzlePageNoAnswer.
void leaveNow(PuzzleRoom& r)
{
    // A reservation made earlier must not send a second leave.
    r.leaveSent = 1;
    puzzleSendHeaderOnly(MsgPuzzleLeave);
    fw2d::popupShow(fw2d::mainPopup(), PuzzlePageReceivingServer);
}

} // namespace

void puzzleAnswerPopup(uint32_t page, int button)
{
    PuzzleRoom& r = puzzleRoom();
    switch (page) {
    case PuzzlePageNoAnswer:
        hidePopup();
        // The disconnect is sent before roomQuit ends the room.
        fw2d::sendLobbyDisconnect();
        shared2d::roomQuit();
        break;
    case PuzzlePageLeaveQuestion:
        if (button != 1) {
            hidePopup();
        } else if (r.ownGameActive == 0) {
            leaveNow(r);
        }
        break;
    case PuzzlePageReserveQuestion: {
        // Remembered to notice whether the answer really changed the reservation; a refusal needs
        // no full redraw.
        const uint16_t reservedBefore = r.exitReserved;
        shared2d::roomAnswerReserveQuestion(button);
        // The own chat line of the reservation shows with the next frame.
        if (r.exitReserved != reservedBefore)
            r.fullRedraw = 1;
        break;
    }
    case PuzzlePageNoRoom:
    case PuzzlePageRoomFull:
    case PuzzlePageConnectionEnded:
        hidePopup();
        shared2d::roomQuit();
        break;
    case PuzzlePageAlreadyReserved:
    case PuzzlePageSystem:
        hidePopup();
        break;
    case PuzzlePageExpelVote:
        hidePopup();
        // Button 1 votes yes; any other button counts as 0.
        puzzleSendValue(MsgPuzzleExpelVote, button == 1 ? 1 : 0);
        break;
    // The wait pages end up here, as messages or time-outs move them on, not an answer.
    default:
        break;
    }
}

void puzzleRoomCloseHook() { shared2d::roomCloseHook(); }

void puzzleRoomInput()
{
    PuzzleRoomContext& c = ctx();
    // The helpers below dereference these records unchecked, so the hook must leave before they
    // are taken.
    if (!c.room || !c.screen || !c.layout)
        return;
    if (!puzzleRoomRuns() || !fw2d::shell().appActive)
        return;
    PuzzleRoom& r = *c.room;
    PuzzleScreen& s = *c.screen;
    fw2d::Popup& popup = fw2d::mainPopup();
    if (int button = fw2d::popupClick(popup)) {
        // The click that answers a page goes no further, so it cannot also press a room button
        // underneath.
        puzzleAnswerPopup(popup.currentKey, button);
        return;
    }
    if (popupPageShown()) {
        // A key pressed under a page is dropped, otherwise it would act on the board once the page
        // closes.
        fw2d::lastKey() = 0;
        return;
    }
    if (fw2d::buttonUpdate(s.captureButton))
        captureRoom();
    itemPlayButtons(r);
    practiceButton(r);
    startAndTeamButtons(r);
    uint32_t& key = fw2d::lastKey();
    if (key == fw2d::vkF5) {
        key = 0;
        captureRoom();
    }
    // The game keys go first, but they leave Enter and Esc alone, and chatKeys opens or closes the
    // line only afterwards. An Enter that opens the chat thus affects game keys from the next call
    // on.
    gameKeys(r);
    chatKeys(r);
    if (fw2d::buttonUpdate(s.leaveButton))
        shared2d::roomAskToLeave();
    if (fw2d::buttonUpdate(s.gameLobbyButton))
        openGameLobby(r);
    fw2d::textViewUpdate(s.chatView);
    shared2d::roomChatSenderClick(s.chatView);
    // Runs last because it clears whatever left press is still waiting.
    seatClick(r);
}

} // namespace puzzle
