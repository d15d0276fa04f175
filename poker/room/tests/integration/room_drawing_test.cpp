// Each room's frame through a whole scripted hand against the fake
// game server: the cards are where the layout puts them, in the sprite
// pixels of their frames, and no frame index beyond a placeholder set is ever
// drawn (the blitters would write a sprite debug file). And the set-up's box
// for a missing room file, which ends the client without touching an EDIT
// that was never made.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/widgets/sprite_button.h"
#include "framework2d/input/edit_box.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/poker_scripts.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/encoding/cp949.h"
#include "platform/window/window.h"
#include "poker/room/poker_draw.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room.h"
#include "poker/room/poker_room_screen.h"
#include "shared2d/room/room_functions.h"
#include "testsupport/driver/client_driver.h"

#include "poker/room/tests/integration/room_road_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace poker {
namespace {

// A frame drawn alone into a scratch target: the pixels it covers.
struct FramePixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;
    static constexpr uint16_t uncovered = 0x8000;  // never a 5-5-5 pixel
};

FramePixels renderFrame(const fw2d::SpriteSet& set, int32_t frame)
{
    FramePixels out;
    out.width = fw2d::spriteFrameWidth(set, frame);
    out.height = fw2d::spriteFrameHeight(set, frame);
    out.pixels.assign(size_t(out.width * out.height), FramePixels::uncovered);
    fw2d::DrawTarget& target = fw2d::drawTarget();
    const fw2d::DrawTarget kept = target;
    target.pixels = out.pixels.data();
    target.pitch = out.width;
    target.height = out.height;
    fw2d::spriteDraw(set, 0, 0, frame);
    target = kept;
    return out;
}

const char* const debugFiles[] = {"sprite01.txt", "sprite02.txt", "sprite03.txt"};

struct RoomDrawingTest : RoomRoadFixture {
    static PokerRoom& room() { return *pokerRoomContext().room; }
    static PokerSeat& seat(int s) { return room().seats[s]; }
    static const PokerLayout& layout() { return *pokerRoomContext().layout; }

    void expectNoDebugFile() const
    {
        for (const char* name : debugFiles)
            EXPECT_FALSE(std::filesystem::exists(d->programFolder() / name)) << name;
    }
    // Ticks until the condition holds, watching for debug files on the way.
    bool tickUntil(const std::function<bool()>& done)
    {
        bool held = d->tickUntil([&] {
            for (const char* name : debugFiles)
                if (std::filesystem::exists(d->programFolder() / name))
                    return true;
            return done();
        });
        expectNoDebugFile();
        return held && done();
    }
    // The frame's covered pixels, the leftmost `visibleWidth` columns of
    // them, are in the back buffer with its top-left corner at (x, y).
    void expectFrameAt(const fw2d::SpriteSet& set, int32_t frame, int32_t x, int32_t y, int32_t visibleWidth,
                       const std::string& what)
    {
        SCOPED_TRACE(what);
        const FramePixels f = renderFrame(set, frame);
        ASSERT_GT(f.width, 0);
        int compared = 0;
        int differing = 0;
        for (int32_t row = 0; row < f.height; ++row)
            for (int32_t col = 0; col < f.width && col < visibleWidth; ++col) {
                const uint16_t want = f.pixels[size_t(row * f.width + col)];
                if (want == FramePixels::uncovered)
                    continue;
                ++compared;
                differing += d->pixel(x + col, y + row) != want;
            }
        // Enough of what shows is covered by the frame that the check is never
        // empty (hollow marks cover only their borders).
        const int32_t shown = f.height * (f.width < visibleWidth ? f.width : visibleWidth);
        EXPECT_GE(compared, shown / 2 < 500 ? shown / 2 : 500);
        EXPECT_EQ(differing, 0) << "of " << compared;
    }
    void expectCardAt(const shared2d::RoomRect& box, PokerCardCode code, int32_t visibleWidth, const std::string& what)
    {
        expectFrameAt(room().cardSprites, cardSpriteFrame(code), box.left, box.top, visibleWidth, what);
    }
    // The room's own drawing of its present state into the back buffer.
    void drawNow()
    {
        pokerRoomDraw();
        expectNoDebugFile();
    }
};

constexpr int32_t cardStep = 17;  // dealt cards overlap; this much of each stays visible
constexpr int32_t wholeCard = 70;

// Both rooms run one hand each: the six-seat and the five-seat table.
struct EachRoomDrawingTest : RoomDrawingTest, ::testing::WithParamInterface<const PokerRoomConfig*> {
    EachRoomDrawingTest() { roomConfig = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Rooms, EachRoomDrawingTest, ::testing::Values(&sixSeatConfig(), &fiveSeatConfig()),
                         [](const ::testing::TestParamInfo<const PokerRoomConfig*>& info) {
                             return info.param->seatCount == 6 ? std::string("SixSeats") : std::string("FiveSeats");
                         });

TEST_P(EachRoomDrawingTest, CardsLieWhereTheLayoutPutsThemThroughAWholeHand)
{
    reachTheRoom(peer::pokerWholeHandScript(plan));
    ASSERT_TRUE(tickUntil([&] {
        return d->screenState() == roomConfig->screenState && pokerRoomContext().room && room().playerCount == 3;
    }));
    ASSERT_EQ(pokerSeatCount(), roomConfig->seatCount);
    ASSERT_EQ(room().ownSeat, 0);
    // The room's buttons hover with "Button.wav" and click with "ButtonOn.wav".
    for (const fw2d::SpriteButton& b : room().buttons) {
        EXPECT_EQ(b.hoverSound, fw2d::appResources().clickSound);
        EXPECT_EQ(b.clickSound, fw2d::appResources().hoverSound);
    }

    // The first three cards, spread out for the choice of the card to show.
    ASSERT_TRUE(tickUntil([] { return seat(0).cardCount == 3 && !pokerRoomContext().deal->active; }));
    drawNow();
    for (int i = 0; i < 3; ++i)
        expectCardAt(layout().choiceCard[i], seat(0).cards[i], wholeCard, "own choice card " + std::to_string(i));
    // The others' first cards, hidden, in their places (seat 2 at place 2, seat 4 at place 4).
    expectCardAt(layout().cardBox[2][0], hiddenCard, cardStep, "seat 2, card 1");
    expectCardAt(layout().cardBox[4][2], hiddenCard, wholeCard, "seat 4, card 3");

    pokerSendChooseOpenCard(plan.ownOpenIndex);
    room().openPhase = 1;

    // The fourth card and the own turn: the shown cards face up, the bet
    // buttons and the turn mark around the own seat.
    ASSERT_TRUE(tickUntil([] {
        const PokerBetOffer& o = *pokerRoomContext().offer;
        return !pokerRoomContext().deal->active && o.active && o.seat == 0;
    }));
    ASSERT_EQ(seat(0).cardCount, 4);
    drawNow();
    expectCardAt(layout().cardBox[0][openCardSlot], seat(0).cards[openCardSlot], cardStep, "own open card");
    expectCardAt(layout().cardBox[0][3], seat(0).cards[3], wholeCard, "own fourth card");
    expectCardAt(layout().cardBox[2][openCardSlot], seat(2).cards[openCardSlot], cardStep, "seat 2's open card");
    expectCardAt(layout().cardBox[2][3], seat(2).cards[3], wholeCard, "seat 2's fourth card");
    expectFrameAt(room().gameSprites, 37, layout().seatArea[0].left, layout().seatArea[0].top, 1000, "own turn mark");
    expectFrameAt(room().gameSprites, 19, 534, 319, 1000, "die button");

    for (const auto& round : plan.rounds) {
        ASSERT_TRUE(tickUntil([] {
            const PokerBetOffer& o = *pokerRoomContext().offer;
            return !pokerRoomContext().deal->active && o.active && o.seat == 0;
        }));
        pokerBetOfferReset();
        pokerSendBet(round.ownAction);
    }

    // The result box with the winner's cards, 30 pixels apart.
    ASSERT_TRUE(tickUntil([] { return pokerRoomContext().result->shown == 1; }));
    drawNow();
    const PokerResultBox& box = *pokerRoomContext().result;
    ASSERT_GT(box.cardCount, 0);
    // Left of the title, the rows and the avatar drawn on it.
    expectFrameAt(room().gameSprites, 0, box.box.left, box.box.top, 9, "result box's left edge");
    expectCardAt(box.cardBoxes[0], box.cards[0], 30, "the winner's first card");
    expectCardAt(box.cardBoxes[box.cardCount - 1], box.cards[box.cardCount - 1], wholeCard, "the winner's last card");

    // Through the box's close, the leave and back in the waiting room.
    ASSERT_TRUE(tickUntil([] { return pokerRoomContext().result->shown == 0; }));
    pokerSendLeave();
    ASSERT_TRUE(tickUntil([&] { return d->screenState() == 5u; }));
    EXPECT_TRUE(d->server().waitScriptDone(2000));
    expectNoDebugFile();
}

// While a person types a chat line, the line's frame and text lie right of
// the capture button, which stays in sight as it is when nobody types.
TEST_P(EachRoomDrawingTest, TheOpenChatLineLeavesTheCaptureButtonInSight)
{
    reachTheRoom(peer::pokerWholeHandScript(plan));
    ASSERT_TRUE(tickUntil([&] {
        return d->screenState() == roomConfig->screenState && pokerRoomContext().room && room().playerCount == 3;
    }));
    fw2d::shell().appActive = 1;  // the window a person types into
    ASSERT_TRUE(shared2d::roomNoPopupPage());
    const fw2d::SpriteButton& capture = room().buttons[8];
    const auto captureArea = [&] {
        std::vector<uint16_t> pixels;
        for (int32_t y = capture.top; y <= capture.bottom; ++y)
            for (int32_t x = capture.left; x <= capture.right; ++x)
                pixels.push_back(d->pixel(x, y));
        return pixels;
    };
    drawNow();
    const std::vector<uint16_t> untouched = captureArea();

    room().chatting = 1;
    fw2d::editSetText(room().chatEdit, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    drawNow();
    EXPECT_EQ(captureArea(), untouched) << "the open chat line covers the capture button";
    // The frame's left end, left of the text.
    expectFrameAt(room().gameSprites, 18, pokerChatEditX - 7, pokerChatEditY - 5, 7, "the chat line's frame");
    room().chatting = 0;
}

TEST_F(RoomDrawingTest, APotBeyondThirteenDigitsShowsNinesAndNoCallShowsOneZero)
{
    reachTheRoom(peer::pokerWholeHandScript(plan));
    ASSERT_TRUE(tickUntil(
        [&] { return d->screenState() == 2u && pokerRoomContext().room && room().playerCount == 3; }));
    enum { digitZero = 5, digitNine = 14, comma = 15 };
    room().pot = 100000000000ull;  // 10,000,000,000,000 won: 14 digits
    room().callAmount = 0;
    drawNow();
    const fw2d::SpriteSet& game = room().gameSprites;
    for (int j = 0; j < 13; ++j)
        expectFrameAt(game, digitNine, layout().potDigit[j].x, layout().potDigit[j].y, 1000,
                      "pot digit " + std::to_string(j));
    for (int k = 0; k < 4; ++k)
        expectFrameAt(game, comma, layout().potComma[k].x, layout().potComma[k].y, 1000,
                      "pot comma " + std::to_string(k));
    expectFrameAt(game, digitZero, layout().callDigit[0].x, layout().callDigit[0].y, 1000, "call digit 0");
}

TEST_F(RoomDrawingTest, AMissingFiveSeatBoardIsNamedInItsOwnBox)
{
    fw2d::DriverOptions options;
    options.removeFiles = {"Image\\pokerFive.img"};
    roomConfig = &fiveSeatConfig();
    reachTheRoom(peer::pokerWholeHandScript(plan), options);
    ASSERT_TRUE(d->tickUntil([&] { return !d->boxes().empty(); }));
    EXPECT_EQ(d->boxes().back().text, plat::cp949("Image\\pokerFive.vlt 파일이 없습니다."));
}

TEST_F(RoomDrawingTest, AMissingCardFileIsNamedInABoxAndEndsTheClient)
{
    fw2d::DriverOptions options;
    options.removeFiles = {"Sprite\\pokerCard.spr"};
    reachTheRoom(peer::pokerWholeHandScript(plan), options);
    ASSERT_TRUE(d->tickUntil([&] { return !d->boxes().empty(); }));
    const plat::MessageBoxRequest& box = d->boxes().back();
    EXPECT_EQ(box.caption, plat::cp949("에러"));
    EXPECT_EQ(box.text, plat::cp949("Sprite\\pokerCard.spr 파일이 없습니다."));
    EXPECT_EQ(box.owner, 0u);
    // The room never made its EDIT; the quit that follows finds none to destroy.
    ASSERT_NE(pokerRoomContext().room, nullptr);
    EXPECT_EQ(pokerRoomContext().room->chatEdit.window, 0u);
    EXPECT_EQ(shared2d::roomCommonContext().room->chatEdit, &pokerRoomContext().room->chatEdit);
    const fw2d::ScreenNumbers numbers = roomProfile().states;
    EXPECT_TRUE(d->tickUntil([&] {
        return d->screenState() == numbers.quit || d->screenState() == numbers.close || !d->windowAlive();
    }));
}

} // namespace
} // namespace poker
