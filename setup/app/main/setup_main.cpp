// setup: installs the package that lies beside it, as its setup file says.
// It takes no command line.
#include "platform/registry/undo_journal.h"
#include "platform/shell/pending_renames.h"
#include "platform/window/install_dialogs.h"
#include "setup/app/box_pictures.h"
#include "setup/app/install_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    plat::installDialogs();
    setup::keepBoxPictures();
    // Replacements left waiting by an earlier installation are made first,
    // and the registry values of a run that was killed are put back.
    plat::applyPendingRenames();
    plat::RegistryStore store = plat::RegistryStore::currentUser();
    plat::replayAbandonedRuns(store);
    setup::InstallApp app(setup::InstallApp::programFolder());
    if (!app.createMainWindow())
        return 1;
    return app.run();
}
