// The login screen of a whole client against the fake game server on
// loopback: the sequence on the wire, the accepted record, every refusal's
// page, the server-full page (also the demo server's answer to a second
// user), time-outs, a refused connect and the quit question.
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_login.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/app.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/demo_world.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/encoding/cp949.h"
#include "platform/files/ini_text.h"
#include "platform/random/random.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "testsupport/driver/client_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace fw2d {
namespace {

// Poker's numbers with the login screen and a channel state that only
// counts its ticks.
ClientProfile loginProfile()
{
    ClientProfile p = pokerBaseProfile();
    p.steps[p.states.login] = loginScreenStep;
    p.steps[p.states.channel] = [] { return 1; };
    return p;
}

class PinnedRandom final : public plat::RandomSource {
public:
    explicit PinnedRandom(uint32_t seed) : inner_(seed) {}
    void seed(uint32_t) override {}
    int next() override { return inner_.next(); }

private:
    plat::LcgRandom inner_;
};

peer::AcceptedPlayer richPlayer()
{
    peer::AcceptedPlayer p;
    p.userId = "tester";
    p.name = "Rich";
    p.money = (uint64_t(5) << 32) + 123;  // above 2^32 units
    p.games = 10;
    p.wins = 4;
    p.guildName = "GUILDNAM";
    p.eventResult = 3;
    return p;
}

// Starts the client as the application in front: the screens take clicks
// only then.
int startActive(ClientDriver& d)
{
    int started = d.start();
    plat::broadcastActivateApp(true);
    d.pump();
    return started;
}

// Answers the login request with these messages.
void answerLogin(ClientDriver& d, std::vector<std::vector<uint8_t>> answer)
{
    d.server().ignore(MsgKeepAlive);
    d.server().ignore(MsgClientStamp);
    d.server().handle(MsgLoginRequest, [answer](const peer::RecordedMessage&, peer::Replies& out) {
        for (const auto& m : answer)
            out.send(m);
    });
}

TEST(LoginRoad, SequenceOnTheWireAndTheAcceptedRecordForSeveralSeeds)
{
    for (uint32_t seed : {3u, 1000u, 77777u}) {
        ScopedLoginContext login;
        PinnedRandom random(seed);
        plat::ScopedRandom scoped(random);
        ClientDriver d(loginProfile());
        answerLogin(d, {peer::loginAccepted(richPlayer())});
        ASSERT_EQ(startActive(d), 1);
        ASSERT_TRUE(d.tickUntil([&] { return d.screenState() == 4u; })) << "seed " << seed;
        EXPECT_EQ(screenSubStates().channel, 0u);

        std::vector<peer::RecordedMessage> got = d.server().received();
        size_t i = 0;
        auto decoys = [&](size_t maxLength) {
            size_t n = 0;
            for (; i < got.size() && got[i].code == MsgKeepAlive; ++i, ++n) {
                EXPECT_GE(got[i].bytes.size(), 10u) << "seed " << seed;
                EXPECT_LE(got[i].bytes.size(), maxLength) << "seed " << seed;
            }
            return n;
        };
        size_t first = decoys(41);
        EXPECT_GE(first, 2u);
        EXPECT_LE(first, 9u);
        ASSERT_LT(i, got.size());
        ASSERT_EQ(got[i].code, MsgClientStamp);
        EXPECT_EQ(got[i].bytes.size(), ClientStampLayout::length);
        EXPECT_EQ(got[i].reader().u32(ClientStampLayout::stamp), netSession().settings.clientStamp);
        ++i;
        size_t second = decoys(25);
        EXPECT_GE(second, 3u);
        EXPECT_LE(second, 6u);
        ASSERT_LT(i, got.size());
        ASSERT_EQ(got[i].code, MsgLoginRequest);
        EXPECT_EQ(got[i].bytes.size(), LoginRequestFullLayout::length);
        peer::LoginRequestSeen request = peer::readLoginRequest(got[i]);
        EXPECT_EQ(request.userId, "tester");
        EXPECT_TRUE(request.password == "secret");
        EXPECT_EQ(request.clientVersion, 440);

        const PlayerRecord& r = *playerRecord();
        EXPECT_EQ(r.money, (uint64_t(5) << 32) + 123);
        EXPECT_EQ(r.moneyAtLogin, r.money);
        EXPECT_EQ(r.moneyClass, moneyClassOf(pokerMoneyClasses(), r.money));
        EXPECT_STREQ(r.name, "Rich");
        EXPECT_STREQ(r.guildName, "GUILDNAM");
        EXPECT_EQ(r.eventResult, 3u);
        EXPECT_TRUE(d.boxes().empty());
    }
}

uint32_t pageAfterAnswer(std::vector<std::vector<uint8_t>> answer, int settleTicks = 10)
{
    ScopedLoginContext login;
    ClientDriver d(loginProfile());
    answerLogin(d, std::move(answer));
    EXPECT_EQ(startActive(d), 1);
    d.tickUntil([&] { return d.popupPage() != LoginPageConnecting && d.popupPage() != LoginPageLoggingIn &&
                             d.popupPage() != LoginPageNone; },
                60);
    d.tick(settleTicks);
    return d.popupPage();
}

// Once the login request is out, the password is nowhere in the client's
// memory: not in the launch arguments, not in the sent part of the buffer.
TEST(LoginRoad, ThePasswordIsForgottenOnceTheRequestIsSent)
{
    ScopedLoginContext login;
    ClientDriver d(loginProfile());
    d.server().ignore(MsgKeepAlive);
    d.server().ignore(MsgClientStamp);
    d.server().ignore(MsgLoginRequest);
    ASSERT_EQ(startActive(d), 1);
    EXPECT_STREQ(launchArguments().password, "secret");
    ASSERT_TRUE(d.tickUntil([&] { return d.popupPage() == LoginPageLoggingIn; }));
    for (char c : launchArguments().password)
        EXPECT_EQ(c, '\0');
    const PacketBuffer& sent = netSession().send;
    ASSERT_EQ(sent.fill, 0u);
    EXPECT_TRUE(std::all_of(sent.data, sent.data + sent.size, [](uint8_t b) { return b == 0; }));
    // The request itself carried it.
    ASSERT_TRUE(d.tickUntil([&] {
        for (const peer::RecordedMessage& m : d.server().received())
            if (m.code == MsgLoginRequest)
                return true;
        return false;
    }));
    for (const peer::RecordedMessage& m : d.server().received()) {
        if (m.code == MsgLoginRequest) {
            EXPECT_TRUE(peer::readLoginRequest(m).password == "secret");
        }
    }
}

TEST(LoginRoad, EachRefusalReasonShowsItsPage)
{
    struct Case {
        uint16_t reason;
        uint32_t page;
    };
    const Case cases[] = {
        {0, LoginPageNoSuchId},      {1, LoginPageWrongPassword}, {2, LoginPageAlreadyIn},
        {3, LoginPageServerFailure}, {5, LoginPageNoMoney},       {6, LoginPageSuspended},
        {7, LoginPageUnderAge},      {8, LoginPageWrongVersion},  {9, LoginPageNoChannel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageAfterAnswer({peer::loginRefused(c.reason)}), c.page) << "reason " << c.reason;
}

TEST(LoginRoad, UnknownReasonsLeaveTheWaitingPageUntilItTimesOut)
{
    for (uint16_t reason : {uint16_t(4), uint16_t(10), uint16_t(0xFFFF)}) {
        ScopedLoginContext login;
        ClientDriver d(loginProfile());
        answerLogin(d, {peer::loginRefused(reason)});
        ASSERT_EQ(startActive(d), 1);
        ASSERT_TRUE(d.tickUntil([&] { return d.popupPage() == LoginPageLoggingIn; }));
        d.tick(20);  // the refusal has long arrived
        EXPECT_EQ(d.popupPage(), LoginPageLoggingIn) << "reason " << reason;
        if (reason == 4) {
            d.tick(static_cast<int>(loginAnswerTimeOutMs / tickIntervalMs));
            EXPECT_EQ(d.popupPage(), LoginPageNoAnswer);
        }
    }
}

TEST(LoginRoad, ServerFullShowsItsPageAndAnAcceptanceAfterItStillLogsIn)
{
    EXPECT_EQ(pageAfterAnswer({peer::serverFull()}), LoginPageServerFull);

    ScopedLoginContext login;
    ClientDriver d(loginProfile());
    answerLogin(d, {peer::serverFull(), peer::loginAccepted(richPlayer())});
    ASSERT_EQ(startActive(d), 1);
    EXPECT_TRUE(d.tickUntil([&] { return d.screenState() == 4u; }));
}

// Another user's connection to 127.0.0.1:port, left open and silent.
int connectAnotherUser(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// The demo server plays with one client at a time: a second user who comes
// while the first is served is told at once that the server is full, and
// the page stays while the first plays on, instead of waiting on the login
// page for an answer that never comes.
TEST(LoginRoad, ASecondUserAtTheDemoServerIsToldItIsFull)
{
    ScopedLoginContext login;
    ClientDriver d(loginProfile());
    peer::DemoWorld world;
    world.serve(d.server());
    const int first = connectAnotherUser(d.server().port());
    ASSERT_GE(first, 0);
    ASSERT_EQ(startActive(d), 1);
    EXPECT_TRUE(d.tickUntil([&] { return d.popupPage() == LoginPageServerFull; }, 60))
        << "the page is " << d.popupPage();
    d.tick(30);
    EXPECT_EQ(d.popupPage(), LoginPageServerFull);
    ::close(first);
}

TEST(LoginRoad, ShortOrUnknownMessagesEndTheConnectionPage)
{
    std::vector<uint8_t> shortAccepted = peer::loginAccepted(richPlayer());
    shortAccepted.resize(LoginAcceptedLayout::length - 1);
    storeU16(shortAccepted.data() + kHeaderLength, static_cast<uint16_t>(shortAccepted.size()));
    EXPECT_EQ(pageAfterAnswer({shortAccepted}), LoginPageConnectionEnded);
    EXPECT_EQ(pageAfterAnswer({peer::buildMessage(0x99)}), LoginPageConnectionEnded);
    EXPECT_EQ(pageAfterAnswer({peer::buildMessage(MsgLoginRefused)}), LoginPageConnectionEnded);
}

TEST(LoginRoad, ASilentServerTimesOutToTheNoAnswerPage)
{
    ScopedLoginContext login;
    ClientDriver d(loginProfile());
    d.server().ignore(MsgKeepAlive);
    d.server().ignore(MsgClientStamp);
    d.server().ignore(MsgLoginRequest);
    ASSERT_EQ(startActive(d), 1);
    ASSERT_TRUE(d.tickUntil([&] { return d.popupPage() == LoginPageLoggingIn; }));
    d.tick(static_cast<int>(loginAnswerTimeOutMs / tickIntervalMs) - 5);
    EXPECT_EQ(d.popupPage(), LoginPageLoggingIn);
    d.tick(10);
    EXPECT_EQ(d.popupPage(), LoginPageNoAnswer);
    // Its button (Enter) ends the program.
    d.keyDown(plat::VK_RETURN);
    EXPECT_EQ(d.screenState(), 6u);
}

TEST(LoginRoad, ARefusedConnectShowsTheNoAnswerPage)
{
    ScopedLoginContext login;
    DriverOptions options;
    // Port 1 on loopback: nobody listens, the connect is refused.
    options.launchArgumentsOverride = "127.0.0.1,1,tester,secret";
    options.useOverride = true;
    ClientDriver d(loginProfile(), options);
    ASSERT_EQ(startActive(d), 1);
    EXPECT_TRUE(d.tickUntil([&] { return d.popupPage() == LoginPageNoAnswer; }, 100));
}

TEST(LoginRoad, TheServerClosingAfterTheRequestShowsTheNoAnswerPage)
{
    ScopedLoginContext login;
    ClientDriver d(loginProfile());
    d.server().ignore(MsgKeepAlive);
    d.server().ignore(MsgClientStamp);
    d.server().setScript({peer::expectMessage(MsgLoginRequest), peer::closeConnection()});
    ASSERT_EQ(startActive(d), 1);
    EXPECT_TRUE(d.tickUntil([&] { return d.popupPage() == LoginPageNoAnswer; }, 100));
}

// The quit question follows the popup's priorities: the waiting pages are
// more important, so closing the window neither hides them nor stops their
// time-outs.
TEST(LoginRoad, ClosingWhileConnectingKeepsTheWaitingPageAndTheLoginGoesOn)
{
    ScopedLoginContext login;
    ClientDriver d(loginProfile());
    answerLogin(d, {peer::loginAccepted(richPlayer())});
    ASSERT_EQ(startActive(d), 1);
    d.tick();  // build and connect; the connect notice has not been seen yet
    ASSERT_EQ(d.popupPage(), LoginPageConnecting);
    d.closeWindow();
    EXPECT_EQ(d.popupPage(), LoginPageConnecting);
    EXPECT_TRUE(d.tickUntil([&] { return d.screenState() == 4u; }));
}

TEST(LoginRoad, ClosingWhileLoggingInKeepsTheWaitingPageUntilASilentServerTimesOut)
{
    ScopedLoginContext login;
    ClientDriver d(loginProfile());
    d.server().ignore(MsgKeepAlive);
    d.server().ignore(MsgClientStamp);
    d.server().ignore(MsgLoginRequest);
    ASSERT_EQ(startActive(d), 1);
    ASSERT_TRUE(d.tickUntil([&] { return d.popupPage() == LoginPageLoggingIn; }));
    d.closeWindow();
    EXPECT_EQ(d.popupPage(), LoginPageLoggingIn);
    d.tick(static_cast<int>(loginAnswerTimeOutMs / tickIntervalMs) + 2);
    EXPECT_EQ(d.popupPage(), LoginPageNoAnswer);
}

// The login sequence goes out only while the connecting page is current: a
// connection that comes up with no page shown sends nothing. With no page
// shown the close asks the quit question; no hides it, yes quits.
TEST(LoginRoad, WithoutTheConnectingPageNothingIsSentAndTheQuitQuestionIsAsked)
{
    ScopedLoginContext login;
    ClientDriver d(loginProfile());
    answerLogin(d, {peer::loginAccepted(richPlayer())});
    ASSERT_EQ(startActive(d), 1);
    d.tick();
    ASSERT_EQ(d.popupPage(), LoginPageConnecting);
    popupShow(mainPopup(), LoginPageNone);
    d.closeWindow();
    EXPECT_EQ(d.popupPage(), LoginPageQuit);
    d.closeWindow();  // asked again while up: stays
    EXPECT_EQ(d.popupPage(), LoginPageQuit);
    d.keyDown(plat::VK_ESCAPE);
    EXPECT_EQ(d.popupPage(), LoginPageNone);

    EXPECT_TRUE(d.tickUntil([] { return netSession().socket.connected == 1; }));
    d.tick(20);
    for (const peer::RecordedMessage& m : d.server().received())
        EXPECT_NE(m.code, MsgLoginRequest);
    EXPECT_EQ(d.screenState(), 1u);

    d.closeWindow();
    ASSERT_EQ(d.popupPage(), LoginPageQuit);
    const PopupPage* page = popupFindPage(mainPopup(), LoginPageQuit);
    ASSERT_NE(page, nullptr);
    d.click(page->buttonA.left + 2, page->buttonA.top + 2);
    EXPECT_EQ(d.screenState(), 6u);
}

TEST(LoginRoad, SuspendedPageNamesTheSupportAddressAsPlainText)
{
    ScopedLoginContext login;
    ClientDriver d(loginProfile());
    {
        // The installed file's own [Login] section gives way to one whose
        // address looks like a format.
        const auto path = d.programFolder() / "2d-client.ini";
        std::string text = plat::readTextFile(path.string()).value_or("");
        text = text.substr(0, text.find("[Login]"));
        std::ofstream(path, std::ios::trunc) << text << "[Login]\nSupportAddress=help%s%n@example.org\n";
    }
    answerLogin(d, {peer::loginRefused(LoginRefusedSuspended)});
    ASSERT_EQ(startActive(d), 1);
    ASSERT_TRUE(d.tickUntil([&] { return d.popupPage() == LoginPageSuspended; }));
    const PopupPage* page = popupFindPage(mainPopup(), LoginPageSuspended);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->lineCount, 2);
    EXPECT_EQ(std::string(popupPageLine(*page, 1)), "help%s%n@example.org" + plat::cp949("로 문의해 주세요"));
}

} // namespace
} // namespace fw2d
