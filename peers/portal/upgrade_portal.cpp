/*
 * Answers an upgrade through handlers that share one copy of the options and one Progress.
 * CL_UPGRADE_START gives the totals and goes back to the first file, CL_UPGRADE_NEXT announces a
 * file and makes it current, and CL_UPGRADE_DATA_REQ and CL_UPGRADE_ACK send the current file's
 * next chunk. readPortalList fills file entries from text, with announced sizes and no bytes.
 */
#include "peers/portal/upgrade_portal.h"

#include "launcher/protocol/portal_messages.h"
#include "launcher/protocol/upgrade_messages.h"

#include <charconv>
#include <memory>
#include <sstream>

namespace peer {
namespace {

struct Progress {
    size_t next = 0;      // the file CL_UPGRADE_NEXT names next
    size_t current = 0;   // the file being sent
    size_t offset = 0;    // how far
};

} // namespace

void serveUpgradeSet(PortalServer& server, const UpgradeSetOptions& options)
{
    // The handlers run after this function has returned, so they share ownership of the options
    // and the position. Progress belongs to the server, not to a connection: it carries over a
    // reconnect until CL_UPGRADE_START resets it.
    auto set = std::make_shared<UpgradeSetOptions>(options);
    auto progress = std::make_shared<Progress>();
    server.handle(launcher::CL_INSTALL_DECIDED, [set](const RecordedPortalMessage&, PortalReplies& replies) {
        replies.send(launcher::writeByte(launcher::SV_VERSION_VERDICT, set->verdict));
    });
    server.handle(launcher::CL_UPGRADE_FTP_REQ, [set](const RecordedPortalMessage&, PortalReplies& replies) {
        replies.send(launcher::writeUpgradeFtp(
            {set->transferMode, set->ftpHost, set->ftpBasePath, set->ftpUser, set->ftpPassword}));
    });
    server.handle(launcher::CL_UPGRADE_START, [set, progress](const RecordedPortalMessage&, PortalReplies& replies) {
        uint32_t count = 0, total = 0;
        // The manifest is left out of the figures but still handed out by CL_UPGRADE_NEXT: a
        // manifest with files of 1000 and 500 bytes gives count 2 and total 1500, yet three files
        // are announced.
        for (const UpgradeSetFile& f : set->files) {
            if (f.name == set->manifestName)
                continue;
            ++count;
            total += f.size();
        }
        *progress = Progress{};
        replies.send(launcher::writeUpgradeList({set->fileCount.value_or(count), set->totalBytes.value_or(total)}));
    });
    server.handle(launcher::CL_UPGRADE_NEXT, [set, progress](const RecordedPortalMessage&, PortalReplies& replies) {
        // With endAfter 2 the third request gets the end. This test comes first, so it also wins
        // when the files have run out.
        if (set->endAfter && progress->next >= *set->endAfter) {
            replies.send(launcher::writeEmpty(launcher::SV_UPGRADE_END));
            return;
        }
        if (progress->next >= set->files.size()) {
            // An empty name with size 0 is the answer once no file is left.
            replies.send(launcher::writeUpgradeFile({"", 0, 0}));
            return;
        }
        const UpgradeSetFile& f = set->files[progress->next];
        progress->current = progress->next++;
        progress->offset = 0;
        if (f.cutFirst) {
            launcher::CPortalPacket cut;
            cut.packetBegin(launcher::SV_UPGRADE_FILE).packetPutString(f.name);
            replies.send(cut);
        }
        replies.send(launcher::writeUpgradeFile({f.name, f.size(), f.compressed}));
    });
    auto sendChunk = [set, progress](const RecordedPortalMessage&, PortalReplies& replies) {
        if (progress->current >= set->files.size())
            return;
        const std::vector<uint8_t>& bytes = set->files[progress->current].bytes;
        // The inner min keeps the unsigned subtraction from wrapping. A 10000-byte file with
        // chunkSize 4096 goes out as 4096, 4096 and 1808 bytes, and the acknowledgement of the
        // last chunk gets no answer.
        size_t n = std::min(set->chunkSize, bytes.size() - std::min(progress->offset, bytes.size()));
        if (n == 0)
            return;
        replies.send(launcher::writeUpgradeData(bytes.data() + progress->offset, n));
        progress->offset += n;
    };
    server.handle(launcher::CL_UPGRADE_DATA_REQ, sendChunk);
    server.handle(launcher::CL_UPGRADE_ACK, sendChunk);
    server.handle(launcher::CL_UPGRADE_STOP, [](const RecordedPortalMessage&, PortalReplies& replies) {
        replies.send(launcher::writeEmpty(launcher::SV_UPGRADE_END));
    });
}

bool readPortalList(const std::string& text, std::vector<UpgradeSetFile>& files, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        size_t a = line.find('\t');
        // Without a first tab b is npos too, so one test below catches either missing tab.
        size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        unsigned long size = 0;
        unsigned compressed = 0;
        // An empty field or a minus sign fails from_chars, and the upper limit keeps the cast to
        // 32 bits exact. Entries from earlier lines stay in files when a later line fails.
        if (b == std::string::npos ||
            std::from_chars(line.data() + a + 1, line.data() + b, size).ec != std::errc() || size > 0xFFFFFFFFul ||
            std::from_chars(line.data() + b + 1, line.data() + line.size(), compressed).ec != std::errc() || compressed > 1) {
            error = "line " + std::to_string(number) + " is not name<TAB>size<TAB>compressed";
            return false;
        }
        UpgradeSetFile f;
        f.name = line.substr(0, a);
        f.announcedSize = static_cast<uint32_t>(size);
        f.compressed = static_cast<uint8_t>(compressed);
        files.push_back(std::move(f));
    }
    return true;
}

} // namespace peer
