// setup: installs the package that lies beside it, as its setup file says.
// It takes no command line.
#include "platform/files/xdg_folders.h"
#include "platform/registry/install_values_trust.h"
#include "platform/shell/pending_renames.h"
#include "platform/window/install_dialogs.h"
#include "setup/app/box_pictures.h"
#include "setup/app/install_app.h"
#include "setup/install/boxes.h"
#include "setup/install/download_set.h"

#include <QApplication>

#include <chrono>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    plat::installDialogs();
    setup::keepBoxPictures();
    // One installer at a time on the user's registry, held until the run's
    // outcome is settled: the undo of two runs at once could not be
    // trusted. A launcher holds it for a moment (its replay at start, its
    // check as it starts a game, until the game has started), and is waited
    // for; one that holds it past the wait is named as starting a game. An
    // installer or a launcher's upgrade holds it until its work is done,
    // and this one ends at once, saying which.
    // A lock that cannot be used is told as such, never as another
    // installer.
    std::optional<plat::InstallRunLock> runLock;
    // Run from the launcher's download folder, the installer takes away the
    // set it came with, as it found it once the lock was its own: the files
    // the launcher fetches there afterwards are the next set's. The set goes
    // while the lock is still held, as the run settles (but for the
    // programs it starts at the end), or as the program ends for a run that
    // never settled; nothing resumes it there.
    setup::DownloadSet downloadSet;
    setup::InstallerServices services;
    services.doneWithPackage = [&downloadSet](const std::vector<std::filesystem::path>& stillToStart) {
        downloadSet.takeAway(stillToStart);
    };
    services.runSettled = [&runLock] { runLock.reset(); };
    setup::InstallApp app(setup::InstallApp::programFolder(), std::move(services));
    plat::RegistryStore store = plat::RegistryStore::currentUser();
    plat::InstallRunStart run = plat::beginInstallRun(store, std::chrono::seconds(3));
    runLock = std::move(run.lock);
    switch (run.values.kind) {
    case plat::InstallValuesState::Kind::trusted:
        break;
    case plat::InstallValuesState::Kind::runLive:
        if (run.values.holder == plat::InstallLockHolder::upgrade)
            setup::boxes::gameBeingUpgraded(app.state().productName);
        else if (run.values.holder == plat::InstallLockHolder::launcher)
            setup::boxes::gameBeingStarted(app.state().productName);
        else
            setup::boxes::anotherInstallerRuns(app.state().productName);
        return -1;
    case plat::InstallValuesState::Kind::lockUnusable:
        setup::boxes::installLockUnusable(run.values.lockFile, run.values.why);
        return -1;
    case plat::InstallValuesState::Kind::unfinishedRunLeft:  // the first step's to tell
        break;
    }
    // (An installer refused above leaves the set to the one that runs.)
    downloadSet = setup::DownloadSet::found(app.state(), setup::InstallApp::programFile(), plat::portalDownloadFolder());
    // Replacements left waiting by an earlier installation are made first;
    // the registry values of a run that was killed are put back by the
    // installation's first step.
    plat::applyPendingRenames();
    if (!app.createMainWindow())
        return 1;
    const int exitCode = app.run();
    // A run that ended before it wrote anything, or whose values the store
    // could not take back, has not settled and still holds the lock.
    downloadSet.takeAway();
    return exitCode;
}
