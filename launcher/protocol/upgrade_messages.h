#pragma once
// The payloads of the upgrade's portal messages, with one writer and one
// reader each (the launcher writes the CL_ ones and reads the SV_ ones; the
// fake portal server the opposite).
#include "launcher/protocol/portal_catalogue.h"
#include "launcher/protocol/portal_packet.h"

#include <cstdint>
#include <string>

namespace launcher {

// CL_UPGRADE_START: u32 0 for a fresh install, else the u16 installed version.
struct UpgradeStartMessage {
    bool freshInstall = false;
    uint16_t installedVersion = 0;
};

// SV_UPGRADE_LIST: how many files and how many bytes in all.
struct UpgradeListMessage {
    uint32_t fileCount = 0;
    uint32_t totalBytes = 0;
};

// SV_UPGRADE_FILE: the next file (an empty name ends the list); its size
// as transferred; 1 when it is LZ-compressed.
struct UpgradeFileMessage {
    std::string name;
    uint32_t size = 0;
    uint8_t compressed = 0;
};

// SV_UPGRADE_FTP: the transfer mode (10 and up: FTP) and the download
// server with its base path and account.
struct UpgradeFtpMessage {
    uint32_t transferMode = 0;
    std::string host;
    std::string basePath;
    std::string user;
    std::string password;
};

// CL_UPGRADE_ACK: the bytes of the current file received so far.
// SV_UPGRADE_DATA: the payload is the chunk.
// CL_UPGRADE_NEXT, CL_UPGRADE_STOP, CL_UPGRADE_DATA_REQ, SV_UPGRADE_END: none.

CPortalPacket writeUpgradeStart(const UpgradeStartMessage& m);
UpgradeStartMessage readUpgradeStart(CPortalPacket& p);
CPortalPacket writeUpgradeList(const UpgradeListMessage& m);
UpgradeListMessage readUpgradeList(CPortalPacket& p);
CPortalPacket writeUpgradeFile(const UpgradeFileMessage& m);
UpgradeFileMessage readUpgradeFile(CPortalPacket& p);
CPortalPacket writeUpgradeFtp(const UpgradeFtpMessage& m);
UpgradeFtpMessage readUpgradeFtp(CPortalPacket& p);
CPortalPacket writeUpgradeAck(uint32_t received);
uint32_t readUpgradeAck(CPortalPacket& p);
// At most 8188 bytes a chunk.
CPortalPacket writeUpgradeData(const uint8_t* bytes, size_t n);

} // namespace launcher
