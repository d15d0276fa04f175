/*
 * Turns the upgrade's message structs into portal packets and back. A writer begins a packet with
 * the message id and puts the fields; its reader gets them in the same order. Nothing in a payload
 * names its fields, so order and width are the whole agreement between the two sides, and a change
 * to a writer has to be made in its reader too.
 */
#include "launcher/protocol/upgrade_messages.h"

namespace launcher {

CPortalPacket writeUpgradeStart(const UpgradeStartMessage& m)
{
    CPortalPacket p;
    p.packetBegin(CL_UPGRADE_START);
    if (m.freshInstall)
        p.packetPutU32(0);
    else
        p.packetPutU16(m.installedVersion);
    return p;
}

UpgradeStartMessage readUpgradeStart(CPortalPacket& p)
{
    UpgradeStartMessage m;
    // The payload length alone tells the two forms apart: 4 bytes mean a fresh install and leave
    // installedVersion at 0, while the 2-byte payload 02 00 gives version 2 and leaves
    // freshInstall false.
    if (p.payloadLength() >= 4) {
        uint32_t zero = 0;
        p.packetGetU32(zero);
        m.freshInstall = true;
    } else {
        p.packetGetU16(m.installedVersion);
    }
    return m;
}

CPortalPacket writeUpgradeList(const UpgradeListMessage& m)
{
    CPortalPacket p;
    p.packetBegin(SV_UPGRADE_LIST).packetPutU32(m.fileCount).packetPutU32(m.totalBytes);
    return p;
}

UpgradeListMessage readUpgradeList(CPortalPacket& p)
{
    UpgradeListMessage m;
    p.packetGetU32(m.fileCount).packetGetU32(m.totalBytes);
    return m;
}

CPortalPacket writeUpgradeFile(const UpgradeFileMessage& m)
{
    CPortalPacket p;
    p.packetBegin(SV_UPGRADE_FILE).packetPutString(m.name).packetPutU32(m.size).packetPutU8(m.compressed);
    return p;
}

UpgradeFileMessage readUpgradeFile(CPortalPacket& p)
{
    UpgradeFileMessage m;
    p.packetGetString(m.name).packetGetU32(m.size).packetGetU8(m.compressed);
    return m;
}

CPortalPacket writeUpgradeFtp(const UpgradeFtpMessage& m)
{
    CPortalPacket p;
    p.packetBegin(SV_UPGRADE_FTP)
        .packetPutU32(m.transferMode)
        .packetPutString(m.host)
        .packetPutString(m.basePath)
        .packetPutString(m.user)
        .packetPutString(m.password);
    return p;
}

UpgradeFtpMessage readUpgradeFtp(CPortalPacket& p)
{
    UpgradeFtpMessage m;
    p.packetGetU32(m.transferMode)
        .packetGetString(m.host)
        .packetGetString(m.basePath)
        .packetGetString(m.user)
        .packetGetString(m.password);
    return m;
}

CPortalPacket writeUpgradeAck(uint32_t received)
{
    CPortalPacket p;
    p.packetBegin(CL_UPGRADE_ACK).packetPutU32(received);
    return p;
}

uint32_t readUpgradeAck(CPortalPacket& p)
{
    uint32_t received = 0;
    p.packetGetU32(received);
    return received;
}

CPortalPacket writeUpgradeData(const uint8_t* bytes, size_t n)
{
    CPortalPacket p;
    // The chunk goes in without a length field of its own: for "xyz" the packet's payload length
    // of 3 is what marks its end.
    p.packetBegin(SV_UPGRADE_DATA).packetPutBytes(bytes, n);
    return p;
}

} // namespace launcher
