#pragma once
// The installer's step machine: every step is a command the main window
// posts to itself (STEP_CHECK_VERSION .. STEP_ABORT) and runs when it comes
// round, so the whole installation runs on the window's one thread between
// ordinary message dispatches. The window side (the program's Qt window, or
// a test's script) is the InstallerUi.
#include "platform/registry/registry_store.h"
#include "setup/config/install_state.h"
#include "setup/install/disk_space.h"
#include "setup/install/execute_files.h"
#include "setup/install/file_copy.h"
#include "setup/install/file_undo.h"
#include "setup/install/install_report.h"
#include "setup/install/package_at_start.h"
#include "setup/install/shortcut_undo.h"
#include "setup/registry/registry_undo.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace setup {

enum StepCommand : int {
    STEP_CHECK_VERSION = 1025,
    STEP_CHOOSE_FOLDER = 1026,
    STEP_WRITE_REGISTRY = 1027,
    STEP_COPY_FILES = 1028,
    STEP_FINISH = 1029,
    STEP_ABORT = 1030,
};

class InstallerUi {
public:
    virtual ~InstallerUi() = default;
    // Queues a step command for the window.
    virtual void postStep(int command) = 0;
    // Ends the program's message loop with this exit code.
    virtual void quit(int exitCode) = 0;
    // InstallFolderDialog: 1 for OK (state.installFolder holds the folder as
    // typed, its trailing separator rule applied), 2 for a confirmed Cancel.
    virtual int runFolderDialog() = 0;
    // InstallProgressDialog: shows it, runs `copy` with it, and returns 1
    // when the copy ended, 2 after a confirmed Cancel.
    virtual int runProgressDialog(const std::function<void(CopyProgress&)>& copy) = 0;
    // ShortcutWaitDialog and the wait cursor while shortcuts are made.
    virtual void showShortcutWait(bool shown) = 0;
    // The installation is over; the window may keep a picture of itself.
    virtual void finished() {}
};

// Where the installer meets the machine; tests replace them.
struct InstallerServices {
    plat::RegistryStore registry = plat::RegistryStore::currentUser();
    FileSystemProbe fileSystem = plat::fileSystemSpace;
    FileInUse fileInUse;  // injected "in use" failures of shared files; none by default
    ListedFileCopy copyListedFile = copyFileReplacing;
    // Holds each file system the run writes on and forces its files to the
    // disk, as a run that finishes does before it lets go of the files it
    // replaced.
    FileSystemSync syncFileSystem;
    // Called once, when the run is over with the package it came with (at
    // the latest as it settles, before runSettled), with the program files
    // it is still to start at the end: the program takes away the set the
    // installer came with but for those. Once the run has settled the
    // launcher may fetch the next set into the same folder.
    std::function<void(const std::vector<std::filesystem::path>& stillToStart)> doneWithPackage;
    // Called once, when the run's outcome is settled: its values final and
    // its journal gone, or its values put back. The program lets go of the
    // install lock there: what follows (the programs run at the end, the
    // last box) is no installation in progress, and a launcher started
    // meanwhile may start the game.
    std::function<void()> runSettled;
};

class Installer {
public:
    Installer(InstallState& state, InstallerUi& ui, InstallerServices services = {});

    // `onInstallStep`: runs one step command; any other command does nothing.
    void onInstallStep(int command);

    // `checkInstalledVersion`: true to go on.
    bool checkInstalledVersion();

    const InstallReport& report() const { return report_; }

    // The program is ended from outside (its window was closed, a signal
    // came), perhaps while a step waits in a box. A run still undecided is
    // abandoned: its registry values and shortcuts are put back, nothing
    // more of it is written, and the program ends with `abandonedExitCode`.
    // A run that has decided (every file in place and the values settled,
    // only the programs at the end and the completion box left) ends with
    // the exit code it decided, and nothing is put back.
    void endFromOutside(int abandonedExitCode);
    bool abandoned() const { return abandoned_; }

private:
    // Before anything is read or written: the values of earlier runs that
    // ended half way go back. False (after saying why) when some could not
    // be put back: this run must not finish over them, or a later start
    // would put them back over its values.
    bool settleEarlierRuns();
    void chooseFolder();
    void repeatFolderStep();
    void copyFiles();
    void finish();
    // What this run wrote goes back: its files, its registry values and its
    // shortcuts. Once they are all back the run is settled. Nothing is
    // written once the run has settled: another installer may have begun
    // since. Files that cannot be put back are told, and the journal stays:
    // the game is to be installed again, and until then no launcher trusts
    // its values.
    void putRunBack();
    // The run ends before it has written anything, with a box that says
    // why: it settles first (its package goes, and the install lock with
    // it), so that no launcher is told an installation runs while the
    // person reads the box.
    void endUnwritten();
    // The run's values are final or back, its journal gone: the package
    // goes, then the install lock may go (InstallerServices::runSettled).
    void settle();
    // InstallerServices::doneWithPackage, once.
    void leavePackage();
    // A copy still running stops at the next file, the registry values this
    // run wrote are put back as they were, and no further step runs, not
    // even the rest of one that is under way.
    void abandon();
    // The registry cannot be written: what was written goes back, the
    // failure box, exit code -1.
    void stopInstall();
    // The run's outcome is settled: from here an end from outside ends it
    // with this exit code.
    void decide(int exitCode) { decidedExitCode_ = exitCode; }

    InstallState& state_;
    InstallerUi& ui_;
    InstallerServices services_;
    // The setup file and the install list as the run found them.
    PackageAtStart packageAtStart_;
    InstallReport report_;
    // What this run changed, each change journalled before it is made: its
    // registry values and its files go back when it ends without every
    // file in place (the files first), and a run killed outright is put
    // back by the next start from the journal.
    plat::UndoJournal journal_;
    RegistryUndo registryUndo_{journal_};
    FileUndo fileUndo_{journal_, services_.syncFileSystem};
    // The shortcuts this run made, taken back with the values.
    ShortcutUndo shortcutUndo_;
    std::optional<int> decidedExitCode_;
    bool settled_ = false;
    // The programs the run starts at the end, read before its package goes;
    // a run that stops or is abandoned starts none.
    std::vector<ProgramAtTheEnd> programsAtTheEnd_;
    bool packageLeft_ = false;
    // Damaged journals found at the start, and those whose files could not
    // be put back: put back as far as they could be, and removed once this
    // run has finished, those of its own game (its values and files then
    // stand); those of other games stay theirs.
    std::vector<std::filesystem::path> damagedAtStart_;
    bool abandoned_ = false;
};

} // namespace setup
