#include "setup/install/installer.h"

#include "platform/encoding/cp949.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/undo_journal.h"
#include "platform/shell/pending_renames.h"
#include "setup/config/setup_file.h"
#include "setup/install/boxes.h"
#include "setup/install/execute_files.h"
#include "setup/install/folders.h"
#include "setup/install/shortcuts.h"
#include "setup/registry/main_registry.h"

namespace setup {

using plat::cp949;

Installer::Installer(InstallState& state, InstallerUi& ui, InstallerServices services)
    : state_(state), ui_(ui), services_(std::move(services)), packageAtStart_(packageAtStart(state)),
      journal_(services_.registry.folder())
{
}

void Installer::onInstallStep(int command)
{
    // A run ended from outside has put its values back: nothing of it runs on.
    if (abandoned_)
        return;
    switch (command) {
    case STEP_CHECK_VERSION:
        if (settleEarlierRuns() && checkInstalledVersion())
            ui_.postStep(STEP_CHOOSE_FOLDER);
        break;
    case STEP_CHOOSE_FOLDER:
        chooseFolder();
        break;
    case STEP_WRITE_REGISTRY: {
        // The values go in before the files, as the steps have always been
        // ordered; what they replace is kept until the end. A store that
        // takes neither the values nor what they replace (a full or
        // read-only disk) would leave the game unfindable after a copy
        // that looks complete: the installation stops instead.
        const MainRegistryResult written = writeMainRegistry(state_, services_.registry, &registryUndo_);
        if (abandoned_ || written == MainRegistryResult::runEnded)
            break;
        if (written == MainRegistryResult::keyNotCreated || written == MainRegistryResult::storeFailed)
            stopInstall();
        else
            ui_.postStep(STEP_COPY_FILES);
        break;
    }
    case STEP_COPY_FILES:
        copyFiles();
        break;
    case STEP_FINISH:
        finish();
        break;
    case STEP_ABORT:
        putRunBack();
        ui_.quit(-1);
        break;
    default:
        break;
    }
}

bool Installer::settleEarlierRuns()
{
    const plat::JournalReplay earlier = plat::replayAbandonedRuns(services_.registry);
    std::vector<std::filesystem::path> left = earlier.unreplayed;
    left.insert(left.end(), earlier.refused.begin(), earlier.refused.end());
    if (!left.empty()) {
        std::string files;
        for (const auto& file : left)
            files += plat::legibleCp949(file.string()) + "\n";
        endUnwritten();
        boxes::earlierRunNotPutBack(state_.productName, files);
        ui_.quit(-1);
        return false;
    }
    damagedAtStart_ = earlier.damaged;
    damagedAtStart_.insert(damagedAtStart_.end(), earlier.filesNotPutBack.begin(), earlier.filesNotPutBack.end());
    return true;
}

bool Installer::checkInstalledVersion()
{
    const VersionSettings settings = readVersionSettings(state_.setupPath);
    state_.versionMode = settings.mode;
    state_.packageVersion = settings.value;

    uint32_t installed = 0;
    if (!settings.versionPath.empty()) {
        state_.versionKey = parseRegistryPath(settings.versionPath);
        if (!state_.versionKey.root) {
            endUnwritten();
            boxes::unknownVersionRoot(state_.productName, settings.versionPath);
            ui_.quit(-1);
            return false;
        }
        if (auto key = plat::RegKey::open(services_.registry, *state_.versionKey.root, state_.versionKey.subkey))
            installed = key->readDword(state_.versionKey.valueName).value_or(0);
    }
    if (!settings.installPath.empty()) {
        state_.installPathKey = parseRegistryPath(settings.installPath);
        if (!state_.installPathKey.root)
            return true;  // no comparison at all
        if (auto key = plat::RegKey::open(services_.registry, *state_.installPathKey.root, state_.installPathKey.subkey)) {
            if (auto folder = key->readString(state_.installPathKey.valueName)) {
                folder->resize(plat::cp949FitLength(folder->data(), folder->size(), 259));
                state_.installFolder = *folder;
            }
        }
    }
    if (settings.mode == 3 || settings.mode == 4)
        return true;
    if (installed == 0) {
        if (settings.mode != 1)
            return true;
        endUnwritten();
        boxes::noInstalledVersion(state_.productName);
        ui_.quit(0);
        return false;
    }
    bool overwrite = true;
    if (installed > settings.value)
        overwrite = boxes::overwriteNewer(state_.productName);
    else if (installed == settings.value)
        overwrite = boxes::overwriteSame(state_.productName);
    if (overwrite)
        return true;
    endUnwritten();
    boxes::installCancelled();
    ui_.quit(0);
    return false;
}

// The folder step comes round again only where the user can change the
// folder; otherwise the same box would come back for ever, so the
// installation ends as after Cancel. The person is told it stops: the window
// would otherwise vanish after a No as if it had crashed.
void Installer::repeatFolderStep()
{
    if (state_.changePath == 1) {
        ui_.postStep(STEP_CHOOSE_FOLDER);
        return;
    }
    endUnwritten();
    boxes::installCancelled();
    ui_.quit(0);
}

void Installer::chooseFolder()
{
    if (state_.changePath == 1) {
        if (ui_.runFolderDialog() == 2) {
            ui_.quit(0);
            return;
        }
        offerStartPage(state_, services_.registry);
    }
    // The folder on disk is the one every later step names; the registry
    // values and texts carry the text that names it again. A folder no text
    // names would install a game that nothing finds afterwards.
    if (!settleInstallFolder(state_)) {
        if (state_.changePath != 1)
            endUnwritten();
        boxes::folderNotNameable(plat::legibleCp949(state_.installDisk.string()));
        if (state_.changePath == 1)
            ui_.postStep(STEP_CHOOSE_FOLDER);
        else
            ui_.quit(-1);
        return;
    }
    // Whatever the run changes from here on, its journal says first which
    // game it installs: another game's installation leaves it to this one.
    if (!journal_.identify(installedGameMarks(state_))) {
        stopInstall();
        return;
    }
    readSharedFileList(state_);
    switch (checkDiskSpace(state_, services_.fileSystem)) {
    case notFixedDrive:
    case tooLittleRetry:
        repeatFolderStep();
        return;
    case tooLittleGiveUp:
        ui_.quit(0);
        return;
    case enoughSpace:
        break;
    }

    const std::filesystem::path& folder = state_.installDisk;
    int error = 0;
    const FolderState found = folderState(folder, error);
    if (found == FolderState::exists) {
        ui_.postStep(STEP_WRITE_REGISTRY);
        return;
    }
    if (found == FolderState::unusable) {
        endUnwritten();
        boxes::lastError(error);
        boxes::folderUnusable();
        ui_.quit(-1);
        return;
    }
    if (!boxes::createFolder(state_.installFolder)) {
        repeatFolderStep();
        return;
    }
    // The folders the run makes go with it when it does not finish: noted
    // before they are made.
    if (!fileUndo_.beforeMakingFolders(missingFolders(folder))) {
        stopInstall();
        return;
    }
    if (found == FolderState::leafMissing) {
        if (makeFolder(folder, error)) {
            ui_.postStep(STEP_WRITE_REGISTRY);
        } else {
            boxes::lastError(error);
            repeatFolderStep();
        }
        return;
    }
    if (makeFolderPath(folder))
        ui_.postStep(STEP_WRITE_REGISTRY);
    else
        repeatFolderStep();
}

void Installer::copyFiles()
{
    // The files go in only from the package the run found at its start:
    // with its list gone there would be nothing to copy, and a run that
    // copies nothing would say it succeeded.
    if (auto changed = packageFileChanged(state_, packageAtStart_)) {
        putRunBack();
        boxes::packageFileGone(*changed);
        ui_.quit(-1);
        return;
    }
    CopyOutcome outcome = CopyOutcome::finished;
    int result = ui_.runProgressDialog([&](CopyProgress& progress) {
        outcome = copyListedFiles(state_, progress, report_, services_.fileInUse, services_.copyListedFile, &fileUndo_);
    });
    // A disk that filled ends the installation as a Cancel does: its box
    // has been shown, and nothing after the copy could be written either.
    const bool stop = result == 2 || outcome != CopyOutcome::finished || state_.cancelRequested;
    ui_.postStep(stop ? STEP_ABORT : STEP_FINISH);
}

void Installer::finish()
{
    createShortcuts(state_, services_.registry, report_, [this](bool shown) { ui_.showShortcutWait(shown); },
                    &shortcutUndo_);
    // The wait notice lets events through: a signal there has ended the run.
    if (abandoned_)
        return;
    // The programs at the end are read and found while the package is
    // still whole: it goes as the run settles, before they start, all but
    // the program files of its own they start from.
    programsAtTheEnd_ = programsAtTheEnd(state_);
    // Every file in place (a missing shortcut leaves the game playable):
    // the game is installed and its version is written back. Otherwise the
    // registry and the shortcuts go back to what they were, so the launcher
    // does not take the game for installed and current, and no menu entry
    // offers it. The version and folder values are journalled like the
    // others, so that a run ended between them is put back whole; the
    // journal goes once both are in.
    if (report_.onlyShortcuts()) {
        const int mode = state_.versionMode;
        VersionWriteResult written = VersionWriteResult::done;
        if (mode == 0 || mode == 1 || mode == 3)
            written = writeVersionRegistry(state_, services_.registry, &registryUndo_);
        if (abandoned_ || written == VersionWriteResult::runEnded)
            return;
        if (written == VersionWriteResult::storeFailed) {
            stopInstall();
            return;
        }
        // The earlier runs' journals of this game that could not be put
        // back whole are replaced by this run's finished values and files;
        // other games' stay theirs. Before anything of the old files goes,
        // the new ones are on the disk; then the run is marked finished,
        // naming those journals, with one forced write. Until then a start
        // puts the run back; from then on it completes it, whatever ends it.
        const plat::GameMarks game = installedGameMarks(state_);
        std::vector<std::filesystem::path> superseded;
        for (const auto& journal : damagedAtStart_) {
            if (plat::journalConcernsGame(journal, game))
                superseded.push_back(journal);
        }
        if (!fileUndo_.forceWrittenFiles() || !journal_.finish(superseded)) {
            stopInstall();
            return;
        }
        bool retiredAll = true;
        for (const auto& journal : superseded)
            retiredAll = plat::retireJournal(journal) && retiredAll;
        damagedAtStart_.clear();
        // What the run kept of the files it replaced goes, then the journal:
        // kept while a journal it replaces is left, which it names, so that
        // the next start completes it and no start puts that one back.
        fileUndo_.forget();
        if (retiredAll)
            journal_.discard();
        registryUndo_.forget();
        shortcutUndo_.forget();
        settle();
    } else {
        putRunBack();
    }
    // A run whose values the store could not take back has not settled,
    // and keeps the lock until it ends; it is done with its package all
    // the same.
    leavePackage();
    const bool failed = !report_.empty();
    decide(failed ? -1 : 0);
    runProgramsAtTheEnd(programsAtTheEnd_);
    ui_.finished();

    std::string text = failed ? report_.failureText(state_.productName)
                              : state_.productName + cp949(" 설치가 성공적으로 수행되었습니다.");
    if (state_.rebootNeeded) {
        text += cp949("\n윈도를 재부팅해야 프로그램이 정상적으로 수행됩니다.\n재부팅하시겠습니까?");
        // Yes never restarts the machine: the waiting replacements are made at once.
        if (boxes::restartNow(text))
            plat::applyPendingRenames();
    } else if (failed) {
        boxes::failed(text);
    } else if (state_.installCompleteDialog != 0) {
        boxes::completed(text);
    }
    ui_.quit(*decidedExitCode_);
}

void Installer::putRunBack()
{
    if (settled_)
        return;
    // The files first: the values then name the game as its files are.
    const std::vector<plat::FileNotPutBack> filesLeft = fileUndo_.restore();
    const bool valuesBack = registryUndo_.restore(services_.registry);
    shortcutUndo_.restore();
    // Values the store could not take back, and files that could not be
    // put back, stay in the journal, which this run holds until it ends: a
    // replay then puts back what it can and tells the rest, and meanwhile
    // no launcher trusts the values and no installer starts over them.
    if (!filesLeft.empty()) {
        plat::tellFilesNotPutBack(journal_.file(), filesLeft, state_.productName);
        return;
    }
    // What was put back is on the disk before the journal goes.
    if (valuesBack && fileUndo_.forceWrittenFiles() && journal_.discard()) {
        registryUndo_.forget();
        fileUndo_.forget();
        settle();
    }
}

void Installer::endUnwritten()
{
    // Nothing of the run's own is to be put back: it settles at once.
    putRunBack();
}

void Installer::settle()
{
    if (settled_)
        return;
    settled_ = true;
    // The package goes while the lock is held: once it is let go the
    // launcher may fetch the next set into the same folder.
    leavePackage();
    if (services_.runSettled)
        services_.runSettled();
}

void Installer::leavePackage()
{
    if (packageLeft_)
        return;
    packageLeft_ = true;
    std::vector<std::filesystem::path> stillToStart;
    for (const ProgramAtTheEnd& program : programsAtTheEnd_) {
        if (!program.start.argv[0].empty())
            stillToStart.emplace_back(program.start.argv[0]);
    }
    if (services_.doneWithPackage)
        services_.doneWithPackage(stillToStart);
}

void Installer::stopInstall()
{
    programsAtTheEnd_.clear();
    putRunBack();
    boxes::installStopped();
    ui_.quit(-1);
}

void Installer::endFromOutside(int abandonedExitCode)
{
    if (decidedExitCode_) {
        ui_.quit(*decidedExitCode_);
        return;
    }
    abandon();
    ui_.quit(abandonedExitCode);
}

void Installer::abandon()
{
    state_.cancelRequested = true;
    abandoned_ = true;
    programsAtTheEnd_.clear();
    putRunBack();
}

} // namespace setup
