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
#include <optional>
#include <utility>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    plat::installDialogs();
    setup::keepBoxPictures();
    // One installer at a time on the user's registry, held until the run's
    // outcome is settled: the undo of two runs at once could not be
    // trusted. A launcher replaying at its start holds it for a moment only.
    // A lock that cannot be used is told as such, never as another
    // installer.
    std::optional<plat::InstallRunLock> runLock;
    setup::InstallerServices services;
    services.runSettled = [&runLock] { runLock.reset(); };
    setup::InstallApp app(setup::InstallApp::programFolder(), std::move(services));
    plat::RegistryStore store = plat::RegistryStore::currentUser();
    plat::InstallRunStart run = plat::beginInstallRun(store, std::chrono::seconds(3));
    runLock = std::move(run.lock);
    switch (run.values.kind) {
    case plat::InstallValuesState::Kind::trusted:
        break;
    case plat::InstallValuesState::Kind::runLive:
        setup::boxes::anotherInstallerRuns(app.state().productName);
        return -1;
    case plat::InstallValuesState::Kind::lockUnusable:
        setup::boxes::installLockUnusable(run.values.lockFile, run.values.why);
        return -1;
    case plat::InstallValuesState::Kind::unfinishedRunLeft:  // the first step's to tell
        break;
    }
    // Replacements left waiting by an earlier installation are made first;
    // the registry values of a run that was killed are put back by the
    // installation's first step.
    plat::applyPendingRenames();
    if (!app.createMainWindow())
        return 1;
    const int exitCode = app.run();
    // Run from the launcher's download folder, the installer takes away
    // the set it came with, however the run ended: nothing resumes it there.
    // (While another installer runs, above, the set is left to that one.)
    setup::removeDownloadSet(app.state(), setup::InstallApp::programFile(), plat::portalDownloadFolder());
    return exitCode;
}
