// The room input and the turn timer: the countdown and the default answers,
// bets by button and key with their exact bytes, the open-card choice, the
// peek, leaving and reserving a leave, and the user information of a seat.
// Input arrives as the window procedure hands it on: a button message or a
// key press, then the click hook.
#include "room_fixture.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/windows/window_records.h"
#include "platform/window/virtual_keys.h"
#include "poker/room/poker_room_input.h"

#include <functional>

namespace poker::testing {
namespace {

constexpr shared2d::RoomRect buttonRects[9] = {
    {700, 10, 760, 30},   {700, 40, 760, 60},   {560, 300, 600, 320}, {610, 300, 650, 320}, {660, 300, 700, 320},
    {560, 330, 600, 350}, {610, 330, 650, 350}, {660, 330, 700, 350}, {700, 70, 760, 90},
};

class RoomInputTest : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        shell->appActive = 1;
        for (int i = 0; i < 9; ++i) {
            const shared2d::RoomRect& r = buttonRects[i];
            ASSERT_EQ(fw2d::buttonInit(room().buttons[i], 0, r.left, r.top, r.right, r.bottom, r.left, r.top,
                                       &room().gameSprites, 0, nullptr, nullptr, &shell->mainMouse),
                      1);
        }
        popup().currentKey = PokerPageNone;
        sit(0, "tester");
        sit(2, "alice");
        room().ownSeat = 0;
        room().leadSeat = 2;
        room().playerCount = 2;
        room().gameRunning = 1;
        room().inGame = 1;
    }

    void sit(int s, const char* id)
    {
        seat(s).seatNo = uint16_t(s);
        std::strcpy(seat(s).id, id);
        seat(s).playing = SeatPlaying;
        seat(s).level = uint16_t(10 + s);
    }
    void offerTurn(std::initializer_list<int> allowed)
    {
        offer().active = 1;
        offer().seat = 0;
        std::memset(offer().allowed, 0, sizeof offer().allowed);
        for (int a : allowed)
            offer().allowed[a] = 1;
    }
    void key(uint32_t vk)
    {
        shell->mainMouse.key = vk;
        pokerRoomInput();
    }
    void click(int x, int y)
    {
        fw2d::mouseLeftEvent(shell->mainMouse, fw2d::MouseDown, plat::makeLParam(x, y));
        pokerRoomInput();
        fw2d::mouseLeftEvent(shell->mainMouse, fw2d::MouseUp, plat::makeLParam(x, y));
        pokerRoomInput();
    }
    void rightClick(int x, int y)
    {
        fw2d::mouseRightEvent(shell->mainMouse, fw2d::MouseDown, plat::makeLParam(x, y));
        pokerRoomInput();
    }
    void clickButton(int i) { click(buttonRects[i].left + 3, buttonRects[i].top + 3); }
    void clickRect(const shared2d::RoomRect& r) { click(r.left + 2, r.top + 2); }
    void at(uint32_t ms)
    {
        clock.set(timer().startTime + ms);
        pokerTurnTimerTick();
    }
    // Length, code and the one value of an outgoing message (the first two
    // bytes are the scrambler's own).
    static std::vector<uint8_t> oneValue(uint16_t code, uint16_t value)
    {
        return {8, 0, uint8_t(code), uint8_t(code >> 8), uint8_t(value), uint8_t(value >> 8)};
    }
    static std::vector<uint8_t> body(const SentMessage& m) { return {m.bytes.begin() + 2, m.bytes.end()}; }
    // What the room sent since the last clearSent (the channel keeps it all:
    // the scrambler's counter runs from the first byte).
    size_t mark = 0;
    void clearSent() { mark = RoomTest::sent().size(); }
    std::vector<SentMessage> sent() const
    {
        std::vector<SentMessage> all = RoomTest::sent();
        return {all.begin() + long(mark), all.end()};
    }
    size_t count(uint16_t code) const
    {
        size_t n = 0;
        for (const SentMessage& m : sent())
            n += m.code == code;
        return n;
    }
};

TEST_F(RoomInputTest, BettingCountdownRunsFiveToOneThenTheOwnSeatDies)
{
    offerTurn({BetCheck});
    shared2d::turnTimerStart(timer(), TimerBetting);
    at(14999);
    EXPECT_FALSE(chatHas("초 내에"));
    at(15000);
    at(15900);
    EXPECT_TRUE(chatHas("5초 내에 베팅을 하세요"));
    at(19000);
    EXPECT_TRUE(chatHas("1초 내에 베팅을 하세요"));
    // One line and one alarm for each of seconds 15 and 19.
    EXPECT_EQ(chat().size(), 2u);
    EXPECT_EQ(context->soundLog.events(), (std::vector<int>{SoundAlarm, SoundAlarm}));
    EXPECT_TRUE(sent().empty());
    at(20000);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(body(sent()[0]), oneValue(MsgPokerBet, BetDie));
    EXPECT_EQ(offer().active, 0);
    EXPECT_EQ(timer().kind, TimerOff);
}

TEST_F(RoomInputTest, OpenCardCountdownAndTheFirstCardChosenAtTimeOut)
{
    seat(0).cardCount = 3;
    shared2d::turnTimerStart(timer(), TimerOpenCard);
    at(16000);
    EXPECT_TRUE(chatHas("4초 내에 카드를 선택 하세요"));
    at(20000);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(body(sent()[0]), oneValue(MsgPokerChooseOpenCard, 0));
    EXPECT_EQ(room().openPhase, 1);
    EXPECT_EQ(timer().kind, TimerOff);
}

TEST_F(RoomInputTest, ATimeOutWithoutAnOfferOnlyStopsTheTimer)
{
    shared2d::turnTimerStart(timer(), TimerBetting);
    at(25000);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(timer().kind, TimerOff);
}

TEST_F(RoomInputTest, TwoDefaultDiesAsLeadSeatLeaveTheRoomOnceEvenAfterAReservation)
{
    room().leadSeat = 0;
    room().exitReserved = 1;
    for (int round = 0; round < 2; ++round) {
        offerTurn({});
        shared2d::turnTimerStart(timer(), TimerBetting);
        at(20000);
    }
    EXPECT_EQ(count(MsgPokerBet), 2u);
    EXPECT_EQ(count(MsgPokerLeave), 1u);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageReceivingServer));
    EXPECT_EQ(room().ownTimeouts, 0);
    // The reservation finds the leave already sent when the game ends.
    room().inGame = 0;
    shared2d::roomLeaveIfReserved();
    EXPECT_EQ(count(MsgPokerLeave), 1u);
}

TEST_F(RoomInputTest, DefaultDiesWhileNotTheLeadSeatDoNotCount)
{
    for (int round = 0; round < 3; ++round) {
        offerTurn({});
        shared2d::turnTimerStart(timer(), TimerBetting);
        at(20000);
    }
    EXPECT_EQ(count(MsgPokerBet), 3u);
    EXPECT_EQ(count(MsgPokerLeave), 0u);
    EXPECT_EQ(room().ownTimeouts, 0);
}

struct BetCase {
    uint16_t action;
    int button;
    uint32_t key;
};

TEST_F(RoomInputTest, EachBetButtonAndKeySendsItsBet)
{
    const BetCase cases[] = {
        {BetDie, 2, plat::VK_INSERT}, {BetCheck, 3, plat::VK_HOME}, {BetCall, 5, plat::VK_PRIOR},
        {BetPing, 4, plat::VK_DELETE}, {BetDdadang, 6, plat::VK_END}, {BetMax, 7, plat::VK_NEXT},
    };
    room().ownTimeouts = 1;
    for (const BetCase& c : cases) {
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "action " << c.action << (byKey ? " key" : " button"));
            clearSent();
            offerTurn({BetCheck, BetCall, BetPing, BetDdadang, BetMax});
            if (byKey)
                key(c.key);
            else
                clickButton(c.button);
            ASSERT_EQ(sent().size(), 1u);
            EXPECT_EQ(body(sent()[0]), oneValue(MsgPokerBet, c.action));
            EXPECT_EQ(offer().active, 0);
            EXPECT_EQ(room().ownTimeouts, 0);
            EXPECT_EQ(shell->mainMouse.key, 0u);
        }
    }
}

TEST_F(RoomInputTest, BetsFollowTheOfferAndTheChatLine)
{
    // Insert dies even when the offer's die flag is 0; Home is not allowed.
    offerTurn({BetCall});
    key(plat::VK_HOME);
    clickButton(3);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(offer().active, 1);
    key(plat::VK_INSERT);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].value(), BetDie);

    // While the chat line is open Home belongs to it; the die button still bets.
    clearSent();
    offerTurn({BetCheck});
    room().chatting = 1;
    key(plat::VK_HOME);
    EXPECT_TRUE(sent().empty());
    clickButton(2);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].value(), BetDie);

    // Another seat's turn, a flying card or a popup page: nothing goes out.
    clearSent();
    room().chatting = 0;
    offerTurn({BetCheck});
    offer().seat = 2;
    key(plat::VK_HOME);
    offer().seat = 0;
    deal().active = 1;
    key(plat::VK_HOME);
    deal().active = 0;
    fw2d::popupShow(popup(), PokerPageSystem);
    key(plat::VK_HOME);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(shell->mainMouse.key, 0u);
}

TEST_F(RoomInputTest, TheOpenCardIsChosenByClickOrArrowKey)
{
    for (uint16_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        clearSent();
        seat(0).cardCount = 3;
        room().openPhase = 0;
        shared2d::turnTimerStart(timer(), TimerOpenCard);
        clickRect(context->layout->choiceCard[index]);
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(body(sent()[0]), oneValue(MsgPokerChooseOpenCard, index));
        EXPECT_EQ(room().openPhase, 1);
        EXPECT_EQ(timer().kind, TimerOff);
        // Chosen once: a second click sends nothing.
        clickRect(context->layout->choiceCard[index]);
        EXPECT_EQ(sent().size(), 1u);
    }
    const uint32_t keys[] = {plat::VK_LEFT, plat::VK_DOWN, plat::VK_RIGHT};
    for (uint16_t index = 0; index < 3; ++index) {
        clearSent();
        room().openPhase = 0;
        key(keys[index]);
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent()[0].value(), index);
    }
}

TEST_F(RoomInputTest, PeekingAtTheSeventhCard)
{
    seat(0).cardCount = 7;
    const shared2d::RoomRect seventh = context->layout->cardBox[0][seventhCardSlot];
    key(plat::VK_UP);
    EXPECT_EQ(room().revealStarted, 1);
    EXPECT_EQ(room().revealStep, 0);
    room().revealStep = 10;
    key(plat::VK_DOWN);
    EXPECT_EQ(room().revealStep, 25);

    // A right click shows the card at once; a left click starts the peek.
    room().revealStarted = 0;
    rightClick(seventh.left + 2, seventh.top + 2);
    EXPECT_EQ(room().revealStarted, 1);
    EXPECT_EQ(room().revealStep, 25);
    room().revealStarted = 0;
    clickRect(seventh);
    EXPECT_EQ(room().revealStep, 0);

    // Six cards, or the chat line open: no peek.
    room().revealStarted = 0;
    room().chatting = 1;
    key(plat::VK_UP);
    room().chatting = 0;
    seat(0).cardCount = 6;
    key(plat::VK_UP);
    EXPECT_EQ(room().revealStarted, 0);
    EXPECT_TRUE(sent().empty());
}

class FiveSeatInputTest : public RoomInputTest {
protected:
    FiveSeatInputTest() { roomConfig = &fiveSeatConfig(); }
};

TEST_F(FiveSeatInputTest, UpShowsTheSeventhCardAtOnceTheOtherArrowsStartThePeek)
{
    seat(0).cardCount = 7;
    const struct {
        uint32_t vk;
        int32_t step;
    } cases[] = {{plat::VK_UP, 25}, {plat::VK_DOWN, 0}, {plat::VK_LEFT, 0}, {plat::VK_RIGHT, 0}};
    for (const auto& c : cases) {
        room().revealStarted = 0;
        room().revealStep = -1;
        key(c.vk);
        EXPECT_EQ(room().revealStarted, 1) << c.vk;
        EXPECT_EQ(room().revealStep, c.step) << c.vk;
    }
}

TEST_F(RoomInputTest, LeaveButtonAsksByTheGameState)
{
    room().inGame = 0;
    clickButton(0);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageLeaveQuestion));
    key(plat::VK_ESCAPE);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNone));

    clickButton(0);
    pokerAnswerPopup(PokerPageLeaveQuestion, 1);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(body(sent()[0]), (std::vector<uint8_t>{6, 0, uint8_t(MsgPokerLeave), uint8_t(MsgPokerLeave >> 8)}));
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageReceivingServer));
}

TEST_F(RoomInputTest, LeaveDuringAGameIsReservedOnce)
{
    clickButton(0);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageReserveQuestion));
    // The question of a plain leave answered yes mid-game leaves the page up.
    fw2d::popupShow(popup(), PokerPageLeaveQuestion);
    pokerAnswerPopup(PokerPageLeaveQuestion, 1);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageLeaveQuestion));
    EXPECT_TRUE(sent().empty());

    fw2d::popupShow(popup(), PokerPageReserveQuestion);
    pokerAnswerPopup(PokerPageReserveQuestion, 1);
    EXPECT_EQ(room().exitReserved, 1);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNone));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, MsgPokerReserveExit);
    EXPECT_TRUE(chatHas("tester 님이 나가기 예약을 하셨습니다."));

    clickButton(0);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageAlreadyReserved));
    key(plat::VK_RETURN);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNone));
    EXPECT_EQ(room().chatting, 0);
}

// The reserve question belongs to the hand during which it came up (by the
// leave button or by closing the window). A yes while that hand still runs
// reserves; a yes after it ended, with or without the next hand dealt,
// leaves at once instead of holding the player to a further hand.
TEST_F(RoomInputTest, AReserveYesAfterItsHandEndedLeavesAtOnce)
{
    const auto handEnds = [this] { room().inGame = 0; };
    const auto nextHandDealt = [this] {
        room().inGame = 0;
        receive(peer::pokerNewDeal(0, {0x30, 0x21, 0x3C}));
        landAll();
    };
    struct Case {
        const char* name;
        bool byCloseHook;
        std::function<void()> meanwhile;
        bool reserves;
    };
    const Case cases[] = {
        {"the hand still runs", false, [] {}, true},
        {"closed: the hand still runs", true, [] {}, true},
        {"the result box closed", false, handEnds, false},
        {"the next hand was dealt", false, nextHandDealt, false},
        {"closed: the next hand was dealt", true, nextHandDealt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room().exitReserved = 0;
        room().leaveSent = 0;
        room().inGame = 1;
        popup().currentKey = PokerPageNone;
        if (c.byCloseHook)
            shared2d::roomCloseHook();
        else
            clickButton(0);
        ASSERT_EQ(popup().currentKey, uint32_t(PokerPageReserveQuestion));
        c.meanwhile();
        ASSERT_EQ(popup().currentKey, uint32_t(PokerPageReserveQuestion));
        clearSent();
        pokerAnswerPopup(PokerPageReserveQuestion, 1);
        ASSERT_EQ(sent().size(), 1u);
        if (c.reserves) {
            EXPECT_EQ(sent()[0].code, MsgPokerReserveExit);
            EXPECT_EQ(room().exitReserved, 1);
            EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNone));
        } else {
            EXPECT_EQ(sent()[0].code, MsgPokerLeave);
            EXPECT_EQ(room().exitReserved, 0);
            EXPECT_EQ(room().leaveSent, 1);
            EXPECT_EQ(popup().currentKey, uint32_t(PokerPageReceivingServer));
            // Nothing is left to send when the hand ends.
            room().inGame = 0;
            shared2d::roomLeaveIfReserved();
            EXPECT_EQ(count(MsgPokerLeave), 1u);
        }
    }
}

TEST_F(RoomInputTest, ExpelVoteAnswers)
{
    for (int button : {1, 2}) {
        clearSent();
        fw2d::popupShow(popup(), PokerPageExpelVote);
        pokerAnswerPopup(PokerPageExpelVote, button);
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(body(sent()[0]), oneValue(MsgPokerExpelVote, button == 1 ? 1 : 0));
        EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNone));
    }
}

TEST_F(RoomInputTest, ClickOnASeatAsksForThePlayersInformation)
{
    fw2d::UserInfoRecord info;
    shell->resources.windows.userInfo = &info;
    int opened = 0;
    common->windows.userInfoOpen = [&] { ++opened; };

    clickRect(context->layout->seatArea[pokerPlaceOfSeat(2)]);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(body(sent()[0]), (std::vector<uint8_t>{10, 0, uint8_t(fw2d::MsgUserInfoRequest), 0, 1, 0, 2, 0}));
    EXPECT_STREQ(info.requestedId, "alice");
    EXPECT_EQ(info.requestedLevel, 12u);
    EXPECT_EQ(info.seat, 2);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageReceivingPlayer));

    // The own seat opens the own information without a request.
    fw2d::popupShow(popup(), PokerPageNone);
    clickRect(context->layout->seatArea[0]);
    EXPECT_EQ(opened, 1);
    EXPECT_STREQ(info.shownId, "tester");
    EXPECT_EQ(sent().size(), 1u);

    // An empty place asks nothing.
    clickRect(context->layout->seatArea[pokerPlaceOfSeat(4)]);
    EXPECT_EQ(sent().size(), 1u);
    shell->resources.windows.userInfo = nullptr;
}

// The information window and the wait page would lie over the bet buttons
// while the turn's seconds run out: during the own turn a click on a seat,
// the own cards included, opens nothing, and the turn's buttons still bet.
TEST_F(RoomInputTest, DuringTheOwnTurnASeatClickOpensNothingOverTheBetButtons)
{
    fw2d::UserInfoRecord info{};
    shell->resources.windows.userInfo = &info;
    int opened = 0;
    common->windows.userInfoOpen = [&] { ++opened; };
    const struct {
        const char* what;
        std::function<void()> turn;
    } turns[] = {
        {"betting", [this] { offerTurn({BetCheck}); }},
        {"open-card choice",
         [this] {
             seat(0).cardCount = 3;
             room().openPhase = 0;
             turnTimerStart(timer(), TimerOpenCard);
         }},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.what);
        clearSent();
        turn.turn();
        const shared2d::RoomRect own = context->layout->seatArea[0];
        click(own.right - 2, own.top + 2);  // beside the choice cards
        clickRect(context->layout->seatArea[pokerPlaceOfSeat(2)]);
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNone));
    }
    // The bet of the turn goes out as ever.
    room().openPhase = 1;
    offerTurn({BetCheck});
    clickButton(3);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(body(sent()[0]), oneValue(MsgPokerBet, BetCheck));
    // Once the turn has passed, the same click opens the own information.
    clickRect(context->layout->seatArea[0]);
    EXPECT_EQ(opened, 1);
    shell->resources.windows.userInfo = nullptr;
}

TEST_F(RoomInputTest, NothingHappensOutsideTheRunningRoomOrWhileInactive)
{
    offerTurn({BetCheck});
    shell->appActive = 0;
    key(plat::VK_INSERT);
    shell->appActive = 1;
    shell->subStates.room = 0;
    key(plat::VK_INSERT);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(offer().active, 1);
}

} // namespace
} // namespace poker::testing
