/*
 * Puts one file in place of another by copying it to a temporary file in the target's folder and
 * renaming that over the target, so the target's name holds the old file until the whole new one
 * takes it. One entry point replaces without comparing. The other first compares the version
 * records kept beside source and target, reports conflicts as bits and can leave its temporary
 * copy for a later call to use. Both ask the caller's callback just before the rename.
 */
#include "setup/install/ver_install.h"

#include "platform/files/atomic_file.h"
#include "platform/files/paths.h"
#include "platform/files/program_file.h"
#include "platform/registry/undo_files.h"
#include "setup/config/version_info.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace fs = std::filesystem;

namespace {

// Gives nullopt both when no record can be read and when its text does not parse, so the caller
// treats the two alike.
std::optional<VersionInfo> sidecarOf(const fs::path& file)
{
    // The suffix is appended to the whole name and replaces no extension: "a.dll" becomes
    // "a.dll.verinfo".
    fs::path sidecar = file;
    sidecar += versionInfoSuffix;
    auto text = plat::readWholeFile(plat::resolvePath(sidecar.string()), 1u << 16);
    return text ? parseVersionInfo(*text) : std::nullopt;
}

// Copies the open source into the open target; false with errno set. Its
// first bytes (up to four) into `head`, which tell a program.
bool copyData(int from, int to, std::string& head)
{
    char buffer[65536];
    for (bool first = true;; first = false) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (first)
            head.assign(buffer, static_cast<std::size_t>(std::min<ssize_t>(n, 4)));
        if (n == 0)
            return true;
        // A write may take fewer bytes than asked. If 40000 of 65536 are taken, the next round
        // writes the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return false;
            done += w;
        }
    }
}

// A fresh temporary copy of `source` in `folder`, named after the target.
bool temporaryCopy(const fs::path& source, const fs::path& folder, const std::string& name, fs::path& temporary,
                   int& error, bool program = false)
{
    int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        error = errno;
        return false;
    }
    struct stat st {};
    ::fstat(from, &st);
    // Named to fit however long the target's name: a name the file system
    // takes is installed (and the put-back of a killed run knows the name).
    // Its limit is asked only of a name that does not fit the usual one.
    std::string pattern = (folder / (plat::installTemporaryStem(name, NAME_MAX) + "XXXXXX")).string();
    // mkstemp creates the file and fills in the X's in place, so from here `pattern` is the real
    // path to unlink or hand back.
    int to = ::mkstemp(pattern.data());
    if (to < 0 && errno == ENAMETOOLONG) {
        pattern = (folder / (plat::installTemporaryStem(name, plat::fileNameLimitIn(folder)) + "XXXXXX")).string();
        to = ::mkstemp(pattern.data());
    }
    if (to < 0) {
        // Kept before close, which may change errno.
        error = errno;
        ::close(from);
        return false;
    }
    // Drops the file type and keeps the permission bits: 0100644 becomes 0644.
    mode_t mode = st.st_mode & 07777;
    std::string head;
    bool ok = copyData(from, to, head);
    if (program || plat::isProgramStart(head))
        mode = plat::executableMode(mode);
    // mkstemp makes the file private to its owner, so the mode must be set before the rename shows
    // it under the target's name.
    ok = ok && ::fchmod(to, mode) == 0;
    error = errno;
    ::close(from);
    // close stands first in the condition so that the descriptor is released even when the copy
    // has already failed.
    ok = ::close(to) == 0 && ok;
    if (!ok) {
        ::unlink(pattern.c_str());
        return false;
    }
    temporary = pattern;
    return true;
}

// A whole-file write whose temporary is asked about as `beforeNaming` asks.
plat::AtomicWriteOptions namedAs(const fs::path& file, const BeforeNaming& beforeNaming)
{
    plat::AtomicWriteOptions options;
    // The lambda holds `beforeNaming` by reference, so the callback must outlive the returned
    // options. Its error number is passed on through errno, as the hook returns only a bool.
    if (beforeNaming)
        options.beforeReplace = [file, &beforeNaming](const fs::path& temporary) {
            int error = 0;
            const bool named = beforeNaming(temporary, file, error);
            errno = error;
            return named;
        };
    return options;
}

// Serves a failed rename only; a failed copy is mapped where it happens. An error not listed, such
// as EISDIR, becomes VIF_CANNOTRENAME.
uint32_t bitsForError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return VIF_OUTOFSPACE;
    case ENOMEM: return VIF_OUTOFMEMORY;
    case EROFS: return VIF_WRITEPROT;
    case EACCES:
    case EPERM: return VIF_ACCESSVIOLATION;
    case EBUSY:
    case ETXTBSY: return VIF_FILEINUSE;
    default: return VIF_CANNOTRENAME;
    }
}

} // namespace

bool copyFileReplacing(const fs::path& source, const fs::path& target, int& error, bool program,
                       const BeforeNaming& beforeNaming)
{
    fs::path temporary;
    if (!temporaryCopy(source, target.parent_path(), target.filename().string(), temporary, error, program))
        return false;
    // On refusal or a failed rename the copy is removed here, whereas verInstallFile leaves its
    // copy to the caller.
    if (beforeNaming && !beforeNaming(temporary, target, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

uint32_t verInstallFile(uint32_t flags, const fs::path& source, const fs::path& target, fs::path& temporary,
                        const FileInUse& inUse, const BeforeReplacing& beforeReplacing, const BeforeNaming& beforeNaming)
{
    const fs::path targetFolder = target.parent_path();
    const std::string name = target.filename().string();
    std::error_code ec;
    // A copy left by an earlier call is used as it is, and the source is neither checked nor read
    // again. So a caller told VIF_SRCOLD can call again with VIFF_FORCEINSTALL without a second
    // copy.
    if (temporary.empty() || !fs::is_regular_file(temporary, ec)) {
        temporary.clear();
        if (::access(source.c_str(), R_OK) != 0 || !fs::is_regular_file(source, ec))
            return VIF_CANNOTREADSRC;
        int error = 0;
        if (!temporaryCopy(source, targetFolder, name, temporary, error)) {
            if (error == ENOSPC || error == EDQUOT)
                return VIF_OUTOFSPACE;
            return error == ENOMEM ? VIF_OUTOFMEMORY : VIF_CANNOTCREATE;
        }
    }

    // symlink_status does not follow links, so a dangling link counts as an existing target; the
    // regular-file test below does follow it and gives VIF_CANNOTREADDST.
    const bool targetExists = fs::exists(fs::symlink_status(target, ec));
    if (!(flags & VIFF_FORCEINSTALL) && targetExists) {
        uint32_t bits = 0;
        if (!fs::is_regular_file(target, ec) || ::access(target.c_str(), R_OK) != 0)
            bits |= VIF_CANNOTREADDST;
        auto newInfo = sidecarOf(source), oldInfo = sidecarOf(target);
        // Equal versions pass. An older version alone returns 0x4 | 0x1 = 0x5, and another
        // language alone 0x8 | 0x2 | 0x1 = 0xB.
        if (newInfo && oldInfo) {
            if (newInfo->fileVersion < oldInfo->fileVersion)
                bits |= VIF_SRCOLD;
            if (newInfo->language != oldInfo->language)
                bits |= VIF_DIFFLANG | VIF_MISMATCH;
            if (newInfo->codePage != oldInfo->codePage)
                bits |= VIF_DIFFCODEPG | VIF_MISMATCH;
        }
        if (bits)
            return bits | VIF_TEMPFILE;
    }
    // Asked even with VIFF_FORCEINSTALL, which skips only the comparison above.
    if (targetExists && inUse && inUse(target))
        return VIF_FILEINUSE | VIF_TEMPFILE;
    // Called for a new target too, and before `beforeNaming`, so a refusal or failed rename can
    // still follow it.
    if (beforeReplacing && !beforeReplacing(target))
        return VIF_CANNOTCREATE | VIF_TEMPFILE;
    if (int error = 0; beforeNaming && !beforeNaming(temporary, target, error))
        return VIF_CANNOTRENAME | VIF_TEMPFILE;
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return bitsForError(errno) | VIF_TEMPFILE;
    // The rename used up the temporary name; an empty path tells the caller that nothing is left
    // to remove.
    temporary.clear();

    // The version record travels with the file.
    fs::path newSidecar = source, oldSidecar = target;
    newSidecar += versionInfoSuffix;
    oldSidecar += versionInfoSuffix;
    // If the source has no record to read, the target's old one is removed, or a later call would
    // compare against the version of a file already replaced.
    if (auto text = plat::readWholeFile(plat::resolvePath(newSidecar.string()), 1u << 16))
        plat::writeFileAtomically(oldSidecar, *text, namedAs(oldSidecar, beforeNaming));
    else
        fs::remove(oldSidecar, ec);
    return 0;
}

} // namespace setup
