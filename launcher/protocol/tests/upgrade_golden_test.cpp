// Golden upgrade messages written out byte by byte from the message table
// (id, payload length, then the fields in order): the writers produce them
// and the readers take them apart.
#include "launcher/protocol/upgrade_messages.h"
#include "launcher/protocol/tests/packet_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace launcher {
namespace {

using testing::bytesOf;
using testing::packetOf;

// CL_UPGRADE_START: fresh install u32 0; else u16 installed version 2.
const std::vector<uint8_t> goldenStartFresh = {0x00, 0x81, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00};
const std::vector<uint8_t> goldenStartVersion = {0x00, 0x81, 0x02, 0x00, 0x02, 0x00};
// SV_UPGRADE_LIST: 5 files, 70000 (0x11170) bytes.
const std::vector<uint8_t> goldenList = {0x01, 0x81, 0x08, 0x00, 0x05, 0x00, 0x00, 0x00, 0x70, 0x11, 0x01, 0x00};
// SV_UPGRADE_FILE: "sub\a.dat", size 300 (0x12C), compressed 1.
const std::vector<uint8_t> goldenFile = {0x03, 0x81, 0x0F, 0x00, 's', 'u', 'b', '\\', 'a', '.', 'd', 'a', 't', 0x00,
                                         0x2C, 0x01, 0x00, 0x00, 0x01};
// SV_UPGRADE_FTP: mode 10, host "h", base "up/", user "u", password "pw".
const std::vector<uint8_t> goldenFtp = {0x09, 0x81, 0x0F, 0x00, 0x0A, 0x00, 0x00, 0x00, 'h', 0x00, 'u', 'p', '/', 0x00,
                                        'u', 0x00, 'p', 'w', 0x00};
// CL_UPGRADE_ACK: 1024 received.
const std::vector<uint8_t> goldenAck = {0x07, 0x81, 0x04, 0x00, 0x00, 0x04, 0x00, 0x00};
// SV_UPGRADE_DATA: the chunk "xyz".
const std::vector<uint8_t> goldenData = {0x07, 0x81, 0x03, 0x00, 'x', 'y', 'z'};

TEST(GoldenUpgradeMessages, WritersProduceTheTableBytes)
{
    EXPECT_EQ(bytesOf(writeUpgradeStart({true, 0})), goldenStartFresh);
    EXPECT_EQ(bytesOf(writeUpgradeStart({false, 2})), goldenStartVersion);
    EXPECT_EQ(bytesOf(writeUpgradeList({5, 70000})), goldenList);
    EXPECT_EQ(bytesOf(writeUpgradeFile({"sub\\a.dat", 300, 1})), goldenFile);
    EXPECT_EQ(bytesOf(writeUpgradeFtp({10, "h", "up/", "u", "pw"})), goldenFtp);
    EXPECT_EQ(bytesOf(writeUpgradeAck(1024)), goldenAck);
    const uint8_t xyz[] = {'x', 'y', 'z'};
    EXPECT_EQ(bytesOf(writeUpgradeData(xyz, 3)), goldenData);
}

TEST(GoldenUpgradeMessages, ReadersTakeTheTableBytesApart)
{
    CPortalPacket fresh = packetOf(goldenStartFresh), version = packetOf(goldenStartVersion);
    EXPECT_TRUE(readUpgradeStart(fresh).freshInstall);
    UpgradeStartMessage v = readUpgradeStart(version);
    EXPECT_FALSE(v.freshInstall);
    EXPECT_EQ(v.installedVersion, 2);
    CPortalPacket list = packetOf(goldenList);
    UpgradeListMessage l = readUpgradeList(list);
    EXPECT_EQ(l.fileCount, 5u);
    EXPECT_EQ(l.totalBytes, 70000u);
    CPortalPacket file = packetOf(goldenFile);
    UpgradeFileMessage f = readUpgradeFile(file);
    EXPECT_EQ(f.name, "sub\\a.dat");
    EXPECT_EQ(f.size, 300u);
    EXPECT_EQ(f.compressed, 1);
    CPortalPacket ftp = packetOf(goldenFtp);
    UpgradeFtpMessage m = readUpgradeFtp(ftp);
    EXPECT_EQ(m.transferMode, 10u);
    EXPECT_EQ(m.host, "h");
    EXPECT_EQ(m.basePath, "up/");
    EXPECT_EQ(m.user, "u");
    EXPECT_EQ(m.password, "pw");
    CPortalPacket ack = packetOf(goldenAck);
    EXPECT_EQ(readUpgradeAck(ack), 1024u);
}

TEST(GoldenUpgradeMessages, LongAccountFieldsAreTakenWhole)
{
    std::string longHost(40, 'h'), longPassword(64, 'p');
    CPortalPacket p = writeUpgradeFtp({12, longHost, "", "user-name-longer-than-nineteen", longPassword});
    CPortalPacket back(p.packetHeaderPtr(), p.packetTotalSize());
    UpgradeFtpMessage m = readUpgradeFtp(back);
    EXPECT_EQ(m.host, longHost);
    EXPECT_EQ(m.user, "user-name-longer-than-nineteen");
    EXPECT_EQ(m.password, longPassword);
}

} // namespace
} // namespace launcher
