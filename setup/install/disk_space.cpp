/*
 * Measures what the installation needs and compares it with the free space of the target disk.
 * readSharedFileList records the shared files and their sizes in the state, requiredBytes adds
 * those to the install list's total, and checkDiskSpace sets the sum against the probe's answer
 * and asks the user when it falls short. The scan has to run before the check, or the shared files
 * count for nothing.
 */
#include "setup/install/disk_space.h"

#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "setup/config/comma_line.h"
#include "setup/config/install_list.h"
#include "setup/config/relative_path.h"
#include "setup/config/setup_file.h"
#include "setup/install/boxes.h"
#include "setup/install/folders.h"

#include <fstream>
#include <sys/stat.h>

namespace setup {
namespace fs = std::filesystem;

void readSharedFileList(InstallState& state)
{
    // Cleared first, so that a repeated scan does not count files twice.
    state.sharedFiles.clear();
    uint32_t count = readInt(state.setupPath, keys::sharedFileCount);
    for (uint32_t i = 1; i <= count; ++i) {
        SharedFileRecord record;
        // Lines are numbered from 1. A line that does not parse still gets an empty record of size
        // 0, so record i - 1 always belongs to line i.
        auto line = parseSharedFileLine(readListLine(state.setupPath, keys::sharedFileCount.section, i,
                                                     sharedFileLineBuffer));
        if (line) {
            record.target = line->target;
            record.name = line->name;
            // Tested before the name is joined to the installer folder, because a name with
            // folders in it could lead elsewhere.
            if (!isBareName(line->name)) {
                record.problem = plat::cp949("파일 이름이 아닙니다");
            } else {
                struct stat st {};
                fs::path source = plat::resolvePath((state.installerFolder / plat::cp949ToUtf8(line->name)).string());
                // The size field has 32 bits, so a file of 4 GiB or more is left at 0 instead of
                // being cut to a wrong size. A missing file or a folder stays at 0 as well.
                if (::stat(source.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (1ll << 32))
                    record.size = static_cast<uint32_t>(st.st_size);
            }
        }
        state.sharedFiles.push_back(std::move(record));
    }
}

uint64_t requiredBytes(const InstallState& state)
{
    uint64_t total = 0;
    std::ifstream list(installListIn(state.installerFolder), std::ios::binary);
    unsigned char word[4];
    // The list starts with its total in four bytes, lowest first: 00 10 00 00 is 4096. The top
    // byte is widened before its shift, since from 0x80 on it would turn an int negative. A
    // missing or shorter list adds 0.
    if (list.read(reinterpret_cast<char*>(word), sizeof word))
        total = word[0] | word[1] << 8 | word[2] << 16 | static_cast<uint64_t>(word[3]) << 24;
    for (const SharedFileRecord& record : state.sharedFiles)
        total += record.size;
    return total;
}

DiskCheck checkDiskSpace(const InstallState& state, const FileSystemProbe& probe)
{
    // A file system that cannot be read is no fixed disk either.
    const plat::FileSystemSpace space = (probe ? probe(installDiskFolder(state)) : std::nullopt)
                                            .value_or(plat::FileSystemSpace{0, plat::DriveKind::network});
    // An empty probe and a probe without an answer both arrive here as a network drive, and end
    // before any size is computed.
    if (space.kind != plat::DriveKind::fixed) {
        boxes::notFixedDisk();
        return notFixedDrive;
    }
    // With 5,000,000 bytes to install, 7,000,000 must be free; exactly that much is enough.
    uint64_t required = requiredBytes(state) + spaceMargin;
    if (space.freeBytes >= required)
        return enoughSpace;
    // Asks once and returns; on tooLittleRetry it is up to the caller to check again.
    return boxes::tooLittleSpace(required, space.freeBytes) ? tooLittleRetry : tooLittleGiveUp;
}

} // namespace setup
