#pragma once
// The signed list of an upgrade: for every file as installed its SHA-256,
// its size and its name, and the version the upgrade brings. The portal
// serves it first; with a public key set, nothing of the upgrade is
// installed, run or versioned unless the list's signature holds and the
// file matches its line.
//
// The signed text (Ed25519, the signature in front of the text):
//   version 3
//   <64 hex digits> <size> <name>
//   ...
// Names are the files' names in lower case, "/" between folder parts.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

struct ManifestEntry {
    std::string sha256;  // 64 lower-case hex digits
    uint64_t size = 0;
};

struct UpgradeManifest {
    uint16_t version = 0;
    std::map<std::string, ManifestEntry> files;
};

// The text's lines; nothing when a line is malformed or a name repeats.
std::optional<UpgradeManifest> parseManifestText(const std::string& text);
std::string manifestText(const UpgradeManifest& manifest);

// Opens a signed list with the public key (64 hex digits): the list when
// the signature holds and its text parses, nothing otherwise.
std::optional<UpgradeManifest> openSignedManifest(const std::string& signedBytes, const std::string& publicKeyHex);
// Signs the text with the secret key (128 hex digits).
std::optional<std::string> signManifest(const std::string& text, const std::string& secretKeyHex);
// A fresh key pair as hex (public 64 digits, secret 128 digits).
std::pair<std::string, std::string> makeSigningKeys();

// The SHA-256 of a file as hex, and its size; nothing when it cannot be read.
std::optional<ManifestEntry> hashFile(const std::string& path);
// True when the file's size and hash are the entry's.
bool fileMatches(const std::string& path, const ManifestEntry& entry);

} // namespace launcher
