#pragma once
// The record beside the download log ("downlog.ids" in the game folder):
// for each file the log names, what identified that very file on disk
// when the launcher put it there (device, inode, size, modification and
// status-change times). Without a signing key it is all that tells a
// logged file the launcher fetched from one put there since, by an
// installer or by hand: a resume counts a logged file as fetched only
// while its name still stands for that file. It is written and removed
// with the log, whose own bytes it leaves as they are.
//
// Layout, little-endian: the four bytes "DLI1", u16 installed version, u16
// target version (the log's), u32 count, then per file, in the byte order
// of the names, each name once: u32 name length, the name's bytes (as the
// log spells it), u64 device, u64 inode, u64 size, u64 modification time
// and u64 status-change time (nanoseconds since the epoch, two's
// complement).
#include "platform/files/file_identity.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

struct DownloadLogIdentities {
    uint16_t installedVersion = 0;
    uint16_t targetVersion = 0;
    std::map<std::string, plat::FileIdentity> files;  // by the name the log gives the file

    bool operator==(const DownloadLogIdentities&) const = default;
};

std::vector<uint8_t> encodeDownloadLogIdentities(const DownloadLogIdentities& record);
// Nothing unless the bytes are such a record, whole and no more. Every
// count and length is checked against the bytes that are left before
// anything is taken.
std::optional<DownloadLogIdentities> decodeDownloadLogIdentities(const uint8_t* bytes, size_t n);

// The record's file; reading takes at most 16 MB.
bool writeDownloadLogIdentitiesFile(const std::string& path, const DownloadLogIdentities& record);
std::optional<DownloadLogIdentities> readDownloadLogIdentitiesFile(const std::string& path);

} // namespace launcher
