/*
 * Turns the record of file identities into bytes and back, and reads and writes it as a file. The
 * encoder walks the map in name order; the decoder checks the magic, takes the fields through a
 * bounds-checked cursor and refuses names out of order and leftover bytes. Encoder and decoder
 * share one fixed field order, so a change to the layout touches both, and kFixedPerFile as well
 * if the fields after the name change.
 */
#include "launcher/upgrade/download_log_identities.h"

#include "platform/encoding/little_endian.h"
#include "platform/files/atomic_file.h"

#include <cstring>
#include <iterator>

namespace launcher {
namespace {

constexpr char kMagic[4] = {'D', 'L', 'I', '1'};
// A file's fixed part after its name: five u64.
constexpr size_t kFixedPerFile = 5 * 8;
constexpr size_t kMaxRecordFile = 16u << 20;

// Low half first, which keeps the eight bytes little-endian: 0x0000000100000002 becomes 02 00 00
// 00 01 00 00 00.
void appendLe64(std::vector<uint8_t>& out, uint64_t v)
{
    plat::appendLe32(out, static_cast<uint32_t>(v));
    plat::appendLe32(out, static_cast<uint32_t>(v >> 32));
}

// Takes fixed-size fields off the front of the bytes; a take past the end
// fails and takes nothing.
class Fields {
public:
    Fields(const uint8_t* bytes, size_t n) : at_(bytes), end_(bytes + n) {}
    size_t left() const { return static_cast<size_t>(end_ - at_); }
    bool u16(uint16_t& v) { return take(2, [&] { v = plat::loadU16(at_); }); }
    bool u32(uint32_t& v) { return take(4, [&] { v = plat::loadU32(at_); }); }
    bool u64(uint64_t& v) { return take(8, [&] { v = plat::loadU64(at_); }); }
    bool bytes(size_t n, std::string& out)
    {
        return take(n, [&] { out.assign(reinterpret_cast<const char*>(at_), n); });
    }

private:
    // Holds the bounds check for all the field readers. The callback reads at at_, so it must run
    // after the check and before at_ moves on.
    template <class Read>
    bool take(size_t n, Read read)
    {
        if (left() < n)
            return false;
        read();
        at_ += n;
        return true;
    }
    const uint8_t* at_;
    const uint8_t* end_;
};

} // namespace

std::vector<uint8_t> encodeDownloadLogIdentities(const DownloadLogIdentities& record)
{
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    plat::appendLe16(out, record.installedVersion);
    plat::appendLe16(out, record.targetVersion);
    plat::appendLe32(out, static_cast<uint32_t>(record.files.size()));
    // The map yields its names in ascending byte order, the order the decoder insists on; an
    // unsorted container here would produce records that are refused on reading.
    for (const auto& [name, identity] : record.files) {
        plat::appendLe32(out, static_cast<uint32_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        // Signed values pass through the cast as two's complement: a changedNs of -1 is written as
        // eight FF bytes, and the decoder's cast to int64_t gives -1 again.
        appendLe64(out, static_cast<uint64_t>(identity.device));
        appendLe64(out, static_cast<uint64_t>(identity.inode));
        appendLe64(out, static_cast<uint64_t>(identity.size));
        appendLe64(out, static_cast<uint64_t>(identity.modifiedNs));
        appendLe64(out, static_cast<uint64_t>(identity.changedNs));
    }
    return out;
}

std::optional<DownloadLogIdentities> decodeDownloadLogIdentities(const uint8_t* bytes, size_t n)
{
    // The length is tested first, so memcmp stays inside a short input and the subtraction below
    // cannot wrap.
    if (n < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    Fields in(bytes + sizeof kMagic, n - sizeof kMagic);
    DownloadLogIdentities record;
    // The count is later checked by division, which cannot overflow. With the single file "a.dat",
    // 4 + 5 + 40 = 49 bytes follow the count, and 49 / 44 = 1 allows one file but not two.
    uint32_t count = 0;
    if (!in.u16(record.installedVersion) || !in.u16(record.targetVersion) || !in.u32(count))
        return std::nullopt;
    // Every file takes at least its length and its fixed part.
    if (count > in.left() / (4 + kFixedPerFile))
        return std::nullopt;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        std::string name;
        uint64_t device = 0, inode = 0, size = 0, modified = 0, changed = 0;
        // The chain stops at the first field that does not fit, and bytes() compares length with
        // what is left before the name is allocated.
        if (!in.u32(length) || !in.bytes(length, name) || !in.u64(device) || !in.u64(inode) || !in.u64(size) ||
            !in.u64(modified) || !in.u64(changed))
            return std::nullopt;
        // The launcher writes the names in their order, each once: a record
        // has one spelling.
        if (!record.files.empty() && !(record.files.rbegin()->first < name))
            return std::nullopt;
        // The name is already known to sort after the last one, so the end is the right hint and
        // the insertion needs no search.
        record.files.emplace_hint(record.files.end(), std::move(name),
                                  plat::FileIdentity{static_cast<dev_t>(device), static_cast<ino_t>(inode),
                                                     static_cast<off_t>(size), static_cast<int64_t>(modified),
                                                     static_cast<int64_t>(changed)});
    }
    if (in.left() != 0)
        return std::nullopt;
    return record;
}

bool writeDownloadLogIdentitiesFile(const std::string& path, const DownloadLogIdentities& record)
{
    const std::vector<uint8_t> bytes = encodeDownloadLogIdentities(record);
    return plat::writeFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}

std::optional<DownloadLogIdentities> readDownloadLogIdentitiesFile(const std::string& path)
{
    const std::optional<std::string> bytes = plat::readWholeFile(path, kMaxRecordFile);
    if (!bytes)
        return std::nullopt;
    return decodeDownloadLogIdentities(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

} // namespace launcher
