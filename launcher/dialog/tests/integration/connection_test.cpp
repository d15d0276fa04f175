// The main dialog against the fake portal server: connecting over the
// ports, the greeting and the hello, the stream cut anywhere, broken
// lengths, lost connections, "종료", and boxes open while bytes arrive.
#include "launcher/dialog/tests/integration/launcher_fixture.h"

#include "launcher/launch/string_table.h"
#include "launcher/protocol/portal_messages.h"
#include "platform/encoding/cp949.h"
#include "platform/window/messages.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace launcher::testing {
namespace {

using namespace peer;

// A message whose id no handler takes, of the given payload length.
CPortalPacket unknown(size_t payload)
{
    CPortalPacket p;
    p.packetBegin(0x9999);
    std::vector<uint8_t> bytes(payload, 0x41);
    p.packetPutBytes(bytes.data(), bytes.size());
    return p;
}

std::vector<uint8_t> concat(std::initializer_list<CPortalPacket> messages)
{
    std::vector<uint8_t> all;
    for (const auto& m : messages) {
        auto b = bytesOf(m);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

// SV_DUPLICATE_LOGIN 0 makes the launcher say hello again: a handler whose
// effect the server sees.
const CPortalPacket helloAgain = writeByte(SV_DUPLICATE_LOGIN, 0);

using ConnectionTest = LauncherFixture;

TEST_F(ConnectionTest, TheHelloFollowsTheConnectionAndTheStatusSaysSo)
{
    setenv("SUITE_SCREENSHOT_DIR", (root / "shots").c_str(), 1);
    context.screenshotFolder = (root / "shots").string();
    startServer({expectPortal(CL_HELLO)});
    startLauncher();
    EXPECT_EQ(dlg->windowTitle().toStdString(), "<-| |->");
    ASSERT_TRUE(connectToServer());
    EXPECT_TRUE(pumpUntil([&] { return dlg->lastStatusId == 105; }));
    EXPECT_EQ(dlg->statusText(), plat::cp949(launcherString(105)));
    EXPECT_EQ(server.receivedStream(), (std::vector<uint8_t>{0x0E, 0x80, 0x00, 0x00}));
    EXPECT_TRUE(fs::exists(root / "shots/status-104.png"));
    EXPECT_TRUE(fs::exists(root / "shots/status-105.png"));
}

TEST_F(ConnectionTest, AGatewayGreetingGoesFirstWithoutAZeroByte)
{
    startServer({expectPortalRaw({'s', '-', '7', '7'}), expectPortal(CL_HELLO)});
    startLauncher("UNITEL IP 127.0.0.1 PO 4600 SID s-77");
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
}

TEST_F(ConnectionTest, MessagesAreDispatchedWhereverTheServerCutsThem)
{
    // Two messages and an unknown one in one read; a header split in two;
    // 12 KB in pieces with the handled message last.
    const auto twoInOne = concat({helloAgain, unknown(3), helloAgain});
    startServer({expectPortal(CL_HELLO), sendPortalRaw(twoInOne), splitPortalAt(2), sendPortal(helloAgain),
                 sendPortalRaw(concat({unknown(8000), unknown(4000), helloAgain}))});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    EXPECT_TRUE(serverGot(CL_HELLO, 5)) << countReceived(CL_HELLO);
    EXPECT_EQ(dlg->receiveArea.fill(), 0u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConnectionTest, ALengthAboveTheLimitClosesTheConnectionAndAsksToReconnect)
{
    answer = plat::IDCANCEL;
    startServer({expectPortal(CL_HELLO), sendPortalRaw({0x0F, 0x80, 0xFD, 0x1F, 1, 2, 3})});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    EXPECT_EQ(boxesWith(150), 1u);
    EXPECT_EQ(boxes[0].flags, unsigned(plat::MB_RETRYCANCEL | plat::MB_ICONWARNING));
}

// Two ports that refuse every connection (bound, never listening, so that
// no other program's server can take them meanwhile) and the server
// listening on the port above them.
struct RefusingPorts {
    int fds[2] = {-1, -1};
    uint16_t base = 0;
    ~RefusingPorts()
    {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    static int bindTo(uint16_t port, uint16_t* bound = nullptr)
    {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(port);
        socklen_t len = sizeof sa;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
            ::close(fd);
            return -1;
        }
        if (bound)
            *bound = ntohs(sa.sin_port);
        return fd;
    }
    bool reserve(peer::PortalServer& server)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            fds[0] = bindTo(0, &base);
            if (fds[0] >= 0 && base < 65534) {
                fds[1] = bindTo(static_cast<uint16_t>(base + 1));
                if (fds[1] >= 0 && server.listen(static_cast<uint16_t>(base + 2)))
                    return true;
            }
            for (int& fd : fds) {
                if (fd >= 0)
                    ::close(fd);
                fd = -1;
            }
        }
        return false;
    }
};

TEST_F(ConnectionTest, PortsAreTriedInTurnEveryThreeHundredMilliseconds)
{
    // The two ports below the server's refuse: the third try connects.
    RefusingPorts ports;
    ASSERT_TRUE(ports.reserve(server));
    startServer({expectPortal(CL_HELLO), closePortal(), expectPortal(CL_HELLO)});
    startLauncher("gateway", true);
    EXPECT_EQ(context.target.portCount, 3);
    context.target.basePort = ports.base;
    dlg.reset();
    dlg = std::make_unique<CLauncherDlg>(context);
    dlg->OnInitDialog();
    pumpUntil([] { return false; }, 5);
    for (int i = 0; i < 3 && countReceived(CL_HELLO) == 0; ++i) {
        advance(299);
        EXPECT_EQ(dlg->connectCount, i) << "not before its 300 ms";
        advance(1);
        pumpUntil([&] { return countReceived(CL_HELLO) > 0 || dlg->timerSet(TIMER_CONNECT); }, 2000);
    }
    ASSERT_TRUE(serverGot(CL_HELLO));
    EXPECT_EQ(dlg->connectCount, 3);
    // The server drops the line: Retry starts over at the first port.
    answer = plat::IDRETRY;
    ASSERT_TRUE(pumpUntil([&] { return boxesWith(150) == 1 && dlg->timerSet(TIMER_CONNECT); }));
    for (int i = 0; i < 3 && countReceived(CL_HELLO) < 2; ++i) {
        advance(300);
        pumpUntil([&] { return countReceived(CL_HELLO) > 1 || dlg->timerSet(TIMER_CONNECT); }, 2000);
    }
    EXPECT_TRUE(serverGot(CL_HELLO, 2));
    EXPECT_EQ(dlg->connectCount, 6);
    EXPECT_EQ(server.connections(), 2);
}

// A timer killed while its tick is already on its way stays quiet: the
// connect timer's tick, queued and then overtaken by its kill (and by a
// new setting of it), connects nothing.
TEST_F(ConnectionTest, ATimersTickQueuedBeforeItsKillOrResetDoesNothing)
{
    startServer({expectPortal(CL_HELLO)});
    startLauncher();
    pumpUntil([] { return false; }, 5);  // WM_REQUEST_CONNECT
    ASSERT_TRUE(dlg->timerSet(TIMER_CONNECT));
    clock.advance(300);
    dlg->pollTimers();  // the tick is queued
    dlg->killTimer(TIMER_CONNECT);
    pumpUntil([] { return false; }, 50);
    EXPECT_EQ(dlg->connectCount, 0) << "killed";

    dlg->setTimer(TIMER_CONNECT, 300);
    clock.advance(300);
    dlg->pollTimers();
    dlg->setTimer(TIMER_CONNECT, 300);
    pumpUntil([] { return false; }, 50);
    EXPECT_EQ(dlg->connectCount, 0) << "set anew";
    advance(300);  // the new setting's own tick connects
    EXPECT_TRUE(serverGot(CL_HELLO));
}

TEST_F(ConnectionTest, CloseBeforeAGameSaysGoodbyeClosesAndEnds)
{
    startServer({expectPortal(CL_HELLO), expectPortal(CL_PROCEED), expectPortalClose()});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    dlg->OnCancel();
    EXPECT_EQ(dlg->lastStatusId, 152);
    EXPECT_TRUE(dlg->ended());
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    auto got = server.received();
    EXPECT_EQ(bytesOf(got.back().packet()), (std::vector<uint8_t>{0x0C, 0x80, 0x01, 0x00, 0x00}));
}

// The server drops the line after the hello; the box is answered so.
void dropTheLine(LauncherFixture& f, int answer)
{
    f.answer = answer;
    f.startServer({expectPortal(CL_HELLO), closePortal(), pausePortal(50)});
    f.startLauncher();
    ASSERT_TRUE(f.connectToServer());
    ASSERT_TRUE(f.pumpUntil([&] { return f.boxesWith(150) == 1; }));
}

TEST_F(ConnectionTest, ALostConnectionAnsweredRetryConnectsAgain)
{
    dropTheLine(*this, plat::IDRETRY);
    EXPECT_FALSE(dlg->ended());
    advance(300);
    EXPECT_TRUE(serverGot(CL_HELLO, 2));
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(ConnectionTest, ALostConnectionAnsweredCancelEndsSendingNothing)
{
    dropTheLine(*this, plat::IDCANCEL);
    EXPECT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    // The server reads its end until the launcher closes it: no goodbye came.
    ASSERT_TRUE(pumpUntil([&] { return server.clientClosed(); }));
    EXPECT_EQ(countReceived(CL_PROCEED), 0u);
    EXPECT_EQ(server.receivedStream().size(), 4u) << "the hello alone";
}

TEST_F(ConnectionTest, NoQuestionWhenTheLineDropsWhileClosing)
{
    startServer({expectPortal(CL_HELLO), expectPortal(CL_PROCEED), closePortal()});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    // "종료" once: closing, then the server's close arrives.
    dlg->closing = 1;
    plat::postMessage(dlg->windowHandle(), WM_PIPE_CLOSED, 0, 0);
    pumpUntil([] { return false; }, 50);
    EXPECT_EQ(boxesWith(150), 0u);
}

TEST_F(ConnectionTest, TheLateNoticesOfAReplacedSocketAreDropped)
{
    startServer({expectPortal(CL_HELLO), expectPortal(CL_HELLO)});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    plat::SocketHandle old = dlg->serverSocket->handle();
    plat::postMessage(dlg->windowHandle(), WM_CONNECT_NOW, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return dlg->serverSocket->handle() != old; }));
    plat::postMessage(dlg->windowHandle(), WM_PIPE_CLOSED, 0, static_cast<plat::LPARAM>(old));
    plat::postMessage(dlg->windowHandle(), WM_SOCKET_CONNECTED, 0, static_cast<plat::LPARAM>(old));
    EXPECT_TRUE(serverGot(CL_HELLO, 2));
    pumpUntil([] { return false; }, 50);
    EXPECT_EQ(boxesWith(150), 0u);
    EXPECT_FALSE(dlg->timerSet(TIMER_CONNECT)) << "the old socket's failure asks for no new connection";
}

TEST_F(ConnectionTest, AHandlerInItsBoxIsNotEnteredAgainByTheBytesThatArrive)
{
    // The blacklist notice's box stays open while the next message comes.
    startServer({expectPortal(CL_HELLO), sendPortal(writeBlacklist({3, plat::cp949("홍길동")})), pausePortal(30),
                 sendPortal(helloAgain)});
    size_t hellosDuringBox = 0;
    onBox = [&](const plat::MessageBoxRequest&) {
        pumpUntil([] { return false; }, 300);  // the box's own loop runs
        hellosDuringBox = countReceived(CL_HELLO);
    };
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(serverGot(CL_HELLO, 2));
    EXPECT_EQ(hellosDuringBox, 1u) << "the next message waited for the box";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, plat::cp949("현재 이 PC는 홍길동님이 블랙리스트에 올라와 접속이 불가능합니다.\n"
                                         "고객센터(1588-0000)로 전화하여 주십시요."));
    EXPECT_EQ(dlg->lastStatusId, 108);
}

TEST_F(ConnectionTest, AGatewayThatEndsIsALostConnection)
{
    answer = plat::IDCANCEL;
    plat::Process gateway;
    plat::ProcessStart sleeper;
    sleeper.argv = {"/bin/sleep", "30"};
    ASSERT_TRUE(gateway.start(sleeper));
    startServer({expectPortal(CL_HELLO)});
    startLauncher("CHOL " + std::to_string(gateway.pid()) + " 127.0.0.1 4500");
    ASSERT_TRUE(connectToServer());
    advance(5000);
    EXPECT_EQ(boxesWith(150), 0u) << "alive";
    gateway.kill();
    ASSERT_TRUE(gateway.waitForExit(5000));
    advance(5000);
    EXPECT_TRUE(pumpUntil([&] { return boxesWith(150) == 1; }));
    EXPECT_FALSE(dlg->timerSet(TIMER_GATEWAY_WATCH));
}

TEST_F(ConnectionTest, TheProfileKeepsTheUserIdAndForgetsThePasswordValue)
{
    {
        plat::RegistryProfile profile(context.store, kProfileCompany, kProfileApplication);
        profile.writeString("Config", "UserID", "lee");
        profile.writeString("Config", "Passwd", "secret");
    }
    startServer();
    startLauncher();
    EXPECT_EQ(dlg->userIdText, "lee");
    EXPECT_EQ(dlg->passwordText, "");
    dlg->userIdText = "kim";
    dlg.reset();
    EXPECT_EQ(profileValue("Config", "UserID"), "kim");
    EXPECT_EQ(profileValue("Config", "Passwd"), "");
}

} // namespace
} // namespace launcher::testing
