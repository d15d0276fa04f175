#pragma once
// The fake portal's side of an upgrade: the go-ahead, the download
// server's parameters, the list, the files one by one on CL_UPGRADE_NEXT,
// and, over the portal connection, each file's bytes a chunk at a time
// (one on CL_UPGRADE_DATA_REQ, then one per CL_UPGRADE_ACK); SV_UPGRADE_END
// answers CL_UPGRADE_STOP.
#include "peers/portal/portal_server.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace peer {

struct UpgradeSetFile {
    std::string name;            // as the portal names it ("sub\\a.dat")
    std::vector<uint8_t> bytes;  // as transferred (compressed when flagged)
    uint8_t compressed = 0;
    // The size announced, when it is not the bytes' (tests of a lying server).
    std::optional<uint32_t> announcedSize;
    // Sent first cut after its name, then whole (tests of a broken server).
    bool cutFirst = false;
    uint32_t size() const { return announcedSize.value_or(static_cast<uint32_t>(bytes.size())); }
};

struct UpgradeSetOptions {
    std::vector<UpgradeSetFile> files;  // in order; the signed list first when there is one
    // The list's figures; unset: the files' count and sizes, without the
    // file named `manifestName`.
    std::optional<uint32_t> fileCount;
    std::optional<uint32_t> totalBytes;
    std::string manifestName = "manifest.sig";
    uint8_t verdict = 1;
    // SV_UPGRADE_FTP: transfer mode (10 and up: the download server).
    uint32_t transferMode = 0;
    std::string ftpHost = "127.0.0.1";
    std::string ftpBasePath;
    std::string ftpUser = "upgrade";
    std::string ftpPassword = "secret";
    size_t chunkSize = 4096;
    // A server that breaks the list off: once this many files were
    // announced, CL_UPGRADE_NEXT is answered with SV_UPGRADE_END.
    std::optional<size_t> endAfter;
};

// Installs the upgrade's handlers on the server.
void serveUpgradeSet(PortalServer& server, const UpgradeSetOptions& options);

// Reads an upgrade set's portal list (lines "name<TAB>size<TAB>compressed",
// as the upgrade-set maker writes them) into files without bytes (for a
// server whose files come from the download server).
bool readPortalList(const std::string& text, std::vector<UpgradeSetFile>& files, std::string& error);

} // namespace peer
