#include "setup/install/file_copy.h"

#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"
#include "platform/files/folder_name_index.h"
#include "platform/files/paths.h"
#include "platform/shell/pending_renames.h"
#include "setup/config/install_list.h"
#include "setup/config/language_names.h"
#include "setup/config/version_info.h"
#include "setup/install/boxes.h"
#include "setup/install/folders.h"
#include "setup/install/half_upgrade.h"
#include "setup/install/program_names.h"
#include "setup/registry/main_registry.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <unistd.h>

namespace setup {
namespace fs = std::filesystem;

namespace {

using plat::cp949;
using Kind = InstallReport::Kind;

std::string folderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<VersionInfo> sidecar(const fs::path& file)
{
    fs::path path = file;
    path += versionInfoSuffix;
    auto text = plat::readWholeFile(plat::resolvePath(path.string()), 1u << 16);
    return text ? parseVersionInfo(*text) : std::nullopt;
}

std::string mismatchText(const fs::path& installed, const fs::path& incoming)
{
    std::string text = cp949("새로 설치할 파일과 현재 설치된 파일의 언어가 다음과 같이 틀립니다.\n");
    if (auto info = sidecar(installed))
        text += cp949("현재 설치된 파일의 언어 : ") + languageName(info->language) + "\n";
    if (auto info = sidecar(incoming))
        text += cp949("새로 설치할 파일의 언어 : ") + languageName(info->language) + "\n";
    return text + cp949("새로 파일을 겹쳐쓸까요?");
}

void removeLeftover(fs::path& temporary)
{
    std::error_code ec;
    if (!temporary.empty())
        fs::remove(temporary, ec);
    temporary.clear();
}

// The version record of a file replaced at the next start is replaced with
// it then, so that the record always describes the file beside it: the new
// file's record, or an empty one (no version information) when the new file
// has none and the old one had.
bool scheduleRecordReplacement(const fs::path& source, const fs::path& target, FileUndo* undo)
{
    fs::path incoming = source, installed = target;
    incoming += versionInfoSuffix;
    installed += versionInfoSuffix;
    auto text = plat::readWholeFile(plat::resolvePath(incoming.string()), 1u << 16);
    std::error_code ec;
    if (!text && !fs::exists(fs::symlink_status(installed, ec)))
        return true;
    const fs::path pending = installed.parent_path() / pendingCopyName(installed.filename().string());
    int error = 0;
    if (undo && !undo->beforeScheduling(installed, pending, error))
        return false;
    plat::AtomicWriteOptions noted;
    if (undo)
        noted.beforeReplace = [&](const fs::path& temporary) { return undo->beforeNaming(temporary, pending, error); };
    if (!plat::writeFileAtomically(pending, text.value_or(""), noted))
        return false;
    if (plat::schedulePendingRename(installed, pending))
        return true;
    fs::remove(pending, ec);
    return false;
}

// The run's files noted as its own before they take their names (when it
// can be put back).
BeforeNaming namedByTheRun(FileUndo* undo)
{
    if (!undo)
        return {};
    return [undo](const fs::path& temporary, const fs::path& target, int& error) {
        return undo->beforeNaming(temporary, target, error);
    };
}

// What became of one shared file.
enum class SharedResult { done, skipped, failed, stop };

SharedResult installOne(InstallState& state, const SharedFileRecord& record, const fs::path& targetFolder,
                        InstallReport& report, const FileInUse& inUse, FileUndo* undo)
{
    const std::string caption = state.productName + cp949(" 설치 프로그램");
    // The package's file and the installed one, each found whatever the
    // case of the list's name: an installed "MFC42.DLL" is the "mfc42.dll"
    // that the list names, replaced, never doubled.
    const auto sourceName = plat::diskPathOfName(state.installerFolder.string(), record.name);
    const auto targetName = plat::diskPathOfName(targetFolder.string(), record.name);
    if (!sourceName || !targetName) {
        report.add(Kind::sharedFile, record.name, cp949("설치할 수 없습니다"));
        return SharedResult::failed;
    }
    const fs::path source = *sourceName, target = *targetName;
    // The file and its version record are kept before they are replaced;
    // a replacement that then fails puts them back at once.
    const auto keepBeforeReplacing = [&](const fs::path& file) {
        fs::path sidecarFile = file;
        sidecarFile += versionInfoSuffix;
        int error = 0;
        return !undo || (undo->beforeWrite(file, targetFolder, error) && undo->beforeWrite(sidecarFile, targetFolder, error));
    };
    const BeforeNaming noted = namedByTheRun(undo);
    const auto install = [&](uint32_t flags, fs::path& temporary) {
        const std::size_t mark = undo ? undo->mark() : 0;
        if (undo)
            undo->aboutToWriteIn(targetFolder);
        const uint32_t bits = verInstallFile(flags, source, target, temporary, inUse, keepBeforeReplacing, noted);
        if (bits != 0 && undo)
            undo->putBackSince(mark);
        return bits;
    };
    fs::path temporary;
    uint32_t bits = 0;
    for (;;) {
        bits = install(VIFF_DONTDELETEOLD, temporary);
        if (bits & VIF_CANNOTREADSRC) {
            boxes::cannotReadSource(caption);
            report.add(Kind::sharedFile, record.name, cp949("원본 파일을 읽을 수 없습니다"));
            return SharedResult::stop;
        }
        if ((bits & VIF_OUTOFMEMORY) || (bits & VIF_OUTOFSPACE)) {
            bool retry = (bits & VIF_OUTOFMEMORY) ? boxes::retryOutOfMemory(caption) : boxes::retryOutOfSpace(caption);
            if (retry)
                continue;
            removeLeftover(temporary);
            report.add(Kind::sharedFile, record.name, cp949("공간이 부족합니다"));
            return SharedResult::stop;
        }
        break;
    }
    if (bits == 0)
        return SharedResult::done;

    int force = 0;
    if (bits & VIF_CANNOTREADDST)
        force = 1;
    if (bits & VIF_SRCOLD) {
        if (!boxes::installOlder(caption)) {
            removeLeftover(temporary);
            return SharedResult::skipped;
        }
        force |= 1;
    }
    if (bits & VIF_MISMATCH) {
        if (!boxes::replaceMismatch(caption, mismatchText(target, source))) {
            removeLeftover(temporary);
            return SharedResult::skipped;
        }
        force |= 1;
    }
    if (bits & VIF_WRITEPROT)
        force |= 1;
    if (bits & (VIF_FILEINUSE | VIF_ACCESSVIOLATION | VIF_SHARINGVIOLATION | VIF_CANNOTDELETE |
                VIF_CANNOTDELETECUR | VIF_CANNOTRENAME))
        force = 3;

    if (force == 1) {
        bits = install(VIFF_FORCEINSTALL | VIFF_DONTDELETEOLD, temporary);
        if (bits == 0)
            return SharedResult::done;
        force = 3;
    }
    removeLeftover(temporary);
    if (force == 0) {
        report.add(Kind::sharedFile, record.name, cp949("설치할 수 없습니다"));
        return SharedResult::failed;
    }

    // In use: a copy waits beside the target and replaces it at the next start.
    const fs::path pending = targetFolder / pendingCopyName(target.filename().string());
    int error = 0;
    if (undo && !undo->beforeScheduling(target, pending, error)) {
        report.add(Kind::sharedFile, record.name, cp949("교체를 되돌릴 기록을 남길 수 없습니다"));
        return SharedResult::stop;
    }
    if (!copyFileReplacing(source, pending, error, false, noted)) {
        report.add(Kind::sharedFile, record.name, cp949("임시 파일을 만들 수 없습니다"));
        return SharedResult::stop;
    }
    if (!plat::schedulePendingRename(target, pending)) {
        std::error_code ec;
        fs::remove(pending, ec);
        report.add(Kind::sharedFile, record.name, cp949("교체를 예약할 수 없습니다"));
        return SharedResult::failed;
    }
    state.rebootNeeded = true;
    if (!scheduleRecordReplacement(source, target, undo)) {
        report.add(Kind::sharedFile, record.name, cp949("버전 정보의 교체를 예약할 수 없습니다"));
        return SharedResult::failed;
    }
    return SharedResult::done;
}

// How many listed files the undo notes with one forced write of its
// journal: a few forced writes for a whole game, and at most this many
// notes made for files a run that stops never reaches.
constexpr std::size_t kFilesNotedTogether = 128;

// Notes the writes of the listed files from `first` on, a batch of them,
// as the copy will make them (their names looked up in `names`).
void planWrites(const fs::path& folder, const std::vector<InstallListEntry>& entries, std::size_t first,
                FileUndo& undo, plat::FolderNameIndex& names)
{
    std::vector<FileUndo::PlannedWrite> writes;
    // Each listed folder planned once a batch: nothing of the batch is made
    // yet.
    std::map<std::string, std::optional<PlannedTree>> trees;
    for (std::size_t at = first; at < entries.size() && at < first + kFilesNotedTogether; ++at) {
        const InstallListEntry& entry = entries[at];
        if (entry.error != ListEntryError::none)
            continue;
        const std::string listedFolder = folderOf(entry.path);
        auto [tree, planned] = trees.try_emplace(listedFolder);
        if (planned)
            tree->second = planDirectoryTree(folder, listedFolder, names);
        auto target = tree->second ? names.diskPathOfName(tree->second->folder.string(), fileNameOf(entry.path))
                                   : std::nullopt;
        if (target)
            writes.push_back(FileUndo::PlannedWrite{*target, folder, tree->second->missing});
    }
    undo.plan(writes);
}

// The disk of the install folder is full, or the user's quota on it spent.
bool diskFilled(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

} // namespace

std::string pendingCopyName(const std::string& name)
{
    return name + ".tmp";
}

bool installSharedFiles(InstallState& state, CopyProgress& progress, uint32_t position, InstallReport& report,
                        const FileInUse& inUse, FileUndo* undo)
{
    const fs::path folders[2] = {plat::suiteWindowsFolder(), plat::suiteSystemFolder()};
    std::size_t stoppedAt = state.sharedFiles.size();
    for (std::size_t i = 0; i < state.sharedFiles.size(); ++i) {
        const SharedFileRecord& record = state.sharedFiles[i];
        if (!record.problem.empty()) {
            report.add(Kind::sharedFile, record.name, record.problem);
            continue;
        }
        if (record.size == 0 || (record.target != 0 && record.target != 1))
            continue;
        std::error_code ec;
        fs::create_directories(folders[record.target], ec);
        if (installOne(state, record, folders[record.target], report, inUse, undo) == SharedResult::stop) {
            stoppedAt = i;
            break;
        }
        progress.setPosition(position++);
        progress.dispatchPending();
        if (state.cancelRequested)
            return true;
    }
    for (std::size_t i = stoppedAt + 1; i < state.sharedFiles.size(); ++i) {
        const SharedFileRecord& record = state.sharedFiles[i];
        if (record.size != 0 && (record.target == 0 || record.target == 1))
            report.add(Kind::sharedFile, record.name, cp949("앞선 오류로 설치하지 않았습니다"));
    }
    return stoppedAt == state.sharedFiles.size();
}

CopyOutcome copyListedFiles(InstallState& state, CopyProgress& progress, InstallReport& report, const FileInUse& inUse,
                            const ListedFileCopy& copy, FileUndo* undo)
{
    state.listTotal = 0;
    auto bytes = plat::readWholeFile(installListIn(state.installerFolder), 64u << 20);
    if (!bytes)
        return CopyOutcome::finished;  // no list: nothing copied, no shared file
    auto list = readInstallList(*bytes);
    if (!list) {
        report.add(Kind::listedFile, installListName, cp949("목록이 머리말보다 짧습니다"));
        return CopyOutcome::finished;
    }
    state.listTotal = list->total;
    progress.setRange(static_cast<uint32_t>(list->entries.size() + state.sharedFiles.size()));

    const fs::path folder = installDiskFolder(state);
    const NamedPrograms programs = namedPrograms(state);
    // The names of the package and of the folders the copy writes into:
    // each folder read once for the whole copy, told of what the copy
    // makes and takes away there.
    plat::FolderNameIndex names;
    // A launcher's upgrade left half way where the copy writes ends before
    // the first file: the files it logged are the installer's now.
    std::vector<std::string> listed;
    for (const InstallListEntry& entry : list->entries) {
        if (entry.error == ListEntryError::none)
            listed.push_back(entry.path);
    }
    endHalfUpgrade(launcherGameFolders(state), folder, listed, [&](const fs::path& file) {
        int error = 0;
        if (undo)
            return undo->remove(file, folder, error);
        return ::unlink(file.c_str()) == 0 || errno == ENOENT;
    }, names);
    const BeforeMakingFolder beforeMaking = [undo](const fs::path& made, int& error) {
        return !undo || undo->beforeMakingFolder(made, error);
    };
    const BeforeNaming noted = namedByTheRun(undo);
    // The errors told in a box so far. The box says the error, naming no
    // file: file after file failing alike (a folder that refuses them all, a
    // medium that cannot be read) would each bring the same box, thousands
    // of them, each waiting for its OK, with the Cancel out of reach. So
    // each error is told once, and the end names every file it struck.
    std::set<int> errorsTold;
    // The folders of the package and of the install folder as found (and
    // made) for an earlier file: a folder's files each ask only for
    // themselves, not for every folder on their way again.
    std::map<std::string, std::optional<std::string>> sourceFolders;
    std::map<std::string, fs::path> targetFolders;
    uint32_t position = 1;
    for (std::size_t at = 0; at < list->entries.size(); ++at) {
        const InstallListEntry& entry = list->entries[at];
        // The undo's records of the files to come are noted a batch at a
        // time, each batch with one forced write of the journal.
        if (undo && at % kFilesNotedTogether == 0)
            planWrites(folder, list->entries, at, *undo, names);
        if (entry.error != ListEntryError::none) {
            report.add(Kind::listedFile, entry.path, cp949(listEntryErrorText(entry.error)));
        } else {
            // The list names files in code page 949; on disk they are UTF-8,
            // and a file installed before is replaced whatever its case. The
            // file goes into the folder as it was made (or found).
            const std::string listedFolder = folderOf(entry.path), listedName = fileNameOf(entry.path);
            auto [sourceFolder, newSource] = sourceFolders.try_emplace(listedFolder);
            if (newSource)
                sourceFolder->second = listedFolder.empty() ? state.installerFolder.string()
                                                            : names.diskPathOfName(state.installerFolder.string(), listedFolder);
            auto source = sourceFolder->second ? names.diskPathOfName(*sourceFolder->second, listedName) : std::nullopt;
            int error = 0;
            std::optional<fs::path> made;
            if (auto known = targetFolders.find(listedFolder); known != targetFolders.end())
                made = known->second;
            else if ((made = makeDirectoryTree(folder, listedFolder, nullptr, &error, beforeMaking, &names)))
                targetFolders.emplace(listedFolder, *made);
            auto target = made ? names.diskPathOfName(made->string(), listedName) : std::nullopt;
            bool copied = false;
            std::string reason;
            const std::size_t mark = undo ? undo->mark() : 0;
            if (!source || !made || !target) {
                reason = cp949("폴더를 만들 수 없습니다");
            } else if (undo && !undo->beforeWrite(*target, folder, error)) {
                reason = cp949("설치 전의 파일을 보관할 수 없습니다: ") + plat::utf8ToCp949(std::strerror(error));
            } else if (!(copied = copy(*source, *target, error, programs.contains(entry.path), noted))) {
                reason = plat::utf8ToCp949(std::strerror(error));
                if (undo)
                    undo->putBackSince(mark);
            } else {
                names.madeFile(*target);
            }
            if (!copied) {
                report.add(Kind::listedFile, entry.path, reason);
                // A full disk fails every file after this one the same way:
                // one box, and the installation stops.
                if (diskFilled(error)) {
                    boxes::diskFull(state.installFolder);
                    return CopyOutcome::diskFull;
                }
                // A run ended from outside meanwhile writes nothing more,
                // and has nothing more to tell.
                if (error != 0 && error != ECANCELED && errorsTold.insert(error).second)
                    boxes::lastError(error);
            }
        }
        progress.setPosition(position++);
        progress.dispatchPending();
        if (state.cancelRequested)
            return CopyOutcome::cancelled;
    }
    installSharedFiles(state, progress, position, report, inUse, undo);
    return state.cancelRequested ? CopyOutcome::cancelled : CopyOutcome::finished;
}

} // namespace setup
