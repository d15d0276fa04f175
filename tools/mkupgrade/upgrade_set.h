#pragma once
// Makes an upgrade set for the fake portal and the fake download server:
// each file under its remote name (compressed ones in SZDD form), the
// portal's list of the files, the list signed with the key of a key folder
// (made there when missing; the secret key never leaves it), and
// SHA256SUMS of the files as they are installed.
//
// In the set folder:
//   <REMOTE NAME>...     the files as the download server serves them
//   MANIFEST.SIG         the signed list (served first, when signing)
//   portal-list.txt      "name<TAB>size<TAB>compressed" a line, in order
//   SHA256SUMS           "<hash>  <name as installed>" a line
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct UpgradeSetEntry {
    std::string name;                // as the portal names it ("sub\\table.dat")
    std::filesystem::path source;    // the file as installed
    bool compressed = false;
};

struct UpgradeSetSpec {
    std::filesystem::path setFolder;
    std::filesystem::path keyFolder;  // empty: no signed list
    uint16_t version = 0;
    std::string manifestName = "manifest.sig";
    std::vector<UpgradeSetEntry> entries;
};

// Writes the set; false with the reason when a source cannot be read, a
// name is refused, or a file cannot be written. `publicKey` gets the key
// folder's public key (hex) when signing.
bool makeUpgradeSet(const UpgradeSetSpec& spec, std::string& publicKey, std::string& error);

// The key folder's key pair ("upgrade-key.pub", "upgrade-key.secret"),
// made when missing; false when it cannot be read or written.
bool loadOrMakeKeys(const std::filesystem::path& keyFolder, std::string& publicKey, std::string& secretKey,
                    std::string& error);

} // namespace tools
