// The upgrade's readers of outside bytes: the download log (its counts and
// lengths bounded by the bytes there are), the SZDD expansion with its
// length check, the way from a server's name to a file name, and the record
// of identities beside the download log. The first byte chooses the reader.
#include "launcher/upgrade/download_log.h"
#include "launcher/upgrade/download_log_identities.h"
#include "launcher/upgrade/upgrade_names.h"
#include "platform/expand/expand.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t* bytes = data + 1;
    size_t n = size - 1;
    switch (data[0] % 4) {
    case 0: {
        auto log = launcher::decodeDownloadLog(bytes, n);
        if (log) {
            // What was read writes back to the same bytes (less any slack).
            std::vector<uint8_t> again = launcher::encodeDownloadLog(*log);
            if (again.size() > n)
                std::abort();
        }
        break;
    }
    case 1: {
        std::vector<uint8_t> out;
        plat::ExpandResult r = plat::expandBytes(bytes, n, out, 1u << 20);
        if (r == plat::ExpandResult::Copied && out.size() != n)
            std::abort();
        // The length stands after the signature: at 10 in the usual form
        // (a mode and the missing character come first), at 8 in the
        // "SZ " form, which has neither.
        const size_t at = n >= 3 && bytes[2] == ' ' ? 8 : 10;
        if (r == plat::ExpandResult::Expanded && n >= at + 4) {
            uint32_t stated = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                              static_cast<uint32_t>(bytes[at + 3]) << 24;
            if (out.size() != stated)
                std::abort();
        }
        break;
    }
    case 2: {
        std::string name(reinterpret_cast<const char*>(bytes), n);
        if (auto parts = launcher::gameFileParts(launcher::lowerAscii949(name))) {
            for (const std::string& part : *parts)
                if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos ||
                    part.find('\\') != std::string::npos)
                    std::abort();
            (void)launcher::joinParts(*parts);
        }
        (void)launcher::ftpRemoteName(name, true);
        break;
    }
    default: {
        // What was read writes back to the very same bytes: a record has
        // one spelling.
        if (auto record = launcher::decodeDownloadLogIdentities(bytes, n)) {
            std::vector<uint8_t> again = launcher::encodeDownloadLogIdentities(*record);
            if (again.size() != n || !std::equal(again.begin(), again.end(), bytes))
                std::abort();
        }
        break;
    }
    }
    return 0;
}
