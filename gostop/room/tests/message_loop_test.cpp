// The loop: which codes wait behind which flights, the bbuk that never
// waits, and the end of the room's activity on a lost connection or a code
// it does not know.
#include "gostop/room/tests/room_fixture.h"

#include "framework2d/net/wire.h"

#include <functional>

namespace gostop::testing {
namespace {

// One row of the hold table: how to put the room into a state, and which of the three groups of
// codes must wait in it.
struct Busy {
    const char* what;
    std::function<void(GostopRoom&, CardAnimation&)> set;
    bool holdsGame;    // the game codes wait
    bool holdsTurned;  // MsgGostopDeckCardTurned waits
    bool holdsCapture; // MsgGostopCapture waits
};

// Asks gsHeldWhileFlying directly, with the states set by hand; no message is queued and no flight
// runs.
TEST_F(GostopRoomTest, HoldTable)
{
    // These codes share one answer per row. The turned card and the capture are asked about apart,
    // because the two pauses tell them from the rest and from each other.
    const std::vector<uint16_t> gameCodes = {0x88, 0x89, 0x94, 0x95, 0x96, 0x99, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F};
    const std::vector<uint16_t> neverHeld = {0x8A, 0x90, 0x91, 0x92, 0x93, 0x9C, 0xA6, 0xF6, 0xF1};
    // The deal itself and the sort after it hold nothing, while the deal's end and the later
    // flights hold all three groups. A pause holds one code only: dealPauseA the turned card,
    // dealPauseB the capture.
    const Busy rows[] = {
        {"idle", [](GostopRoom&, CardAnimation&) {}, false, false, false},
        {"the deal", [](GostopRoom&, CardAnimation& a) { a.mainKind = MainDeal; }, false, false, false},
        {"the deal's end", [](GostopRoom&, CardAnimation& a) { a.mainKind = MainDealEnd; }, true, true, true},
        {"a deck card into a hand", [](GostopRoom&, CardAnimation& a) { a.mainKind = MainDeckToHand; }, true, true,
         true},
        {"played cards", [](GostopRoom&, CardAnimation& a) { a.mainKind = MainPlayed; }, true, true, true},
        {"a deck card onto the floor", [](GostopRoom&, CardAnimation& a) { a.mainKind = MainDeckToFloor; }, true,
         true, true},
        {"the sort after the deal", [](GostopRoom&, CardAnimation& a) { a.sortKind = SortAfterDeal; }, false, false,
         false},
        {"the sort after a play", [](GostopRoom&, CardAnimation& a) { a.sortKind = SortAfterPlay; }, true, true, true},
        {"pi", [](GostopRoom&, CardAnimation& a) { a.pi.active = 1; }, true, true, true},
        {"gwang", [](GostopRoom&, CardAnimation& a) { a.gwang.active = 1; }, true, true, true},
        {"yeol", [](GostopRoom&, CardAnimation& a) { a.yeol.active = 1; }, true, true, true},
        {"tti", [](GostopRoom&, CardAnimation& a) { a.tti.active = 1; }, true, true, true},
        {"the pause after a played card", [](GostopRoom& r, CardAnimation&) { r.dealPauseA = 2; }, false, true,
         false},
        {"the pause after a turned card", [](GostopRoom& r, CardAnimation&) { r.dealPauseB = 1; }, false, false,
         true},
    };
    for (const Busy& row : rows) {
        // The rows work on the same room and animation, so flights and both pauses are cleared
        // first; a pause left from one row would falsify the next.
        gsClearCardAnimation();
        room().dealPauseA = room().dealPauseB = 0;
        row.set(room(), anim());
        for (uint16_t code : gameCodes)
            EXPECT_EQ(gsHeldWhileFlying(code), row.holdsGame) << row.what << ", code " << std::hex << code;
        EXPECT_EQ(gsHeldWhileFlying(MsgGostopDeckCardTurned), row.holdsTurned) << row.what;
        EXPECT_EQ(gsHeldWhileFlying(MsgGostopCapture), row.holdsCapture) << row.what;
        for (uint16_t code : neverHeld)
            EXPECT_FALSE(gsHeldWhileFlying(code)) << row.what << ", code " << std::hex << code;
    }
}

// The queue keeps its order: a message that must wait also stops those behind it, even when they
// follow from another seat's play.
TEST_F(GostopRoomTest, AHeldMessageStaysWithEverythingBehindItButBbukPassesFirst)
{
    enterRoom(0);
    dealAndPlay({0x02, 0x10, 0x33, 0x41, 0x62, 0x70, 0x91}, {0x20, 0x21, 0x60, 0x81, 0xA0, 0xB1}, 0);
    seat(1).money = 10;
    // With nothing in flight this is taken at once. The first amount belongs to the seat that made
    // the bbuk, so seat 1 goes from 10 to 20.
    receive(peer::gostopBbuk(1, 1, {20, 0, 0}));
    EXPECT_EQ(seat(1).money, 20u);
    // Set by hand with no path behind it, so the hold lasts exactly until the test clears it.
    anim().pi.active = 1;
    // Queued with deliver, so that both messages are in place before the loop looks at the first.
    deliver(peer::gostopTurn(1));
    deliver(peer::gostopBbuk(1, 1, {30, 0, 0}));
    loop();
    EXPECT_EQ(room().currentPlayer, 0) << "the turn waits";
    EXPECT_EQ(seat(1).money, 20u) << "and the bbuk behind it with it";
    anim().pi.active = 0;
    // One call takes both messages: the turn passes to seat 1 and its money becomes 30.
    loop();
    EXPECT_EQ(room().currentPlayer, 1);
    EXPECT_EQ(seat(1).money, 30u);
}

// Each case puts a turn message behind the one that ends the activity. It must survive the first
// loop unread and be taken by the second.
TEST_F(GostopRoomTest, ALostConnectionOrAnUnknownCodeEndsTheRoomsActivity)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> message;
    };
    std::vector<uint8_t> shortTurn = peer::gostopTurn(1);
    // The length stored at byte 2 is rewritten to 7 as well, so the message is whole as a packet
    // and too short only for a turn's layout.
    shortTurn.resize(7);
    fw2d::storeU16(shortTurn.data() + 2, 7);
    const Case cases[] = {
        {"MsgDisconnect", peer::buildMessage(fw2d::MsgDisconnect)},
        {"an unknown code", peer::buildMessage(0x77, {1, 2})},
        {"a message shorter than its layout", shortTurn},
    };
    for (const Case& c : cases) {
        enterRoom(0);
        dealAndPlay({0x02, 0x10, 0x33, 0x41, 0x62, 0x70, 0x91}, {0x20, 0x21, 0x60, 0x81, 0xA0, 0xB1}, 0);
        // Starts a real flight, so there is something for the ending to stop.
        receive(peer::gostopCardPlayed({0x62}));
        // Banner, reveal and question are all put up by hand; otherwise the checks for their
        // hidden states would pass without any clearing.
        banner().state = BannerGo;
        reveal().state = 1;
        decision().state = PopupGoStop;
        popup().currentKey = GostopPageNone;
        deliver(c.message);
        // The marker behind the ending message: seat 2 becomes the current player only if the loop
        // reads on.
        deliver(peer::gostopTurn(2));
        ASSERT_TRUE(gsAnimationBusy());
        loop();
        // The flight holds none of these.
        EXPECT_EQ(popup().currentKey, GostopPageConnectionEnded) << c.what;
        EXPECT_EQ(timer().kind, DecisionNone) << c.what;
        EXPECT_EQ(banner().state, BannerHidden) << c.what;
        EXPECT_EQ(reveal().state, 0) << c.what;
        EXPECT_EQ(decision().state, PopupHidden) << c.what;
        EXPECT_FALSE(gsAnimationBusy()) << c.what;
        EXPECT_EQ(room().currentPlayer, 0) << c.what << ": the loop ended";
        loop();
        EXPECT_EQ(room().currentPlayer, 2) << c.what << ": the next tick goes on";
        // The next case enters the room again and must not find this case's game still marked as
        // running.
        room().gameRunning = 0;
    }
}

// Each of the three waiting pages gives way to the no-answer page once its time is up and the loop
// runs.
TEST_F(GostopRoomTest, WaitingPagesTimeOutIntoNoAnswer)
{
    for (uint32_t page : {GostopPageReceivingGame, GostopPageReceivingServer, GostopPageReceivingPlayer}) {
        fw2d::popupShow(popup(), page);
        // The test's own clock is moved, so no real time passes. The value shows only that 20001
        // is long enough, not where the limit lies.
        clock.advance(20001);
        loop();
        EXPECT_EQ(popup().currentKey, GostopPageNoAnswer) << page;
    }
}

} // namespace
} // namespace gostop::testing
