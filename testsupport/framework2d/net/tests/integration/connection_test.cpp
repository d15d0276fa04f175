// The client's connection against the fake game server over 127.0.0.1: both
// scramblers with the installed settings, refused connects, the server
// closing or resetting, and a stream larger than the receive buffer.
#include "framework2d/net/message_codes.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/tests/net_test_support.h"
#include "peers/gameserver/game_server.h"
#include "platform/dialogs/message_box.h"
#include "platform/net/socket_codes.h"
#include "platform/time/clock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fw2d {
namespace {

constexpr plat::UINT kSocketMessage = plat::WM_USER + 1;

NetSettings installedSettings()
{
    NetSettings s;
    EXPECT_TRUE(loadNetSettings(testing::installedSettingsPath(), s));
    return s;
}

uint16_t unusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(fd);
    return ntohs(sa.sin_port);
}

struct ConnectionFixture : ::testing::Test {
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char arg0[] = "test";
            static char* argv[] = {arg0, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    NetSettings settings = installedSettings();
    WorkPool pool;
    NetSession session;
    peer::GameServer server{settings};
    plat::MessageBoxRecorder boxes;
    int readNotices = 0;
    plat::HWND hwnd = plat::registerWindowProc([this](plat::HWND, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
        if (m == kSocketMessage) {
            readNotices += plat::selectEvent(l) == plat::FD_READ;
            netOnSocketEvent(session, w, l);
        }
        return plat::LRESULT{0};
    });

    void SetUp() override
    {
        poolConstruct(pool);
        ASSERT_EQ(poolCreate(pool, 2 * kPacketBufferSize + 64), 1);
        session.settings = settings;
        packetTemplatesInit(session);
        netTimersInit(session);
        ASSERT_EQ(sendBufferInit(session, kPacketBufferSize, pool), 1);
        ASSERT_EQ(receiveBufferInit(session, kPacketBufferSize, pool), 1);
        ASSERT_EQ(netStartup(session.socket), 1);
        server.ignore(MsgKeepAlive);
    }
    void TearDown() override
    {
        server.stop();
        netCleanup(session.socket);
        plat::unregisterWindowProc(hwnd);
        poolFree(pool);
    }

    // The login screen's part: a new socket, the server, the connect.
    int connectTo(uint16_t port)
    {
        packetResetForConnection(session);
        if (!netCreateSocket(session.socket))
            return 0;
        netSetServer(session.socket, "127.0.0.1", port);
        if (!netResolveServer(session.socket))
            return 0;
        return netConnect(session.socket, hwnd, kSocketMessage);
    }

    bool pumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 2500; ++i) {
            plat::processPendingMessages();
            if (done())
                return true;
            plat::sleepMs(2);
        }
        return false;
    }

    // One tick of a screen's message loop: every complete message, by code.
    std::vector<uint16_t> takeMessages()
    {
        std::vector<uint16_t> codes;
        while (const uint8_t* m = packetNext(session)) {
            codes.push_back(loadU16(m + kHeaderCode));
            packetConsume(session);
        }
        return codes;
    }

    void startAndConnect(peer::Script script)
    {
        ASSERT_TRUE(server.listen());
        server.setScript(std::move(script));
        server.start();
        ASSERT_EQ(connectTo(server.port()), 1);
        ASSERT_TRUE(pumpUntil([&] { return session.socket.connected == 1; }));
    }

    void queueStamp()
    {
        uint8_t* m = packetAlloc(session, ClientStampLayout::length);
        ASSERT_NE(m, nullptr);
        MessageWriter w(m, ClientStampLayout::length);
        w.u16(kHeaderCode, MsgClientStamp);
        w.u32(ClientStampLayout::stamp, settings.clientStamp);
    }
};

TEST_F(ConnectionFixture, ARefusedConnectIsALostConnectionWithoutABox)
{
    ASSERT_EQ(connectTo(unusedPort()), 1);  // under way
    EXPECT_EQ(session.socket.closed, 0);
    ASSERT_TRUE(pumpUntil([&] { return session.socket.closed == 1; }));
    EXPECT_EQ(session.socket.connected, 0);
    EXPECT_EQ(takeMessages(), std::vector<uint16_t>{MsgDisconnect});
    EXPECT_EQ(takeMessages(), std::vector<uint16_t>{});
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ConnectionFixture, BothDirectionsAreScrambledWithTheSharedSettings)
{
    const auto roomList = peer::buildMessage(MsgRoomList, std::vector<uint8_t>(40, 7));
    const auto notice = peer::buildMessage(MsgChatNotice, std::vector<uint8_t>(30, 'n'));
    startAndConnect({
        peer::expectMessage(MsgClientStamp, 5000, [&](const peer::RecordedMessage& m) {
            return m.bytes.size() == ClientStampLayout::length &&
                   m.reader().u32(ClientStampLayout::stamp) == settings.clientStamp;
        }),
        peer::expectMessage(MsgChatSend),
        peer::sendMessage(roomList),
        peer::splitNextAt(3),
        peer::sendMessage(notice),
    });

    queueStamp();
    packetFlush(session);
    uint8_t* chat = packetAlloc(session, 14);
    ASSERT_NE(chat, nullptr);
    MessageWriter w(chat, 14);
    w.u16(kHeaderCode, MsgChatSend);
    w.u16(ChatSendLayout::kind, 1);
    w.text(ChatSendLayout::text, 4, "hi!");
    const std::vector<uint8_t> chatPlain(chat, chat + 14);
    packetKeepAlive(session);  // the tick's flush

    std::vector<uint16_t> codes;
    ASSERT_TRUE(pumpUntil([&] {
        auto now = takeMessages();
        codes.insert(codes.end(), now.begin(), now.end());
        return codes.size() >= 2;
    }));
    EXPECT_EQ(codes, (std::vector<uint16_t>{MsgRoomList, MsgChatNotice}));
    ASSERT_TRUE(server.waitScriptDone(5000));
    EXPECT_EQ(server.failure(), "");

    std::vector<uint8_t> expected = server.received().at(0).bytes;
    expected.insert(expected.end(), chatPlain.begin(), chatPlain.end());
    EXPECT_EQ(server.receivedStream(), expected);
}

TEST_F(ConnectionFixture, ServerCloseAfterAMessageAndThreeStrayBytes)
{
    startAndConnect({
        peer::sendMessage(peer::buildMessage(MsgChannelList, {1, 2})),
        peer::sendMessage({0x1F, 0x2F, 0x40}),
        peer::closeConnection(),
    });
    std::vector<uint16_t> codes;
    ASSERT_TRUE(pumpUntil([&] {
        auto now = takeMessages();
        codes.insert(codes.end(), now.begin(), now.end());
        return session.socket.connected == 0 && !codes.empty() && codes.back() == MsgDisconnect;
    }));
    EXPECT_EQ(codes, (std::vector<uint16_t>{MsgChannelList, MsgDisconnect}));
    EXPECT_EQ(takeMessages(), std::vector<uint16_t>{});
    EXPECT_EQ(session.receive.fill, 0u);
    EXPECT_TRUE(boxes.boxes().empty());
}

// A repeating action of the server (the demo's clock) runs again and again
// while the client stays.
TEST_F(ConnectionFixture, TheServersRepeatingActionRunsWhileTheClientStays)
{
    server.every(20, [](peer::Replies& out) { out.send(peer::buildMessage(MsgChannelUserCounts, {0, 0})); });
    startAndConnect({});
    size_t seen = 0;
    ASSERT_TRUE(pumpUntil([&] {
        seen += takeMessages().size();
        return seen >= 4;
    }));
}

// A call runs on the server's thread between the client's messages (a test
// steps the server's clock this way): what the client sent before it is
// answered first, and the call's own answer is written when it returns.
// Once the server has stopped, a call is refused at once.
TEST_F(ConnectionFixture, ACallRunsAfterTheClientsEarlierMessagesAreAnswered)
{
    server.handle(MsgClientStamp, [](const peer::RecordedMessage&, peer::Replies& out) {
        out.send(peer::buildMessage(MsgChannelList, {1, 2}));
    });
    startAndConnect({});
    queueStamp();
    packetFlush(session);
    size_t seenByCall = 0;
    ASSERT_TRUE(server.call([&](peer::Replies& out) {
        seenByCall = server.received().size();
        out.send(peer::buildMessage(MsgChannelUserCounts, {0, 0}));
    }));
    EXPECT_EQ(seenByCall, 1u);
    std::vector<uint16_t> codes;
    ASSERT_TRUE(pumpUntil([&] {
        auto now = takeMessages();
        codes.insert(codes.end(), now.begin(), now.end());
        return codes.size() >= 2;
    }));
    EXPECT_EQ(codes, (std::vector<uint16_t>{MsgChannelList, MsgChannelUserCounts}));

    server.stop();
    EXPECT_FALSE(server.call([](peer::Replies&) {}, 10000));
}

// On a test's clock the script's pauses and limits count on that clock
// alone, however much real time passes, and a call runs once the script has
// gone as far as it can at the clock's time. A call before any client is
// answered at once, unserved.
TEST_F(ConnectionFixture, OnATestsClockTheScriptKeepsThatClockAndCallsComeBetweenItsSteps)
{
    std::atomic<uint32_t> now{5000};
    server.setClock([&] { return now.load(); });
    ASSERT_TRUE(server.listen());
    server.setScript({peer::pauseFor(500), peer::sendMessage(peer::buildMessage(MsgChannelList, {1, 2})),
                      peer::expectMessage(MsgClientStamp, 200)});
    server.start();
    EXPECT_FALSE(server.call([](peer::Replies&) {}, 10000));
    ASSERT_EQ(connectTo(server.port()), 1);
    ASSERT_TRUE(pumpUntil([&] { return session.socket.connected == 1; }));
    // The server's step, then what has come (the socket's notice and the
    // read take a pass of the message loop each).
    auto step = [&] {
        EXPECT_TRUE(server.call([](peer::Replies&) {}));
        for (int i = 0; i < 3; ++i)
            plat::processPendingMessages();
        return takeMessages();
    };

    plat::sleepMs(600);  // real time beyond the pause
    EXPECT_EQ(step(), std::vector<uint16_t>{});
    now += 499;
    EXPECT_EQ(step(), std::vector<uint16_t>{});
    now += 1;
    std::vector<uint16_t> came = step();
    ASSERT_TRUE(pumpUntil([&] {
        for (uint16_t code : takeMessages())
            came.push_back(code);
        return !came.empty();
    }));
    EXPECT_EQ(came, std::vector<uint16_t>{MsgChannelList});

    plat::sleepMs(300);  // real time beyond the limit
    EXPECT_EQ(step(), std::vector<uint16_t>{});
    EXPECT_EQ(server.failure(), "");
    now += 200;
    step();
    EXPECT_EQ(server.failure(), "no 0xF2 within 200 ms");
}

TEST_F(ConnectionFixture, ResetByTheServerShowsNoBoxAndEndsInOneDisconnect)
{
    startAndConnect({peer::pauseFor(20), peer::resetConnection()});
    ASSERT_TRUE(pumpUntil([&] { return session.socket.closed == 1; }));
    EXPECT_EQ(session.socket.connected, 0);
    EXPECT_EQ(takeMessages(), std::vector<uint16_t>{MsgDisconnect});
    EXPECT_TRUE(boxes.boxes().empty());

    // Later sends do nothing: the queue stays, no further loss is reported.
    queueStamp();
    packetFlush(session);
    EXPECT_EQ(session.send.fill, ClientStampLayout::length);
    EXPECT_EQ(takeMessages(), std::vector<uint16_t>{});
}

TEST_F(ConnectionFixture, AStreamLargerThanTheBufferArrivesWholeWithoutBusyNotices)
{
    constexpr int kCount = 200;
    server.handle(MsgRoomJoin, [](const peer::RecordedMessage&, peer::Replies& out) {
        for (int i = 0; i < kCount; ++i)
            out.send(peer::buildMessage(MsgRoomList, std::vector<uint8_t>(994, static_cast<uint8_t>(i))));
    });
    startAndConnect({peer::expectClientClose(20000)});

    uint8_t* join = packetAlloc(session, RoomJoinLayout::length);
    ASSERT_NE(join, nullptr);
    storeU16(join + kHeaderCode, MsgRoomJoin);
    packetFlush(session);

    // The screens are busy: nothing is consumed until the buffer is full.
    ASSERT_TRUE(pumpUntil([&] { return session.receive.fill == kPacketBufferSize; }));
    int noticesWhenFull = readNotices;
    for (int i = 0; i < 50; ++i) {
        plat::processPendingMessages();
        plat::sleepMs(1);
    }
    EXPECT_LE(readNotices - noticesWhenFull, 1);  // one told of no room, then quiet

    int seen = 0;
    bool inOrder = true;
    ASSERT_TRUE(pumpUntil([&] {
        while (const uint8_t* m = packetNext(session)) {
            inOrder = inOrder && loadU16(m + kHeaderCode) == MsgRoomList && m[6] == static_cast<uint8_t>(seen);
            ++seen;
            packetConsume(session);
        }
        return seen >= kCount;
    }));
    EXPECT_EQ(seen, kCount);
    EXPECT_TRUE(inOrder);

    netClose(session.socket);
    ASSERT_TRUE(server.waitScriptDone(5000));
    EXPECT_EQ(server.failure(), "");
}

} // namespace
} // namespace fw2d
