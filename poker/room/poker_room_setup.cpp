/*
 * Builds a poker room from nothing and holds the resets that return its parts to an idle state.
 * pokerRoomInit rewinds the pools, takes the records from the screen pool, loads the assets, sets
 * up the panes, fills in the start values and creates the chat line; popup pages and input hooks
 * come last, when what they use exists. A failing step shows its box and ends the build with 0.
 * The configuration must already be set in the context.
 */
#include "poker/room/poker_room.h"

#include "framework2d/gfx/pixels.h"
#include "framework2d/input/edit_subclass.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/window/window.h"
#include "poker/room/poker_draw.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room_assets.h"
#include "shared2d/room/room_functions.h"

#include <cstring>

namespace poker {
namespace {

// A text pane of the room: where it lies, its scroll bar and its line count.
struct PaneSpec {
    shared2d::RoomRect rect;
    shared2d::RoomRect scrollRect;
};

constexpr PaneSpec chatPane{{550, 382, 759, 539}, {758, 378, 773, 533}};
constexpr PaneSpec infoPane{{12, 382, 209, 539}, {207, 379, 222, 533}};
constexpr int32_t paneSpacing = 5;
constexpr int32_t paneScrollFrame = 9;
constexpr int32_t paneIconX = 532;
constexpr int32_t paneIconOffset = -2;
constexpr int32_t infoPanelLines = 200;
constexpr int32_t chatEditX = pokerChatEditX;
constexpr int32_t chatEditY = pokerChatEditY;
constexpr int32_t chatEditWidth = pokerChatEditRight - pokerChatEditX;
constexpr int32_t chatEditHeight = 12;

void memoryBox()
{
    fw2d::errorBox(plat::cp949("메모리").c_str(), "%s", plat::cp949("작업용 메모리가 모자랍니다.").c_str());
}

void dataBox()
{
    fw2d::errorBox(plat::cp949("에러").c_str(), "%s", plat::cp949("데이터가 잘못됐습니다.").c_str());
}

} // namespace

int pokerRoomAddPages(fw2d::Popup& popup)
{
    return shared2d::roomAddPages(popup, "포커 게임 정보를 받고 있습니다.", "포커 게임에서 나가시겠습니까?");
}

namespace {

// The chat pane and the info panel are set up alike and fail with the same
// boxes.
int paneInit(fw2d::TextView& view, const PaneSpec& pane, int32_t lines)
{
    // The view lies in pool memory that may hold old bytes, so it is reset before its first field
    // is set.
    fw2d::textViewReset(view);
    view.mouse = &fw2d::mainMouse();
    const shared2d::RoomRect& r = pane.rect;
    if (!fw2d::textViewInit(view, lines, r.left, r.top, r.right, r.bottom, fw2d::appFonts().normal12, paneSpacing,
                            fw2d::workPools().screen,
                            fw2d::TextViewNamed | fw2d::TextViewScroll | fw2d::TextViewIcons)) {
        memoryBox();
        return 0;
    }
    const shared2d::RoomRect& b = pane.scrollRect;
    if (!fw2d::textViewAttachScrollBar(view, b.left, b.top, b.right, b.bottom, &fw2d::appResources().winButton,
                                       paneScrollFrame, fw2d::packRgb16(28, 56, 28)) ||
        !fw2d::textViewAttachIcons(view, &fw2d::playerContext().levelBadges, 0, paneIconX, paneIconOffset)) {
        dataBox();
        return 0;
    }
    return 1;
}

int panesInit(PokerRoom& room, const PokerRoomConfig& config)
{
    if (!paneInit(room.chatView, chatPane, config.chatLines))
        return 0;
    // A room without an info panel succeeds here with the view left as pokerRoomTakeRecords reset
    // it.
    return !config.hasInfoPanel || paneInit(room.infoPanel, infoPane, infoPanelLines);
}

void chatEditInit(PokerRoom& room)
{
    fw2d::ShellState& s = fw2d::shell();
    // Without a main window the room goes on without an EDIT; chatEdit then keeps its empty state,
    // and users of its window test for null.
    if (!s.mainWindow)
        return;
    fw2d::editCreateSubclassed(room.chatEdit, s.mainWindow, s.instance, chatEditX, chatEditY, chatEditWidth,
                               chatEditHeight, 0, fw2d::EditMainWindow);
    fw2d::editSetFont(room.chatEdit, plat::FontSpec{"굴림체", 12, 500});
    if (room.chatEdit.window)
        plat::setFocus(room.chatEdit.window);
}

} // namespace

int pokerRoomTakeRecords(fw2d::WorkPool& pool)
{
    PokerRoomContext& c = pokerRoomContext();
    c.room = fw2d::poolAllocArray<PokerRoom>(pool, 1);
    c.layout = fw2d::poolAllocArray<PokerLayout>(pool, 1);
    c.deal = fw2d::poolAllocArray<PokerDealAnimation>(pool, 1);
    c.timer = fw2d::poolAllocArray<PokerTurnTimer>(pool, 1);
    c.offer = fw2d::poolAllocArray<PokerBetOffer>(pool, 1);
    c.result = fw2d::poolAllocArray<PokerResultBox>(pool, 1);
    // One missing record fails the whole set, because pokerRoomModelInit and the resets use most
    // of them without checking.
    if (!(c.room && c.layout && c.deal && c.timer && c.offer && c.result))
        return 0;
    // The pool is rewound, not cleared: the record may hold an earlier
    // screen's bytes. The EDIT must read as never created, and the generic
    // room functions must see this room, before any later step can fail and
    // end the client through roomQuit (which destroys the EDIT).
    c.room->chatEdit = fw2d::EditBox{};
    c.room->chatInput[0] = '\0';
    fw2d::textViewReset(c.room->infoPanel);
    pokerRoomBind();
    return 1;
}

// Gives the records their start values and may run only after pokerRoomTakeRecords has succeeded.
// It leaves the pictures, buttons, sounds and text panes alone, so it can follow their loading.
void pokerRoomModelInit()
{
    PokerRoomContext& c = pokerRoomContext();
    PokerRoom& room = *c.room;
    room.chatting = 0;
    room.exitReserved = 0;
    room.gamesStarted = 0;
    room.reserveAskedIn = 0;
    room.revealStarted = 0;
    room.revealStep = 0;
    cardStrengthTableBuild(c.strength);
    c.ownHand.bestCount = 0;
    room.leaveSent = 0;
    room.ownTimeouts = 0;
    room.voteRunning = 0;
    room.gameSeen = 0;
    room.myTurnPending = 0;
    // The deck position must be set before pokerDealAnimReset, which copies it as the animation's
    // starting point.
    room.deckX = 255;
    room.deckY = 237;
    room.handBox = shared2d::RoomRect{423, 486, 514, 498};
    pokerDealAnimReset();
    pokerSeatsReset();
    pokerRoomLayout();
    shared2d::turnTimerReset(*c.timer);
    pokerBetOfferReset();
    pokerResultBoxLayout();
    c.soundLog.clear();
    pokerRoomBind();
}

int pokerRoomInit()
{
    fw2d::WorkPools& pools = fw2d::workPools();
    // From here on the context's record pointers refer to memory that will be handed out again;
    // they are valid only once pokerRoomTakeRecords has replaced them.
    fw2d::poolReset(pools.screen);
    fw2d::poolReset(pools.image);
    if (!pokerRoomTakeRecords(pools.screen)) {
        memoryBox();
        return 0;
    }
    const PokerRoomConfig& config = *pokerRoomContext().config;
    PokerRoom& room = *pokerRoomContext().room;
    if (!pokerRoomLoadAssets(room, config))
        return 0;
    if (!panesInit(room, config))
        return 0;
    pokerRoomModelInit();
    chatEditInit(room);

    fw2d::Popup& popup = fw2d::mainPopup();
    fw2d::popupResetPages(popup);
    pokerRoomAddPages(popup);
    pokerRoomSetUpPictures(room);

    // pokerRoomInput does nothing until this value is set.
    fw2d::screenSubStates().room = 3;
    fw2d::popupShow(popup, PokerPageReceivingGame);
    // The hooks replace those of the previous screen, and the mouse is reset after them so that a
    // click made there does not act in this room.
    fw2d::setClickHook(pokerRoomInput);
    fw2d::setMoveHook(shared2d::roomMouseMoveHook);
    fw2d::setCloseHook(shared2d::roomCloseHook);
    fw2d::setMessageHook(shared2d::roomCursorHook);
    fw2d::inputReset(fw2d::mainMouse());
    shared2d::RoomWindowLinks& w = shared2d::roomWindows();
    w.expelOffer = 0;
    w.privateChatOffer = 1;
    return 1;
}

// Empties the table: no own seat, no game, no pot and no players. It does not touch the deal
// animation or the bet offer, which have resets of their own.
void pokerSeatsReset()
{
    PokerRoom& room = *pokerRoomContext().room;
    room.ownSeat = noSeat;
    room.leadSeat = noSeat;
    room.playerCount = 0;
    room.pot = 0;
    room.callAmount = 0;
    room.gameRunning = 0;
    room.openPhase = 0;
    room.inGame = 0;
    // Runs over the whole seat array, not just the configured seat count, so the five-seat room
    // leaves no seat unset.
    for (PokerSeat& seat : room.seats) {
        // pokerSeatOccupied tests this field, so noSeat is what makes the seat empty.
        seat.seatNo = noSeat;
        seat.money = 0;
        seat.id[0] = '\0';
        seat.cardCount = 0;
        seat.playing = SeatOut;
        // Only the first card is overwritten; the others keep their old values, and cardCount 0
        // says that none is held.
        seat.cards[0] = hiddenCard;
    }
}

void pokerDealAnimReset()
{
    PokerRoomContext& c = pokerRoomContext();
    PokerDealAnimation& d = *c.deal;
    d.active = 0;
    d.orderCount = 0;
    d.passes = 0;
    d.current = 0;
    d.pass = 0;
    d.step = 0;
    d.steps = 0;
    // Starts at the deck, or at 0 if there is no room record yet.
    d.x = c.room ? c.room->deckX : 0;
    d.y = c.room ? c.room->deckY : 0;
}

// Closes the betting. Clearing allowed would not be enough, since betInput tests die without
// looking at it; active and seat are what stop it.
void pokerBetOfferReset()
{
    PokerBetOffer& o = *pokerRoomContext().offer;
    o.active = 0;
    o.seat = noSeat;
    std::memset(o.allowed, 0, sizeof o.allowed);
}

void pokerResultBoxLayout()
{
    PokerResultBox& b = *pokerRoomContext().result;
    b.shown = 0;
    b.box = shared2d::RoomRect{190, 155, 593, 380};
    const int32_t l = b.box.left;
    const int32_t t = b.box.top;
    b.titleBox = shared2d::RoomRect{l + 9, t + 12, l + 396, t + 27};
    // The boxes are 70 wide but only 30 apart, so neighbours overlap by 40 and the cards appear
    // fanned. With l = 190, box 0 spans x 300 to 370 and box 6 spans 480 to 550, inside the right
    // edge at 593.
    for (int32_t i = 0; i < seatCards; ++i)
        b.cardBoxes[i] = shared2d::RoomRect{l + 110 + 30 * i, t + 34, l + 180 + 30 * i, t + 129};
    const int32_t rows = pokerRoomContext().config->resultRows;
    // Rows are 11 high at a distance of 15. With t = 155, row 0 spans y 288 to 299 and row 5, the
    // last in the six-seat room, 363 to 374, just above the bottom edge at 380; a seventh row
    // would not fit.
    for (int32_t r = 0; r < rows; ++r)
        b.rowBoxes[r] = shared2d::RoomRect{l + 29, t + 133 + 15 * r, l + 379, t + 144 + 15 * r};
    b.avatarBox = shared2d::RoomRect{l + 32, t + 42, l + 86, t + 106};
}

} // namespace poker
