// The fake portal server against a plain socket client: its script across
// connections, raw bytes, splits, its handlers, and the demo's answer.
#include "peers/portal/demo_portal.h"
#include "peers/portal/portal_server.h"

#include "launcher/protocol/portal_messages.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peer {
namespace {

// A blocking test client.
struct Client {
    int fd = -1;
    explicit Client(uint16_t port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(port);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    }
    ~Client() { ::close(fd); }
    void send(const std::vector<uint8_t>& b) { ASSERT_EQ(::send(fd, b.data(), b.size(), MSG_NOSIGNAL), ssize_t(b.size())); }
    // Reads what comes within the time, in the pieces it comes in.
    std::vector<std::vector<uint8_t>> readPieces(size_t total, int ms = 3000)
    {
        std::vector<std::vector<uint8_t>> pieces;
        size_t got = 0;
        while (got < total) {
            pollfd p{fd, POLLIN, 0};
            // The time limit applies to each wait, not to the whole read. A timeout or the
            // server's close ends the loop early, so the result can be shorter than total.
            if (::poll(&p, 1, ms) <= 0)
                break;
            uint8_t buf[9000];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            pieces.emplace_back(buf, buf + n);
            got += static_cast<size_t>(n);
        }
        return pieces;
    }
    bool closedByServer()
    {
        pollfd p{fd, POLLIN, 0};
        uint8_t b;
        // recv returns 0 at the end of the stream but 1 when a byte is still waiting, so what the
        // server sent has to be read before this can be true.
        return ::poll(&p, 1, 3000) == 1 && ::recv(fd, &b, 1, 0) == 0;
    }
};

// The last step finds its message on a second connection: closePortal ends the server's sending
// side, so the first connection no longer counts as live and the next is accepted.
TEST(PortalServer, AScriptRunsAcrossConnectionsWithRawBytesAndSplits)
{
    PortalServer server;
    ASSERT_TRUE(server.listen());
    const launcher::CPortalPacket info = launcher::writeGameInfo({"t", 0, "G", 3});
    server.setScript({expectPortalRaw({'h', 'i'}), expectPortal(launcher::CL_HELLO), splitPortalAt(2),
                      sendPortal(info), closePortal(), expectPortal(launcher::CL_HELLO)});
    server.start();
    {
        Client first(server.port());
        std::vector<uint8_t> greeting = {'h', 'i'};
        first.send(greeting);
        // The greeting and CL_HELLO may reach the server in one read; the raw step takes its two
        // bytes and leaves the message behind them whole.
        first.send(bytesOf(launcher::writeEmpty(launcher::CL_HELLO)));
        auto pieces = first.readPieces(bytesOf(info).size());
        // The split falls inside the header: 2 bytes come first, then the rest of the message.
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].size(), 2u);
        EXPECT_TRUE(first.closedByServer());
    }
    Client second(server.port());
    second.send(bytesOf(launcher::writeEmpty(launcher::CL_HELLO)));
    ASSERT_TRUE(server.waitScriptDone(5000));
    EXPECT_EQ(server.failure(), "");
    auto got = server.received();
    // The greeting is not counted, since raw bytes do not become messages.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].connection, 0);
    EXPECT_EQ(got[1].connection, 1);
    EXPECT_EQ(server.connections(), 2);
}

TEST(PortalServer, AWrongMessageFailsTheScriptWithBothIds)
{
    PortalServer server;
    ASSERT_TRUE(server.listen());
    server.setScript({expectPortal(launcher::CL_HELLO)});
    server.start();
    Client c(server.port());
    c.send(bytesOf(launcher::writeByte(launcher::CL_PROCEED, 1)));
    // True for a failed script as well, so the outcome has to be read from failure().
    ASSERT_TRUE(server.waitScriptDone(5000));
    EXPECT_EQ(server.failure(), "expected 0x800E, the launcher sent 0x800C");
}

TEST(PortalServer, TheDemoNamesItsGameInTheTableBytes)
{
    PortalServer server;
    ASSERT_TRUE(server.listen());
    DemoPortalOptions options;
    options.title = "Cue";
    options.gameCode = "BIL";
    options.version = 0x0203;
    options.paidFlag = 1;
    serveDemoPortal(server, options);
    server.start();
    Client c(server.port());
    // CL_HELLO is written out in bytes, as is the answer, so neither depends on the launcher's
    // writers. The answer's length 0x0B is 4 for the title with its zero, 1 for the paid flag, 4
    // for the code with its zero and 2 for the version, low byte first.
    c.send({0x0E, 0x80, 0x00, 0x00});
    // SV_GAME_INFO: "Cue", paid 1, "BIL", version 0x0203, written from the table.
    const std::vector<uint8_t> golden = {0x0F, 0x80, 0x0B, 0x00, 'C', 'u', 'e', 0x00, 0x01,
                                         'B',  'I',  'L',  0x00, 0x03, 0x02};
    auto pieces = c.readPieces(golden.size());
    std::vector<uint8_t> all;
    for (auto& p : pieces)
        all.insert(all.end(), p.begin(), p.end());
    EXPECT_EQ(all, golden);
}

// TCP may cut an answer anywhere, so the pieces are joined before they are compared.
std::vector<uint8_t> readAll(Client& c, size_t n)
{
    std::vector<uint8_t> all;
    for (auto& p : c.readPieces(n))
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(PortalServer, TheDemoChecksThePasswordValueAndStartsTheGame)
{
    PortalServer server;
    ASSERT_TRUE(server.listen());
    DemoPortalOptions options;
    options.settings.passwordValueA = "9062";
    options.settings.passwordValueB = "qorimvexa";
    options.gameHost = "10.0.0.7";
    options.gamePort = 7110;
    serveDemoPortal(server, options);
    server.start();
    Client c(server.port());
    c.send(bytesOf(launcher::writeLogin({"kim", "qorimvexa", "", ""})));
    // Id 0x8001, length 2, then the result with its low byte first: 0 for the login that carries
    // passwordValueB, 2 for the next one, which carries neither value.
    EXPECT_EQ(readAll(c, 6), (std::vector<uint8_t>{0x01, 0x80, 0x02, 0x00, 0x00, 0x00}));
    c.send(bytesOf(launcher::writeLogin({"kim", "guess", "", ""})));
    EXPECT_EQ(readAll(c, 6), (std::vector<uint8_t>{0x01, 0x80, 0x02, 0x00, 0x02, 0x00}));
    // CL_PROCEED with the one byte 1. The answer's length 0x0F is 1 for the empty string, 1 for
    // ok, 9 for the host with its zero and 4 for the port: 7110 is 0x1BC6, so C6 1B 00 00.
    c.send({0x0C, 0x80, 0x01, 0x00, 0x01});
    // SV_START_INET: "", ok 1, "10.0.0.7", port 7110.
    EXPECT_EQ(readAll(c, 19), (std::vector<uint8_t>{0x64, 0x80, 0x0F, 0x00, 0x00, 0x01, '1', '0', '.', '0', '.',
                                                    '0', '.', '7', 0x00, 0xC6, 0x1B, 0x00, 0x00}));
}

TEST(PortalScriptText, StepsReadFromTextAndBadLinesAreNamed)
{
    PortalScript script;
    std::string error;
    ASSERT_TRUE(parsePortalScript("# the hello\nexpect CL_HELLO within 2000\nexpect-raw \"~1\"\n"
                                  "send SV_DUPLICATE_LOGIN 01\nsendraw 0F80 0000\nsplit 3\nclose\npause 10\n"
                                  "expect 0x800C\nexpect-close\n",
                                  script, error))
        << error;
    // Ten lines give nine steps, as the comment line adds none.
    ASSERT_EQ(script.size(), 9u);
    EXPECT_EQ(script[0].code, launcher::CL_HELLO);
    EXPECT_EQ(script[0].withinMs, 2000u);
    EXPECT_EQ(script[1].bytes, (std::vector<uint8_t>{'~', '1'}));
    // send builds the header itself, id 0x8032 from the name and length 1 from the one byte given;
    // sendraw in the next step gets no header, and the space between its groups is dropped.
    EXPECT_EQ(script[2].bytes, (std::vector<uint8_t>{0x32, 0x80, 0x01, 0x00, 0x01}));
    EXPECT_EQ(script[3].bytes, (std::vector<uint8_t>{0x0F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(script[7].code, launcher::CL_PROCEED);
    PortalScript bad;
    EXPECT_FALSE(parsePortalScript("expect NOT_A_MESSAGE\n", bad, error));
    EXPECT_EQ(error, "line 1: cannot read \"expect NOT_A_MESSAGE\"");
    // A lone hex digit is refused, because bytes are written in pairs.
    EXPECT_FALSE(parsePortalScript("send CL_HELLO 0\n", bad, error));
}

TEST(PortalServer, TheSerialModeCodesBothWaysAsTheLinkDoes)
{
    PortalServer server;
    ASSERT_TRUE(server.listen());
    server.setSerialMode(true);
    server.setScript({expectPortal(launcher::CL_HELLO), sendPortal(launcher::writeByte(launcher::SV_START_PIPE, 1))});
    server.start();
    Client client(server.port());
    // CL_HELLO (0E 80 00 00) as the link carries it, cut inside a coded pair.
    client.send({0x20, 0x31, 0x21});
    // Starts with the second half of the pair 21 23, which stands for 0x80. If the server reads
    // the two sends apart, its decoder has to remember the 21 in between.
    client.send({0x23, 0x20, 0x23, 0x20, 0x23});
    // SV_START_PIPE 1 (0D 80 01 00 01), coded.
    std::vector<uint8_t> got;
    // Five message bytes make ten coded ones: 20 30 is 0D, 21 23 is 80, 20 24 is 01 and 20 23 is
    // 00.
    for (const auto& piece : client.readPieces(10))
        got.insert(got.end(), piece.begin(), piece.end());
    EXPECT_EQ(got, (std::vector<uint8_t>{0x20, 0x30, 0x21, 0x23, 0x20, 0x24, 0x20, 0x23, 0x20, 0x24}));
    ASSERT_TRUE(server.waitScriptDone(3000));
    EXPECT_EQ(server.failure(), "");
    // The record holds the four decoded bytes, not the eight that were sent.
    EXPECT_EQ(server.receivedStream(), (std::vector<uint8_t>{0x0E, 0x80, 0x00, 0x00}));
}

} // namespace
} // namespace peer
