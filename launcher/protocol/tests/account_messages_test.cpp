// Golden account messages written out byte by byte from the message table,
// not from our writers: the writers must produce them and the readers must
// read them back.
#include "launcher/protocol/account_messages.h"
#include "launcher/protocol/portal_messages.h"
#include "launcher/protocol/tests/packet_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace launcher {
namespace {

using testing::bytesOf;
using testing::packetOf;

using Bytes = std::vector<uint8_t>;

// CL_NEW_USER: "kim", "pw", "K", "800101-1234567", "a", "b", "".
const Bytes goldenNewUser = {0x02, 0x80, 0x1D, 0x00, 'k', 'i', 'm', 0x00, 'p', 'w', 0x00, 'K', 0x00,
                             '8',  '0',  '0',  '1',  '0', '1', '-', '1',  '2', '3', '4', '5', '6',
                             '7',  0x00, 'a',  0x00, 'b', 0x00, 0x00};
// SV_USER_INFO: "pw", "K", "", "x", "", "".
const Bytes goldenUserInfo = {0x05, 0x80, 0x0A, 0x00, 'p', 'w', 0x00, 'K', 0x00, 0x00, 'x', 0x00, 0x00, 0x00};
// CL_PAID_REGISTER: "123456", "1234567", "qorimvexa".
const Bytes goldenPaidRegister = {0x08, 0x80, 0x19, 0x00, '1', '2', '3', '4', '5', '6', 0x00, '1', '2', '3', '4',
                                  '5',  '6',  '7',  0x00, 'q', 'o', 'r', 'i', 'm', 'v', 'e',  'x', 'a', 0x00};
// SV_PAID_REGISTER_RESULT 0 with start 946684800 (0x386D4380) and end 978307200 (0x3A4FC880).
const Bytes goldenPaidResult = {0x09, 0x80, 0x09, 0x00, 0x00, 0x80, 0x43, 0x6D, 0x38, 0x80, 0xC8, 0x4F, 0x3A};
// SV_PAID_REGISTER_RESULT 3: the result alone.
const Bytes goldenPaidRefused = {0x09, 0x80, 0x01, 0x00, 0x03};
// CL_ID_CHECK "lee"; SV_ID_CHECK_RESULT 1.
const Bytes goldenIdCheck = {0x13, 0x80, 0x04, 0x00, 'l', 'e', 'e', 0x00};
const Bytes goldenIdCheckResult = {0x14, 0x80, 0x01, 0x00, 0x01};

// Whole packets are compared, header included, so a wrong id or payload length fails just as a
// wrong field does.
TEST(GoldenAccountMessages, WritersProduceTheTableBytes)
{
    // The empty last string still costs its zero byte: 4 + 3 + 2 + 15 + 2 + 2 + 1 is 29, the 0x1D
    // in the header.
    EXPECT_EQ(bytesOf(writeNewUser({"kim", {"pw", "K", "800101-1234567", "a", "b", ""}})), goldenNewUser);
    // The caller passes the message id here, and the payload starts at the password, with no user
    // id before it.
    EXPECT_EQ(bytesOf(writeUserInfo(SV_USER_INFO, {"pw", "K", "", "x", "", ""})), goldenUserInfo);
    EXPECT_EQ(bytesOf(writePaidRegister({"123456", "1234567", "qorimvexa"})), goldenPaidRegister);
    EXPECT_EQ(bytesOf(writePaidRegisterResult({0, 946684800u, 978307200u})), goldenPaidResult);
    // The same times are passed as for result 0, yet the payload is one byte: the writer must
    // leave them out when the result is 3.
    EXPECT_EQ(bytesOf(writePaidRegisterResult({3, 946684800u, 978307200u})), goldenPaidRefused);
    EXPECT_EQ(bytesOf(writeIdCheck("lee")), goldenIdCheck);
    EXPECT_EQ(bytesOf(writeByte(SV_ID_CHECK_RESULT, 1)), goldenIdCheckResult);
}

// The readers get the golden bytes rather than the writers' output, so a mistake made alike in a
// writer and its reader cannot cancel out.
TEST(GoldenAccountMessages, ReadersTakeTheTableBytesApart)
{
    CPortalPacket newUser = packetOf(goldenNewUser);
    NewUserMessage n = readNewUser(newUser);
    EXPECT_EQ(n.userId, "kim");
    EXPECT_EQ(n.info.password, "pw");
    EXPECT_EQ(n.info.residentNumber, "800101-1234567");
    // The fourth info string lands in field60 and the fifth in field20; their different letters
    // expose a swap.
    EXPECT_EQ(n.info.field60, "a");
    EXPECT_EQ(n.info.field20, "b");

    CPortalPacket info = packetOf(goldenUserInfo);
    UserInfoMessage u = readUserInfo(info);
    EXPECT_EQ(u.name, "K");
    // An empty string stands between the name and this one, so "x" is found here just when that
    // lone zero byte was read as a field of its own.
    EXPECT_EQ(u.field60, "x");

    CPortalPacket paid = packetOf(goldenPaidRegister);
    PaidRegisterMessage p = readPaidRegister(paid);
    EXPECT_EQ(p.part1, "123456");
    EXPECT_EQ(p.part2, "1234567");
    EXPECT_EQ(p.passwordValue, "qorimvexa");

    CPortalPacket result = packetOf(goldenPaidResult);
    PaidRegisterResultMessage r = readPaidRegisterResult(result);
    EXPECT_EQ(r.result, 0);
    // The start follows the one-byte result directly, with no padding, and is read low byte first.
    EXPECT_EQ(r.start, 946684800u);
    EXPECT_EQ(r.end, 978307200u);

    CPortalPacket check = packetOf(goldenIdCheck);
    EXPECT_EQ(readIdCheck(check), "lee");
}

TEST(GoldenAccountMessages, AResultWithoutItsByteIsNoResult)
{
    CPortalPacket empty = packetOf({0x09, 0x80, 0x00, 0x00});
    // With no payload the result must not read as 0, which is the value that comes with a start
    // and an end.
    EXPECT_EQ(readPaidRegisterResult(empty).result, 0xFF);
}

} // namespace
} // namespace launcher
