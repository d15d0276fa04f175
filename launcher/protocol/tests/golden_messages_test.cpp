// Golden portal messages written out byte by byte from the message table
// (id, payload length, then the fields in order), not from our writers:
// the writers must produce them and the readers must read them.
#include "launcher/protocol/portal_messages.h"
#include "launcher/protocol/tests/packet_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace launcher {
namespace {

using testing::bytesOf;
using testing::packetOf;

// SV_GAME_INFO: string title "Cue", u8 paid 1, string code "BIL", u16 version 0x0203.
const std::vector<uint8_t> goldenGameInfo = {0x0F, 0x80, 0x0B, 0x00, 'C', 'u', 'e', 0x00, 0x01,
                                             'B',  'I',  'L',  0x00, 0x03, 0x02};
// SV_START_INET: string "", u8 ok 1, string "10.0.0.7", u32 port 7110 (0x1BC6).
const std::vector<uint8_t> goldenStartInet = {0x64, 0x80, 0x0F, 0x00, 0x00, 0x01, '1', '0', '.', '0',
                                              '.',  '0',  '.',  '7',  0x00, 0xC6, 0x1B, 0x00, 0x00};
// CL_LOGIN: strings "kim", "9062", "", "".
const std::vector<uint8_t> goldenLogin = {0x00, 0x80, 0x0B, 0x00, 'k', 'i', 'm', 0x00, '9', '0', '6', '2', 0x00, 0x00, 0x00};
// SV_LOGIN_RESULT: status 0, account state 3.
const std::vector<uint8_t> goldenLoginResult = {0x01, 0x80, 0x02, 0x00, 0x00, 0x03};
// SV_BLACKLIST: kind 3, name "lee".
const std::vector<uint8_t> goldenBlacklist = {0x12, 0x80, 0x05, 0x00, 0x03, 'l', 'e', 'e', 0x00};
// CL_GAME_LEFT: string "kim".
const std::vector<uint8_t> goldenGameLeft = {0x66, 0x80, 0x04, 0x00, 'k', 'i', 'm', 0x00};
// CL_PROCEED 1, CL_KEEPALIVE.
const std::vector<uint8_t> goldenProceed = {0x0C, 0x80, 0x01, 0x00, 0x01};
const std::vector<uint8_t> goldenKeepAlive = {0xE7, 0x83, 0x00, 0x00};

TEST(GoldenPortalMessages, WritersProduceTheTableBytes)
{
    EXPECT_EQ(bytesOf(writeGameInfo({"Cue", 1, "BIL", 0x0203})), goldenGameInfo);
    EXPECT_EQ(bytesOf(writeStartInet({"", 1, "10.0.0.7", 7110})), goldenStartInet);
    EXPECT_EQ(bytesOf(writeLogin({"kim", "9062", "", ""})), goldenLogin);
    EXPECT_EQ(bytesOf(writeLoginResult({0, 3})), goldenLoginResult);
    EXPECT_EQ(bytesOf(writeBlacklist({3, "lee"})), goldenBlacklist);
    EXPECT_EQ(bytesOf(writeGameLeft({"kim"})), goldenGameLeft);
    EXPECT_EQ(bytesOf(writeByte(CL_PROCEED, 1)), goldenProceed);
    EXPECT_EQ(bytesOf(writeEmpty(CL_KEEPALIVE)), goldenKeepAlive);
}

TEST(GoldenPortalMessages, ReadersTakeTheTableBytesApart)
{
    CPortalPacket info = packetOf(goldenGameInfo);
    GameInfoMessage g = readGameInfo(info);
    EXPECT_EQ(g.title, "Cue");
    EXPECT_EQ(g.paidFlag, 1);
    EXPECT_EQ(g.gameCode, "BIL");
    EXPECT_EQ(g.currentVersion, 0x0203);

    CPortalPacket inet = packetOf(goldenStartInet);
    StartInetMessage s = readStartInet(inet);
    EXPECT_EQ(s.ok, 1);
    EXPECT_EQ(s.host, "10.0.0.7");
    EXPECT_EQ(s.port, 7110u);

    CPortalPacket login = packetOf(goldenLogin);
    LoginMessage l = readLogin(login);
    EXPECT_EQ(l.loginId, "kim");
    EXPECT_EQ(l.passwordValue, "9062");

    CPortalPacket result = packetOf(goldenLoginResult);
    LoginResultMessage r = readLoginResult(result);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.accountState, 3);

    CPortalPacket black = packetOf(goldenBlacklist);
    BlacklistMessage b = readBlacklist(black);
    EXPECT_EQ(b.kind, 3);
    EXPECT_EQ(b.name, "lee");
}

TEST(GoldenPortalMessages, AShortPayloadLeavesTheFieldsItLacksAtTheirDefaults)
{
    // SV_GAME_INFO cut after its paid flag; SV_DUPLICATE_LOGIN with no byte.
    const std::vector<uint8_t> cut = {0x0F, 0x80, 0x05, 0x00, 'C', 'u', 'e', 0x00, 0x01};
    CPortalPacket p = packetOf(cut);
    GameInfoMessage g = readGameInfo(p);
    EXPECT_EQ(g.paidFlag, 1);
    EXPECT_EQ(g.gameCode, "");
    EXPECT_EQ(g.currentVersion, 0);
    CPortalPacket empty = packetOf({0x32, 0x80, 0x00, 0x00});
    EXPECT_EQ(readByte(empty, 2), 2);
}

TEST(PortalCatalogue, OneIdNamesTwoMessagesByDirection)
{
    EXPECT_STREQ(portalMessageName(0x8107, PortalDirection::toLauncher), "SV_UPGRADE_DATA");
    EXPECT_STREQ(portalMessageName(0x8107, PortalDirection::toServer), "CL_UPGRADE_ACK");
    EXPECT_STREQ(portalMessageName(0x83E7, PortalDirection::toServer), "CL_KEEPALIVE");
    EXPECT_STREQ(portalMessageName(0x800E, PortalDirection::toLauncher), "unknown");
}

} // namespace
} // namespace launcher
