#include "testsupport/roomstage/poker_room_stage.h"

#include "framework2d/input/edit_box.h"
#include "framework2d/input/edit_subclass.h"
#include "framework2d/player/player_record.h"
#include "framework2d/shell/app.h"
#include "framework2d/shell/resources.h"
#include "framework2d/views/text_view.h"
#include "framework2d/widgets/widget_state.h"
#include "platform/encoding/cp949.h"
#include "platform/window/input_state.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "poker/hand/card_code.h"
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/asset_generator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace poker {
namespace {

// The depth the shell makes its back buffer with.
constexpr int32_t displayMode = 3;
constexpr int32_t frameWidth = fw2d::mainClientWidth;
constexpr int32_t frameHeight = fw2d::mainClientHeight;

// Each seat as the hand left it, by seat number. The own seat (1) has all
// seven cards, its seventh already slid open, so every frame draws the same;
// the others show each kind of bet label once, two of them on two lines.
struct SeatPlan {
    const char* nameUtf8;
    uint16_t cards;
    uint16_t playing;
    uint16_t lastAction;
    uint64_t callPart;
    uint64_t raisePart;
};

constexpr uint16_t ownSeat = 1;
constexpr uint16_t leadSeat = 3;

const SeatPlan seatPlans[maxSeats] = {
    {"김철수", 5, SeatPlaying, BetCall, 1200, 0},
    {"이영희", 7, SeatPlaying, BetDdadang, 2400, 4800},
    {"박민수", 6, SeatPlaying, BetMax, 1200, 9600},
    {"최지은", 7, SeatPlaying, BetPing, 0, 30},
    {"정대호", 6, SeatDied, BetDie, 0, 0},
    {"한수진", 5, SeatPlaying, BetCheck, 0, 0},
};

const char* const chatTextsUtf8[] = {
    "안녕하세요 한 판 부탁드립니다",
    "따당 받고 맥스 갑니다",
    "오늘 패가 정말 안 붙네요",
    "좋은 카드 나와라!",
    "삥만 치지 마세요 ㅋㅋ",
};

std::filesystem::path makeTempRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "poker-room-stage-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

} // namespace

PokerRoomStage::ApplicationFirst::ApplicationFirst() { plat::applicationInit(); }

PokerRoomStage::ProgramFolder::ProgramFolder()
    : root(makeTempRoot()), folder(root / "games" / "poker"), previous(std::filesystem::current_path())
{
    std::filesystem::create_directories(folder);
    if (!mkassets::generateAssets(folder, mkassets::programAssets("poker")).ok())
        throw std::runtime_error("cannot generate the placeholder assets");
    // The program's folder is the current folder, as the launcher starts it.
    std::filesystem::current_path(folder);
}

PokerRoomStage::ProgramFolder::~ProgramFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(root, ignored);
}

PokerRoomStage::PokerRoomStage(const PokerRoomConfig& config) : config_(&config)
{
    fw2d::widgetStateReset();
    fw2d::editSubclassState() = {};
    plat::inputState() = {};
    // A box means the set-up failed: the first one says why, and nobody is
    // there to answer it.
    earlierBoxes_ = plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& box) {
        if (failure_.empty())
            failure_ = plat::cp949ToUtf8(box.caption) + ": " + plat::cp949ToUtf8(box.text);
        return int(plat::IDOK);
    });
    setUp();
}

PokerRoomStage::~PokerRoomStage()
{
    fw2d::ShellState& s = fw2d::shell();
    if (PokerRoom* room = pokerRoomContext().room; room && room->chatEdit.window)
        fw2d::editDestroy(room->chatEdit);
    if (s.mainWindow && !s.destroyed)
        plat::destroyWindow(s.mainWindow);
    plat::processPendingMessages();
    fw2d::displayRelease();
    if (resourcesMade_)
        fw2d::resourcesFree();
    plat::setMessageBoxHandler(std::move(earlierBoxes_));
}

void PokerRoomStage::setUp()
{
    auto fail = [this](const char* what) {
        if (failure_.empty())
            failure_ = what;
    };
    fw2d::ShellState& s = fw2d::shell();
    s.profile = &profile_;
    if (!fw2d::createMainWindow(0, plat::SW_SHOWNORMAL, fw2d::mainWindowClass, frameWidth, frameHeight))
        return fail("the main window cannot be made");
    // Frames are drawn by the stage's user, never by the tick.
    plat::killTimer(s.mainWindow, fw2d::tickTimerId);
    if (!fw2d::displayInit(s.mainWindow, frameWidth, frameHeight, displayMode))
        return fail("the back buffer cannot be made");
    resourcesMade_ = true;
    if (!fw2d::resourcesInit())
        return fail("the start-up resources cannot be made");
    // A focused client: the buttons that work only then are drawn too.
    s.appActive = 1;
    s.screenState = config_->screenState;
    s.subStates.room = 3;

    pokerRoomContext().config = config_;
    if (!pokerRoomInit())
        return fail("the room cannot be set up");
    // The hand is running: the set-up's waiting page is gone.
    fw2d::popupShow(fw2d::mainPopup(), PokerPageNone);
    fillHand();
}

void PokerRoomStage::fillHand()
{
    PokerRoomContext& c = pokerRoomContext();
    PokerRoom& room = *c.room;
    const int32_t seats = config_->seatCount;

    std::vector<PokerCardCode> deck;
    for (int suit = 0; suit < suitCount; ++suit)
        for (int rank = 0; rank < rankCount; ++rank)
            deck.push_back(pokerCard(suit, rank));
    std::shuffle(deck.begin(), deck.end(), std::mt19937(11));
    std::size_t dealt = 0;

    for (int32_t n = 0; n < seats; ++n) {
        const SeatPlan& plan = seatPlans[n];
        PokerSeat& seat = room.seats[n];
        seat.seatNo = uint16_t(n);
        plat::cp949CopyField(seat.id, sizeof seat.id, "player" + std::to_string(n + 1));
        plat::cp949CopyField(seat.name, sizeof seat.name, plat::cp949(plan.nameUtf8));
        seat.money = 1234567 + uint64_t(n) * 987654;
        seat.startMoney = seat.money + 50000;
        seat.playing = plan.playing;
        seat.lastAction = plan.lastAction;
        seat.resultLabel[0] = '\0';
        seat.callPart = plan.callPart;
        seat.raisePart = plan.raisePart;
        seat.cardCount = plan.cards;
        for (int i = 0; i < plan.cards; ++i)
            seat.cards[i] = deck[dealt++];
        seat.level = uint16_t(3 + 4 * n);
        seat.sex = uint16_t(n % 2 ? 2 : fw2d::SexMale);
        seat.body = uint16_t(1 + n % 3);
        seat.face = uint16_t(101 + n % 3);
        seat.hair = uint16_t(101 + (n + 1) % 3);
        seat.clothes = uint16_t(100 * (1 + n % 5));
        seat.pants = 100;
        seat.accessory = 0;
    }
    room.ownSeat = ownSeat;
    room.leadSeat = leadSeat;
    room.firstSeat = 0;
    room.playerCount = seats;
    room.gameRunning = 1;
    room.inGame = 1;
    room.gameSeen = 1;
    room.openPhase = 2;
    room.revealStarted = 1;
    room.revealStep = 25;  // past the slide's last step
    room.ante = 100;
    room.pot = 98765432;   // 9,876,543,200 won
    room.callAmount = 4800;

    PokerBetOffer& offer = *c.offer;
    offer.active = 1;
    offer.seat = ownSeat;
    offer.allowed[BetCall] = 1;
    offer.allowed[BetDdadang] = 1;
    offer.allowed[BetMax] = 1;

    if (fw2d::PlayerRecord* me = fw2d::playerRecord()) {
        const PokerSeat& own = room.seats[ownSeat];
        std::snprintf(me->userId, sizeof me->userId, "%s", own.id);
        std::snprintf(me->name, sizeof me->name, "%s", own.name);
        me->level = own.level;
        me->channelIndex = 2;
        me->subChannelIndex = 1;
        me->roomNumber = 4;
        fw2d::playerSetMoney(*me, own.money);
    }

    // More chat than the pane shows, with the guild tags and level icons of
    // the room's chat; the pointer rests on it, so a line is highlighted.
    fw2d::TextView& chat = room.chatView;
    const std::string guild = plat::cp949("[포커왕]");
    const std::string separator = " : ";
    for (int line = 0; line < 40; ++line) {
        const PokerSeat& from = room.seats[line % seats];
        const std::string text = separator + plat::cp949(chatTextsUtf8[line % std::size(chatTextsUtf8)]);
        fw2d::textViewAddNamedLine(chat, from.id, 48, 48, 160, line % 3 ? "" : guild.c_str(), 150, 150, 150,
                                   text.c_str(), 0, 0, 36, from.level);
        if (line % 10 == 9)
            fw2d::textViewAddLine(chat, plat::cp949("player5 님이 나가기 예약을 하셨습니다.").c_str(), 255, 255, 0);
    }
    // A room with a panel beside the table shows the hand's lines there.
    if (room.infoPanel.capacity > 0)
        for (int line = 0; line < 12; ++line)
            fw2d::textViewAddLine(room.infoPanel, plat::cp949("3구 받고 4구 따당, 5구 콜").c_str(), 255, 255, 255);
    fw2d::MouseState& mouse = fw2d::mainMouse();
    mouse.x = 640;
    mouse.y = 470;

    // The chat line is open with a half-typed text, read from the EDIT each frame.
    const std::string typed = plat::cp949("다들 행운을 빕니다");
    room.chatting = 1;
    if (room.chatEdit.window)
        fw2d::editSetText(room.chatEdit, typed.c_str());
    else
        plat::cp949CopyField(room.chatInput, sizeof room.chatInput, typed);
}

} // namespace poker
