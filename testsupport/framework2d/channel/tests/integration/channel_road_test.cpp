// The channel screen of a whole client against the fake game server on
// loopback: the list after the login, selecting a channel, the refresh
// guard, entering (entered, full), the bars, system texts, unknown codes,
// no channel at all and the all-in event.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/app.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/demo_world.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/received_messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace fw2d {
namespace {

using G = ChannelGeometry;

ClientProfile channelProfile()
{
    ClientProfile p = pokerBaseProfile();
    p.steps[p.states.login] = loginScreenStep;
    p.steps[p.states.channel] = channelScreenStep;
    p.steps[p.states.lobby] = [] { return 1; };
    return p;
}

// Two groups; the first group's first channel has sub-channels of 0, 30 (full)
// and 12 users out of 30.
const std::vector<peer::ChannelGroupEntry> kGroups = {{0, 2, 3, 30}, {2, 1, 2, 50}};
const std::vector<uint16_t> kCounts = {0, 30, 12};

struct ChannelTest : ::testing::Test {
    ScopedLoginContext login;
    ScopedChannelContext channel;
    std::unique_ptr<ClientDriver> d;

    // Logs in with this player and this list as the server's answer.
    void start(peer::AcceptedPlayer player = {}, std::vector<uint8_t> list = peer::channelList(kGroups, kCounts))
    {
        d = std::make_unique<ClientDriver>(channelProfile());
        if (player.userId.empty())
            player.userId = "tester";
        d->server().ignore(MsgKeepAlive);
        d->server().ignore(MsgClientStamp);
        d->server().handle(MsgLoginRequest, [player, list](const peer::RecordedMessage&, peer::Replies& out) {
            out.send(peer::loginAccepted(player));
            out.send(list);
        });
    }
    void run()
    {
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 4u && d->popupPage() != ChannelPageReceiving; }));
    }
    const ChannelData& data() const { return channelContext().screen->data; }
    // Ticks until the server has seen n messages of the code.
    bool serverSaw(uint16_t code, size_t n)
    {
        return tickUntilReceived(*d, code, n);
    }
    void clickLine(uint32_t line) { d->click(G::listX + 50, G::listY + G::rowStep * int(line) + 10); }
    void clickEnter(uint32_t sub) { d->click(G::enterLeft + 5, G::enterTop + G::rowStep * int(sub) + 5); }
    void clickRefresh() { d->click(600, 550); }
};

TEST_F(ChannelTest, ListIsShownThenAnotherChannelIsSelectedAndEntered)
{
    peer::DemoWorld world;
    d = std::make_unique<ClientDriver>(channelProfile());
    world.serve(d->server());
    run();
    EXPECT_EQ(d->popupPage(), ChannelPageNone);
    ASSERT_EQ(data().groupCount, world.groups().size());
    EXPECT_EQ(data().selectedGroup, 0u);
    EXPECT_EQ(data().selectedChannel, 0u);

    clickLine(0);  // the selected line: nothing is sent
    d->tick(3);
    EXPECT_EQ(receivedCount(*d, MsgChannelListRequest), 0u);

    clickLine(1);  // group 0, channel 1
    EXPECT_EQ(d->popupPage(), ChannelPageReceiving);
    ASSERT_TRUE(serverSaw(MsgChannelListRequest, 1));
    peer::ChannelRequestSeen asked = peer::readChannelRequest(d->server().received().back());
    EXPECT_EQ(asked.group, world.groups()[0].groupId);
    EXPECT_EQ(asked.channel, 1);
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == ChannelPageNone; }));
    EXPECT_EQ(data().selectedChannel, 1u);
    ASSERT_EQ(data().userCountCount, world.groups()[0].subChannelCount);
    for (uint32_t s = 0; s < data().userCountCount; ++s)
        EXPECT_EQ(data().userCounts[s], world.users(world.groups()[0].groupId, 1, uint16_t(s)));

    uint32_t open = 0;
    while (channelSubChannelFull(data(), open))
        ++open;
    clickEnter(open);
    EXPECT_EQ(d->popupPage(), ChannelPageEntering);
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 5u; }));
    EXPECT_EQ(screenSubStates().lobby, 0u);
    peer::ChannelRequestSeen entered{};
    for (const auto& m : d->server().received())
        if (m.code == MsgChannelEnter)
            entered = peer::readChannelRequest(m);
    EXPECT_EQ(entered.channel, 1);
    EXPECT_EQ(entered.subChannel, open);
    const PlayerRecord& r = *playerRecord();
    EXPECT_EQ(r.channelIndex, 1u);
    EXPECT_EQ(r.subChannelIndex, open);
    EXPECT_EQ(r.capacity, world.groups()[0].capacity);
    d.reset();  // the server answers from the world until it stops
}

TEST_F(ChannelTest, AFullSubChannelTakesNoClickAndAFullAnswerShowsItsPage)
{
    start();
    d->server().handle(MsgChannelEnter, [](const peer::RecordedMessage&, peer::Replies& out) {
        out.send(peer::channelEnterResult(ChannelFull));
    });
    run();
    clickEnter(1);  // 30 of 30
    d->tick(3);
    EXPECT_EQ(receivedCount(*d, MsgChannelEnter), 0u);
    EXPECT_EQ(d->popupPage(), ChannelPageNone);

    clickEnter(2);
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == ChannelPageFull; }));
    EXPECT_EQ(d->screenState(), 4u);
    d->keyDown(plat::VK_ESCAPE);  // Enter or Esc close it
    EXPECT_EQ(d->popupPage(), ChannelPageNone);
}

TEST_F(ChannelTest, BarsAreDrawnOnlyForUsers)
{
    start();
    run();
    d->tick(2);
    // Row 0 has no users, row 1 is full: the same background apart from the bar.
    int x = G::barX + G::barStep * 35 + 1;
    int y = G::barY + 3;
    EXPECT_NE(d->pixel(x, y), d->pixel(x, y + G::rowStep));
    // Row 2 (12 of 30: 28 steps) ends before that x; row 0 is bare there too.
    EXPECT_EQ(d->pixel(x, y), d->pixel(x, y + 2 * G::rowStep));
}

TEST_F(ChannelTest, RefreshIsInertForTwoSecondsAfterEachRequest)
{
    start();
    d->server().handle(MsgChannelListRequest, [](const peer::RecordedMessage&, peer::Replies& out) {
        out.send(peer::channelUserCounts(kCounts));
    });
    run();
    clickRefresh();  // within 2 s of the screen's start
    d->tick(2);
    EXPECT_EQ(receivedCount(*d, MsgChannelListRequest), 0u);

    d->tick(int(channelRefreshGuardMs / tickIntervalMs) + 1);
    clickRefresh();
    ASSERT_TRUE(serverSaw(MsgChannelListRequest, 1));
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == ChannelPageNone; }));
    clickRefresh();  // again at once
    d->tick(3);
    EXPECT_EQ(receivedCount(*d, MsgChannelListRequest), 1u);

    d->tick(int(channelRefreshGuardMs / tickIntervalMs) + 1);
    clickRefresh();
    EXPECT_TRUE(serverSaw(MsgChannelListRequest, 2));
}

TEST_F(ChannelTest, UnknownOrShortMessagesShowTheConnectionEndedPageWhoseButtonQuits)
{
    const std::vector<std::vector<uint8_t>> answers = {
        peer::buildMessage(0x99),
        peer::buildMessage(MsgChannelEnterResult),       // shorter than its layout
        peer::chatNotice(0, "not for this screen"),
        peer::disconnectMessage(),
    };
    for (const auto& answer : answers) {
        start();
        run();
        d->server().handle(MsgChannelListRequest,
                           [answer](const peer::RecordedMessage&, peer::Replies& out) { out.send(answer); });
        d->tick(int(channelRefreshGuardMs / tickIntervalMs) + 1);
        clickRefresh();
        ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == ChannelPageConnectionEnded; }, 100));
        d->keyDown(plat::VK_RETURN);
        EXPECT_EQ(d->screenState(), 6u);
        d.reset();
    }
}

TEST_F(ChannelTest, SystemTextIsShownAsItStands)
{
    start();
    d->server().handle(MsgChannelListRequest, [](const peer::RecordedMessage&, peer::Replies& out) {
        out.send(peer::chatNotice(chatNoticeSystemKind, "100%s %n done"));
    });
    run();
    d->tick(int(channelRefreshGuardMs / tickIntervalMs) + 1);
    clickRefresh();
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == ChannelPageSystem; }));
    const PopupPage* page = popupFindPage(mainPopup(), ChannelPageSystem);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->lineCount, 1);
    EXPECT_STREQ(popupPageLine(*page, 0), "100%s %n done");
}

TEST_F(ChannelTest, NoGroupKeepsTheNoChannelPageUntilItsButtonQuits)
{
    start({}, peer::channelList({}, {}));
    ASSERT_EQ(d->start(), 1);
    plat::broadcastActivateApp(true);
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == ChannelPageNoChannel; }));
    d->tick(5);
    EXPECT_EQ(d->popupPage(), ChannelPageNoChannel);
    d->keyDown(plat::VK_RETURN);
    EXPECT_EQ(d->screenState(), 6u);
}

TEST_F(ChannelTest, AllInEventRevealsThePrizeAndAddsIt)
{
    struct Case {
        uint16_t result;
        uint32_t page;
        uint64_t prize;
    };
    const Case cases[] = {
        {3, ChannelPagePrize500, eventPrize500},
        {4, ChannelPagePrize100, eventPrize100},
        {5, ChannelPagePrize1000, eventPrize1000},
        {1, ChannelPageNoPrize, 0},
    };
    for (const Case& c : cases) {
        peer::AcceptedPlayer player;
        player.money = 1000;
        player.eventResult = c.result;
        start(player);
        run();
        EXPECT_EQ(d->popupPage(), ChannelPageEventDraw);
        d->tick(int(channelEventRevealMs / tickIntervalMs) + 1);
        EXPECT_EQ(d->popupPage(), c.page) << c.result;
        EXPECT_EQ(playerRecord()->money, 1000 + c.prize) << c.result;
        EXPECT_EQ(playerRecord()->eventResult, 0u);
        d->keyDown(plat::VK_RETURN);
        EXPECT_EQ(d->popupPage(), ChannelPageNone);
        d.reset();
    }
}

TEST_F(ChannelTest, ASilentServerAfterARequestTimesOutAndItsPageDisconnects)
{
    start();
    run();
    d->tick(int(channelRefreshGuardMs / tickIntervalMs) + 1);
    clickRefresh();
    EXPECT_EQ(d->popupPage(), ChannelPageReceiving);
    d->tick(int(channelWaitTimeOutMs / tickIntervalMs) + 2);
    EXPECT_EQ(d->popupPage(), ChannelPageNoAnswer);
    d->keyDown(plat::VK_RETURN);
    EXPECT_EQ(d->screenState(), 6u);
    EXPECT_TRUE(serverSaw(MsgDisconnect, 1));
}

// The quit question keeps to the popup's priorities: the waiting page and
// its time-out stay when the window is closed; with no page up it is asked.
TEST_F(ChannelTest, ClosingWhileWaitingKeepsTheWaitingPageAndItsTimeOut)
{
    start();
    run();
    d->closeWindow();
    EXPECT_EQ(d->popupPage(), ChannelPageQuit);
    d->keyDown(plat::VK_ESCAPE);
    EXPECT_EQ(d->popupPage(), ChannelPageNone);

    d->tick(int(channelRefreshGuardMs / tickIntervalMs) + 1);
    clickRefresh();
    ASSERT_EQ(d->popupPage(), ChannelPageReceiving);
    d->closeWindow();
    EXPECT_EQ(d->popupPage(), ChannelPageReceiving);
    d->tick(int(channelWaitTimeOutMs / tickIntervalMs) + 2);
    EXPECT_EQ(d->popupPage(), ChannelPageNoAnswer);
}

// The hand over the player's own information follows the window the user
// works in, whatever the application-active flag last said.
TEST_F(ChannelTest, TheHandCursorFollowsTheForegroundWindow)
{
    // The screen reads the pointer where its tick last polled it.
    auto hover = [&](int x, int y) {
        d->moveMouse(x, y);
        d->tick();
        d->moveMouse(x, y);
    };
    start();
    run();
    const int myInfoX = G::myInfoLeft + 10, myInfoY = G::myInfoTop + 10;
    d->bringMainWindowToFront();
    plat::broadcastActivateApp(false);
    hover(myInfoX, myInfoY);
    EXPECT_EQ(d->cursor(), plat::CursorShape::Hand);
    hover(100, 300);
    EXPECT_EQ(d->cursor(), plat::CursorShape::Arrow);

    plat::broadcastActivateApp(true);
    d->bringOtherWindowToFront();
    hover(myInfoX, myInfoY);
    EXPECT_EQ(d->cursor(), plat::CursorShape::Arrow);
}

// A server that seats the client in a sub-channel it did not ask for (the
// demo's tour): the waiting room knows the selected channel and its
// capacity, in the first sub-channel that is not full.
TEST_F(ChannelTest, AnEntryNobodyAskedForTakesTheSelectedChannelAndItsCapacity)
{
    peer::AcceptedPlayer player;
    player.userId = "tester";
    d = std::make_unique<ClientDriver>(channelProfile());
    d->server().ignore(MsgKeepAlive);
    d->server().ignore(MsgClientStamp);
    d->server().handle(MsgLoginRequest, [player](const peer::RecordedMessage&, peer::Replies& out) {
        out.send(peer::loginAccepted(player));
        out.send(peer::channelList({{2, 1, 3, 30}}, {30, 12, 0}));
        out.send(peer::channelEnterResult(ChannelEntered));
    });
    ASSERT_EQ(d->start(), 1);
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 5u; }));
    const PlayerRecord& r = *playerRecord();
    EXPECT_EQ(r.channelGroup, 2u);
    EXPECT_EQ(r.channelIndex, 0u);
    EXPECT_EQ(r.subChannelIndex, 1u);
    EXPECT_EQ(r.capacity, 30u);
}

} // namespace
} // namespace fw2d
