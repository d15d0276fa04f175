/*
 * Turns a download log into compact bytes and back, and keeps them in a file. Writing encodes the
 * whole log in memory before one atomic file write; reading loads the file up to a size limit and
 * decodes it through a bounds-checked cursor. Counts and lengths take the narrowest field that
 * fits, with an all-ones value announcing a wider one, so encoder and decoder have to keep the
 * same thresholds.
 */
#include "launcher/upgrade/download_log.h"

#include "platform/encoding/little_endian.h"
#include "platform/files/atomic_file.h"


namespace launcher {
namespace {

// Cursor over bytes it does not own, so they must outlive it. A take or text that would pass the
// end returns false and leaves the position where it was.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t n) : at_(bytes), end_(bytes + n) {}
    size_t left() const { return static_cast<size_t>(end_ - at_); }
    bool take(size_t n, uint64_t& v)
    {
        if (left() < n)
            return false;
        v = 0;
        // The first byte is the lowest, whatever the machine's own order: 70 11 gives 0x70 | 0x11
        // << 8 = 0x1170.
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(at_[i]) << (8 * i);
        at_ += n;
        return true;
    }
    bool text(size_t n, std::string& out)
    {
        if (left() < n)
            return false;
        out.assign(reinterpret_cast<const char*>(at_), n);
        at_ += n;
        return true;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

constexpr size_t kMaxFile = 16u << 20;

} // namespace

std::vector<uint8_t> encodeDownloadLog(const DownloadLog& log)
{
    std::vector<uint8_t> out;
    plat::appendLe16(out, log.installedVersion);
    plat::appendLe16(out, log.targetVersion);
    // Strictly below, because 0xFFFF itself is the escape: 65534 names are counted as FE FF, 65535
    // as FF FF and then FF FF 00 00.
    if (log.names.size() < 0xFFFF) {
        plat::appendLe16(out, static_cast<uint16_t>(log.names.size()));
    } else {
        plat::appendLe16(out, 0xFFFF);
        plat::appendLe32(out, static_cast<uint32_t>(log.names.size()));
    }
    for (const std::string& name : log.names) {
        // The same scheme with one more step: length 254 is FE, 255 is FF and then FF 00, 65535 is
        // FF, FF FF and then FF FF 00 00.
        if (name.size() < 0xFF) {
            out.push_back(static_cast<uint8_t>(name.size()));
        } else if (name.size() < 0xFFFF) {
            out.push_back(0xFF);
            plat::appendLe16(out, static_cast<uint16_t>(name.size()));
        } else {
            out.push_back(0xFF);
            plat::appendLe16(out, 0xFFFF);
            plat::appendLe32(out, static_cast<uint32_t>(name.size()));
        }
        out.insert(out.end(), name.begin(), name.end());
    }
    return out;
}

std::optional<DownloadLog> decodeDownloadLog(const uint8_t* bytes, size_t n)
{
    Reader in(bytes, n);
    DownloadLog log;
    uint64_t installed = 0, target = 0, count = 0;
    if (!in.take(2, installed) || !in.take(2, target) || !in.take(2, count))
        return std::nullopt;
    if (count == 0xFFFF && !in.take(4, count))
        return std::nullopt;
    // Every name takes at least its length byte.
    if (count > in.left())
        return std::nullopt;
    log.installedVersion = static_cast<uint16_t>(installed);
    log.targetVersion = static_cast<uint16_t>(target);
    log.names.reserve(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t length = 0;
        if (!in.take(1, length))
            return std::nullopt;
        // The wider value replaces the escape in length, so the next test can hold only after this
        // one did: a single byte never reaches 0xFFFF.
        if (length == 0xFF && !in.take(2, length))
            return std::nullopt;
        if (length == 0xFFFF && !in.take(4, length))
            return std::nullopt;
        std::string name;
        if (!in.text(static_cast<size_t>(std::min<uint64_t>(length, SIZE_MAX)), name) || name.size() != length)
            return std::nullopt;
        log.names.push_back(std::move(name));
    }
    return log;
}

bool writeDownloadLogFile(const std::string& path, const DownloadLog& log)
{
    std::vector<uint8_t> bytes = encodeDownloadLog(log);
    return plat::writeFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}

std::optional<DownloadLog> readDownloadLogFile(const std::string& path)
{
    std::optional<std::string> bytes = plat::readWholeFile(path, kMaxFile);
    if (!bytes)
        return std::nullopt;
    return decodeDownloadLog(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

} // namespace launcher
