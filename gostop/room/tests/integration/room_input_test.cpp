// The player's input in the room through the window messages: the decision
// timer's countdown and automatic answers, the card choice with the
// decision popup, what the keys and clicks may and may not do, the chat
// line, and the popup pages' answers.
#include "framework2d/widgets/popup.h"
#include "gostop/room/gostop_input.h"
#include "gostop/room/tests/integration/gostop_road_fixture.h"
#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"

#include <cstring>
#include <functional>

namespace gostop {
namespace {

// The digit row's virtual key codes equal the characters' ASCII codes, so place n of the hand is
// 0x30 + n; the number pad's run from 0x61 for place 1.
constexpr uint32_t keyOne = 0x31;

// The helpers write straight into the live room and its context, then drive it through the window
// messages. They take seat 0 as the own seat.
class GostopRoomInput : public GostopRoadFixture {
protected:
    GostopRoom& r() { return *room(); }
    GostopRoomContext& c() { return gostopRoomContext(); }
    // Places after the given cards hold noCard. A negative playsLeft means one play per card; a
    // larger number than the cards stands for a hand from which three cards went in one play. The
    // copy has no bounds check, so give no more cards than the hand has places.
    void setHand(std::vector<uint8_t> cards, int32_t playsLeft = -1)
    {
        GostopSeat& own = r().seats[0];
        std::memset(own.hand, noCard, sizeof own.hand);
        std::copy(cards.begin(), cards.end(), own.hand);
        own.handCount = int32_t(cards.size());
        own.playsLeft = playsLeft < 0 ? int32_t(cards.size()) : playsLeft;
    }
    // Only the counts and the bonus places are emptied; floorCards keeps its old codes. A test
    // that lays a card must therefore set both the count and the code.
    void clearFloor()
    {
        std::memset(r().floorCounts, 0, sizeof r().floorCounts);
        std::memset(r().floorBonusStack, noStack, sizeof r().floorBonusStack);
    }
    // A fresh own turn: nothing played, nothing asked, the timer at kind 1.
    void freshTurn()
    {
        // The hand, the floor and currentPlayer are not touched, so a test that changes the player
        // must put it back itself. Starting the timer again keeps time spent in an earlier row
        // from counting in the next one.
        r().playSent = 0;
        r().declareSent = 0;
        r().chatLineOpen = 0;
        c().popup->state = PopupHidden;
        c().banner->state = BannerHidden;
        shared2d::turnTimerStart(*c().timer, DecisionPlayCard);
    }
    void key(uint32_t vk)
    {
        d->keyDown(vk);
        d->tick();
    }
    void clickRect(const RoomRect& rect)
    {
        d->click(rect.left + 3, rect.top + 3);
        d->tick();
    }
    // The client messages of the code from the n-th on.
    std::vector<std::vector<uint8_t>> newSince(uint16_t code, size_t n)
    {
        // The start is clamped to the list's length, so an n beyond what has arrived gives an
        // empty list and not an iterator past the end.
        settleWire();
        std::vector<std::vector<uint8_t>> all = fw2d::receivedBytes(*d, code);
        return {all.begin() + long(std::min(n, all.size())), all.end()};
    }
    static std::vector<uint8_t> message(uint16_t code, uint8_t b6, uint8_t b7 = 0)
    {
        // The third byte, 8, is the length of the whole message. Only the code's low byte is
        // written, so this fits codes below 256. For a played card b6 is 1 when three go at once
        // and b7 is the card: message(MsgGostopPlayCard, 1, 0x30) ends in 01 30.
        return {0x1F, 0x2F, 8, 0, uint8_t(code), 0, b6, b7};
    }
};

// Each row asks one kind of question and lets the time run out. The double-pi row has to stay
// last, because the checks after the loop use the question it leaves open.
TEST_F(GostopRoomInput, TheTimerCountsDownAndAnswersOnceByKind)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    struct Row {
        const char* what;
        int32_t kind;
        std::function<void(GostopRoomContext&)> ask;
        uint16_t code;
        const char* countdown;  // UTF-8, after the number
        std::vector<uint8_t> answer;
    };
    // The automatic play is the card in the hand's first place, sent as a single card.
    const uint8_t lowest = r().seats[0].hand[0];
    const Row rows[] = {
        {"a card to play", DecisionPlayCard, [](GostopRoomContext&) {}, MsgGostopPlayCard, "초 내에 칠 패를",
         message(MsgGostopPlayCard, 0, lowest)},
        {"a floor card", DecisionFloorCard,
         [](GostopRoomContext& cx) {
             // Two cards are offered and the timer takes the first, so the expected answer carries
             // 0x52.
             cx.banner->state = BannerOwnFloorChoice;
             cx.banner->choiceCards[0] = 0x52;
             cx.banner->choiceCards[1] = 0x53;
         },
         MsgGostopFloorChoice, "초 내에 패를", message(MsgGostopFloorChoice, 0x52)},
        {"go or stop", DecisionGoStop, [](GostopRoomContext& cx) { cx.popup->state = PopupGoStop; },
         MsgGostopGoStopAnswer, "초 내에 고 또는", message(MsgGostopGoStopAnswer, 0)},
        {"the double pi", DecisionDoublePi, [](GostopRoomContext& cx) { cx.popup->state = PopupDoublePi; },
         MsgGostopDoublePiAnswer, "초 내에 쌍피로", message(MsgGostopDoublePiAnswer, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        freshTurn();
        row.ask(c());
        shared2d::turnTimerStart(*c().timer, row.kind);
        const size_t before = fw2d::receivedCount(*d, row.code);
        const int soundsBefore = int(c().soundLog.size());
        // Quiet until 10 s; then past 15 s by ticks of 71 ms.
        d->clock().advance(9000);
        // 6000 / 71 is 84, and two more make 86 ticks or 6106 ms, which ends at 15106 ms, just
        // past the limit. The steps must stay well below a second, or a countdown line could be
        // skipped.
        d->tick(6000 / 71 + 2);
        EXPECT_EQ(newSince(row.code, before), std::vector<std::vector<uint8_t>>{row.answer});
        // The wording after the number differs for each kind, so lines left in the chat by earlier
        // rows are not counted here.
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(timesInChat((std::to_string(n) + row.countdown).c_str()), 1) << n;
        EXPECT_EQ(int(c().soundLog.size()) - soundsBefore, 5) << "an alarm per line";
        EXPECT_EQ(c().timer->kind, DecisionNone);
        d->tick(40);
        EXPECT_EQ(newSince(row.code, before).size(), 1u) << "once";
    }
    EXPECT_EQ(c().popup->state, PopupDoublePi) << "the double-pi question stays up after the automatic no";
    // The room records the no as 2, while the message for the same answer carries 0.
    EXPECT_EQ(r().doublePiChoice, 2);
    // Answered by the timer, it takes no answer more: not by key, not by click.
    const size_t answers = fw2d::receivedCount(*d, MsgGostopDoublePiAnswer);
    // Both tries are a yes, the opposite of the automatic no, so an answer that got through would
    // differ from the one already recorded.
    key(plat::VK_LEFT);
    const fw2d::SpriteButton& yes = c().popup->yesButton;
    clickRect(RoomRect{yes.left, yes.top, yes.right, yes.bottom});
    EXPECT_EQ(newSince(MsgGostopDoublePiAnswer, answers).size(), 0u);
    EXPECT_EQ(r().doublePiChoice, 2) << "the sake cup still goes to the pi pile";

    // A card already chosen: nothing more goes out at 15 s.
    freshTurn();
    // 14000 ms and 30 ticks of 71 ms come to 16130 ms, past the limit, with playSent still set.
    r().playSent = 1;
    const size_t plays = fw2d::receivedCount(*d, MsgGostopPlayCard);
    d->clock().advance(14000);
    d->tick(30);
    EXPECT_EQ(newSince(MsgGostopPlayCard, plays).size(), 0u);
}

TEST_F(GostopRoomInput, TheCardChoiceOpensTheDecisionOrPlays)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    struct Row {
        const char* what;
        bool fourthOnFloor;
        uint16_t declared;
        int32_t popup;
        uint32_t answerKey;  // 0: no question
        std::vector<std::vector<uint8_t>> sent;
    };
    // The high half of a card code is its month, so 0x33 is the fourth card of 0x30 to 0x32. With
    // it on the floor the question is whether to play all three; without it, whether to declare
    // them, unless that was done already. A declaration is a message of its own, and the card
    // still follows as a single play.
    const Row rows[] = {
        {"all three at once, yes", true, 0, PopupPlayThree, plat::VK_LEFT, {message(MsgGostopPlayCard, 1, 0x30)}},
        {"all three at once, no", true, 0, PopupPlayThree, plat::VK_DOWN, {message(MsgGostopPlayCard, 0, 0x30)}},
        {"declare first, yes", false, 0, PopupDeclareThree, plat::VK_UP,
         {message(MsgGostopDeclareThree, 0x30), message(MsgGostopPlayCard, 0, 0x30)}},
        {"declare first, no", false, 0, PopupDeclareThree, plat::VK_RIGHT, {message(MsgGostopPlayCard, 0, 0x30)}},
        {"declared already: played at once", false, 1, PopupHidden, 0, {message(MsgGostopPlayCard, 0, 0x30)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        freshTurn();
        setHand({0x30, 0x31, 0x32, 0x90, 0xA2});
        clearFloor();
        if (row.fourthOnFloor) {
            r().floorCounts[0] = 1;
            r().floorCards[0][0] = 0x33;
        }
        r().seats[0].declaredThree = row.declared;
        const size_t plays = fw2d::receivedCount(*d, MsgGostopPlayCard);
        const size_t declares = fw2d::receivedCount(*d, MsgGostopDeclareThree);
        key(keyOne);
        // The choice counts as made as soon as the card is picked, even while the question is
        // still open and nothing has been sent.
        EXPECT_EQ(r().playSent, 1);
        EXPECT_EQ(c().popup->state, row.popup);
        if (row.answerKey)
            key(row.answerKey);
        EXPECT_EQ(c().popup->state, PopupHidden);
        // The two codes are fetched separately, so declares stand before plays in this list
        // whatever their order of arrival.
        std::vector<std::vector<uint8_t>> got = newSince(MsgGostopDeclareThree, declares);
        for (auto& m : newSince(MsgGostopPlayCard, plays))
            got.push_back(m);
        EXPECT_EQ(got, row.sent);
    }
    // The popup's buttons answer as the keys do.
    freshTurn();
    setHand({0x30, 0x31, 0x32, 0x90, 0xA2});
    clearFloor();
    r().floorCounts[0] = 1;
    r().floorCards[0][0] = 0x33;
    const size_t plays = fw2d::receivedCount(*d, MsgGostopPlayCard);
    clickRect(gsLayout().rects[RectHandSlot + 0]);
    ASSERT_EQ(c().popup->state, PopupPlayThree);
    const fw2d::SpriteButton& yes = c().popup->yesButton;
    d->click(yes.left + 3, yes.top + 3);
    d->tick();
    EXPECT_EQ(newSince(MsgGostopPlayCard, plays), std::vector<std::vector<uint8_t>>{message(MsgGostopPlayCard, 1, 0x30)});
}

TEST_F(GostopRoomInput, KeysAndClicksOnlyWhenThePlayerMayPlay)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    clearFloor();
    // Counted once for the whole test: each later check covers everything since here, so the zero
    // below speaks for the chat line, the other player's turn and the card already sent together.
    const size_t plays = fw2d::receivedCount(*d, MsgGostopPlayCard);
    // With the chat line open the arrows and numbers are the line's.
    freshTurn();
    // Three different months over an empty floor: a key that got through would play at once, with
    // no question to hold it back.
    setHand({0x10, 0x20, 0x40});
    key(plat::VK_RETURN);
    ASSERT_EQ(r().chatLineOpen, 1);
    key(keyOne);
    key(0x61);
    // With this choice open the left arrow would normally pick a floor card, so an unchanged
    // banner shows that the key went to the chat line.
    c().banner->state = BannerOwnFloorChoice;
    key(plat::VK_LEFT);
    EXPECT_EQ(c().banner->state, BannerOwnFloorChoice);
    key(plat::VK_ESCAPE);
    EXPECT_EQ(r().chatLineOpen, 0);
    // Off the own turn, or after a card went out, nothing goes.
    freshTurn();
    r().currentPlayer = 1;
    key(keyOne);
    clickRect(gsLayout().rects[RectHandSlot + 1]);
    r().currentPlayer = 0;
    freshTurn();
    r().playSent = 1;
    key(0x62);
    EXPECT_EQ(newSince(MsgGostopPlayCard, plays).size(), 0u);
    // A place beyond the cards after three went at once: a play without a card.
    freshTurn();
    // Four cards but six plays: the fifth place is empty yet still a valid play, so key 5 sends
    // noCard.
    setHand({0x10, 0x20, 0x40, 0x50}, 6);
    key(0x35);
    EXPECT_EQ(newSince(MsgGostopPlayCard, plays), std::vector<std::vector<uint8_t>>{message(MsgGostopPlayCard, 0, noCard)});
    // The number pad plays the card of its place.
    freshTurn();
    key(0x62);
    // The play without a card is still in the list, so only the last message is compared.
    EXPECT_EQ(newSince(MsgGostopPlayCard, plays).back(), message(MsgGostopPlayCard, 0, 0x20));
}

// Each of the 100 characters takes two bytes in CP949, 200 in all. 63 of them make 126 bytes, and
// the cut must not leave half a character.
TEST_F(GostopRoomInput, AChatLineIsCutToItsFieldOnACharacterBoundary)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "가";
    key(plat::VK_RETURN);
    plat::setWindowText(r().chatEdit.window, plat::cp949(text));
    key(plat::VK_RETURN);
    // This must hold before front() is called, which needs at least one message.
    ASSERT_TRUE(serverSaw(fw2d::MsgChatSend, 1));
    const std::vector<uint8_t> m = fw2d::receivedBytes(*d, fw2d::MsgChatSend).front();
    std::string cut;
    for (int i = 0; i < 63; ++i)
        cut += "가";
    // The text starts at byte 10 and runs to the message's end; the comparison also fails on a
    // trailing zero byte.
    EXPECT_EQ(std::string(m.begin() + 10, m.end()), plat::cp949(cut)) << "126 bytes: the 64th character does not fit";
    EXPECT_EQ(m[6], fw2d::ChatSendRoom);
    EXPECT_EQ(m[8], 0) << "the own seat";
    EXPECT_EQ(r().chatLineOpen, 0);
}

TEST_F(GostopRoomInput, PopupPagesAnswerByButton)
{
    reachOwnTurn();
    ASSERT_FALSE(HasFatalFailure());
    struct Row {
        const char* what;
        uint32_t page;
        int button;
        uint16_t inGame;
        uint32_t pageAfter;
        uint16_t sentCode;  // 0: nothing
    };
    const Row rows[] = {
        {"leave now", GostopPageLeaveQuestion, 1, 0, GostopPageReceivingServer, MsgGostopLeave},
        {"leave during a game: nothing", GostopPageLeaveQuestion, 1, 1, GostopPageLeaveQuestion, 0},
        {"do not leave", GostopPageLeaveQuestion, 2, 0, GostopPageNone, 0},
        {"reserve", GostopPageReserveQuestion, 1, 1, GostopPageNone, MsgGostopReserveExit},
        {"do not reserve", GostopPageReserveQuestion, 2, 1, GostopPageNone, 0},
        {"already reserved", GostopPageAlreadyReserved, 1, 1, GostopPageNone, 0},
        {"a system message", GostopPageSystem, 1, 1, GostopPageNone, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        r().inGame = row.inGame;
        // The first row sends a leave; clearing the mark keeps it from influencing the rows after
        // it.
        r().leaveSent = 0;
        const size_t before = row.sentCode ? fw2d::receivedCount(*d, row.sentCode) : 0;
        // The reserve question is asked as closing the window asks it: about
        // the hand now running.
        if (row.page == GostopPageReserveQuestion)
            shared2d::roomCloseHook();
        fw2d::popupShow(fw2d::mainPopup(), row.page);
        d->tick();
        const fw2d::PopupPage* page = fw2d::popupFindPage(fw2d::mainPopup(), row.page);
        ASSERT_NE(page, nullptr);
        const fw2d::SpriteButton& b = row.button == 1 ? page->buttonA : page->buttonB;
        d->click(b.left + 2, b.top + 2);
        d->tick();
        EXPECT_EQ(d->popupPage(), row.pageAfter);
        if (row.sentCode) {
            EXPECT_EQ(newSince(row.sentCode, before).size(), 1u);
        }
        // The rows that leave a page up would otherwise pass it on to the next row.
        fw2d::popupShow(fw2d::mainPopup(), GostopPageNone);
    }
    // Set by the reserve row; the rows after it, declining included, must not take it back.
    EXPECT_EQ(r().leaveReserved, 1);
    EXPECT_NE(timesInChat("tester 님이 나가기 예약을 하셨습니다."), 0);
}

// Each page ends the room, so every pass needs a new one: TearDown is called by hand before the
// next reachOwnTurn. The test framework calls it once more after the last pass, so it must bear a
// second call.
TEST_F(GostopRoomInput, PagesThatEndTheRoom)
{
    for (uint32_t page : {GostopPageNoAnswer, GostopPageNoRoom, GostopPageConnectionEnded}) {
        SCOPED_TRACE(page);
        reachOwnTurn();
        ASSERT_FALSE(HasFatalFailure());
        fw2d::popupShow(fw2d::mainPopup(), page);
        d->tick();
        d->keyDown(plat::VK_RETURN);
        ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 5u || d->screenState() == 6u; }));
        ASSERT_TRUE(d->tickUntil([&] { return fw2d::receivedCount(*d, fw2d::MsgDisconnect) > 0; }, 100));
        TearDown();
    }
}

} // namespace
} // namespace gostop
